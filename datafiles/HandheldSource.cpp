/*
 * Tells a handheld database by its first bytes, checks that it is the kind the caller asked for,
 * and turns its categories and texts into the form the desktop readers use. ReadHandheldSource
 * goes through LayOutHandheldSource, which reports unreadable layouts and foreign databases as
 * WrongFileKind and builds the category list together with the slot table PositionOf later looks
 * up. The text functions need none of that state: they pair line feeds with carriage returns, and
 * CopyDesktopText keeps the pairing rule of AppendDesktopText while working in blocks and stopping
 * at a zero byte.
 */
#include "datafiles/HandheldSource.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>

#include "common/ByteReader.h"
#include "common/Text.h"

namespace lodestar {

namespace {

constexpr size_t kNameBytes = 32;
constexpr size_t kTypeAt = 0x3C;
constexpr size_t kCreatorAt = 0x40;

bool Printable(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b < 0x7F;
}

// Four printable characters, or as many as the image holds of them.
bool PrintableCode(std::string_view image, size_t at) {
    for (size_t i = at; i < at + 4 && i < image.size(); ++i)
        if (!Printable(image[i])) return false;
    return true;
}

// The date book is served by the return behind the switch, so a value outside the enumerators
// comes out as the date book too.
HandheldKind HandheldKindOf(DesktopKind kind) {
    switch (kind) {
        case DesktopKind::MemoPad:
            return HandheldKind::Memos;
        case DesktopKind::AddressBook:
            return HandheldKind::Addresses;
        case DesktopKind::ToDoList:
            return HandheldKind::ToDos;
        case DesktopKind::DateBook:
            break;
    }
    return HandheldKind::DateBook;
}

DesktopKind DesktopKindOf(HandheldKind kind) {
    switch (kind) {
        case HandheldKind::Memos:
            return DesktopKind::MemoPad;
        case HandheldKind::Addresses:
            return DesktopKind::AddressBook;
        case HandheldKind::ToDos:
            return DesktopKind::ToDoList;
        case HandheldKind::DateBook:
            break;
    }
    return DesktopKind::DateBook;
}

// A four-character code as a message shows it: printable bytes as they are, others in hex.
std::string ShownCode(std::string_view code) {
    std::string out;
    for (char c : code) {
        if (Printable(c)) {
            out += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Unsigned, since a negative char would index in front of kHex; byte 0xE9 is shown as
            // \xE9.
            auto b = static_cast<unsigned char>(c);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

}  // namespace

bool LooksLikeHandheldDatabase(std::string_view image) {
    std::string_view name = image.substr(0, kNameBytes);
    if (name.empty()) return false;
    // The search covers 32 bytes at most, and fewer in a shorter image; a zero byte further on
    // does not end a name.
    const void* zero = std::memchr(name.data(), '\0', name.size());
    if (!zero) return false;
    const size_t length = static_cast<size_t>(static_cast<const char*>(zero) - name.data());
    if (length == 0) return false;
    for (size_t i = 0; i < length; ++i)
        if (!Printable(name[i])) return false;
    // Bytes past the end count as matching: an image of 0x3E bytes is judged on two type bytes and
    // no creator byte.
    return PrintableCode(image, kTypeAt) && PrintableCode(image, kCreatorAt);
}

int HandheldSource::PositionOf(std::uint8_t attributes) const {
    if ((attributes & (kRecordDelete | kRecordBusy)) != 0) return 0;
    return positionOfSlot[attributes & kRecordCategoryMask];
}

HandheldSource ReadHandheldSource(std::string_view image, DesktopKind kind, std::string_view file) {
    std::vector<HandheldRecordPlace> places;
    // The callback hands out the first k bytes, or the whole image when k exceeds it. This call
    // must come first, because it fills the places from which ViewRecords makes the records.
    HandheldSource source = LayOutHandheldSource(
        image.size(), [&](size_t k) { return image.substr(0, k); }, kind, file, places);
    source.db.records = ViewRecords(image, places);
    return source;
}

HandheldSource LayOutHandheldSource(size_t size,
                                    const std::function<std::string_view(size_t)>& front,
                                    DesktopKind kind, std::string_view file,
                                    std::vector<HandheldRecordPlace>& places) {
    HandheldSource source;
    try {
        HandheldDatabaseLayout layout = LayOutHandheldDatabase(size, front);
        source.db.header = std::move(layout.header);
        // Handed over before the application and kind are checked, so a throw further down can
        // leave `places` filled.
        places = std::move(layout.records);
    } catch (const NotHandheldDatabase& e) {
        throw WrongFileKind::BrokenDatabase(std::string(file), e.what(), kind);
    }
    const HandheldDatabase& header = source.db.header;
    const std::optional<HandheldKind> found = KindOf(header.type, header.creator);
    if (!found)
        throw WrongFileKind::Database(std::string(file), std::nullopt,
                                      "a database of another application of the handheld (type " +
                                          ShownCode(header.type) + ", creator " +
                                          ShownCode(header.creator) + ")",
                                      kind);
    if (*found != HandheldKindOf(kind))
        throw WrongFileKind::Database(std::string(file), DesktopKindOf(*found), {}, kind);
    try {
        source.info = DecodeAppInfo(*found, header.appInfo);
    } catch (const TruncatedData&) {
        throw WrongFileKind::BrokenDatabase(std::string(file),
                                            "the application-info block is too short", kind);
    }

    // Slot 0 is "Unfiled" whatever it is named; an empty slot has no place in the list.
    source.categories.assign(1, "Unfiled");
    // Zeroed, so slot 0 and each empty slot keep position 0, the "Unfiled" entry.
    CategoryPositionTable positions{};
    for (size_t slot = 1; slot < kCategorySlots; ++slot) {
        const std::string& name = source.info.categories.names[slot];
        if (name.empty()) continue;
        // The size before the push is the index the name is about to get. With slots 1 and 3 named
        // and slot 2 empty, the positions are 1, 0 and 2 before sorting.
        positions[slot] = static_cast<int>(source.categories.size());
        source.categories.push_back(DesktopText(name));
    }
    if (kind != DesktopKind::DateBook) SortCategoryList(source.categories, positions);
    // Copied only after the sort, so that the table agrees with the final order of the list.
    for (size_t slot = 0; slot < kCategorySlots; ++slot)
        source.positionOfSlot[slot] = positions[slot];
    return source;
}

std::int32_t StatusOfAttributes(std::uint8_t attributes) {
    // The archive bit counts only together with the delete bit; alone it still gives 0.
    if ((attributes & kRecordDelete) == 0) return 0;
    return (attributes & kRecordArchive) != 0 ? 128 : 4;
}

void AppendDesktopText(std::string& out, std::string_view text) {
    // Each pass consumes the text through one line feed, so the look back for a carriage return
    // never leaves the current line. A line feed at the very start gets its own carriage return,
    // even if `out` already ends with one.
    while (!text.empty()) {
        const void* lf = std::memchr(text.data(), '\n', text.size());
        if (!lf) break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - text.data());
        out.append(text.data(), at);
        // A pair another program left in stays one line break.
        out.append(at > 0 && text[at - 1] == '\r' ? "\n" : "\r\n");
        text.remove_prefix(at + 1);
    }
    out.append(text);
}

std::string DesktopText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    AppendDesktopText(out, text);
    return out;
}

namespace {
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// The high bit of each byte of `word` that is zero, and of no other byte.
std::uint64_t ZeroBytes(std::uint64_t word) {
    // Adding 0x7F to a byte's low seven bits sets its high bit unless they are all zero, and
    // cannot carry into the next byte. A zero byte gives 0x7F, inverted 0x80; 0x0A gives 0x89,
    // which ends as 0.
    return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

std::uint64_t Word(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // Puts the first byte in memory lowest on either byte order, so that the lowest mark is the
    // earliest match.
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}
}  // namespace

size_t CountLineFeeds(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    size_t n = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, the matches summed in bytes for up to 255 rounds, then added up.
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i sums = _mm_setzero_si128();
        for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // A match compares as 0xFF, which is -1, so subtracting it adds one. A byte counter
            // rises by at most one a round and cannot wrap within 255 rounds.
            sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, lf));
        }
        // Adds the eight counters of each half into one sum, at most 8 * 255 = 2040, so reading 16
        // bits of the upper half is enough.
        const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        n += static_cast<size_t>(_mm_cvtsi128_si32(total)) +
             static_cast<size_t>(_mm_extract_epi16(total, 4));
    }
#endif
    // At most eight marks are summed into the top byte, so the multiplication cannot overflow it.
    for (; end - p >= 8; p += 8) {
        // The marks are the bytes' high bits: moved down and summed by one multiplication.
        n += static_cast<size_t>(((ZeroBytes(Word(p) ^ ('\n' * kEveryByte)) >> 7) * kEveryByte) >>
                                 56);
    }
    for (; p < end; ++p) n += *p == '\n';
    return n;
}

size_t CopyDesktopText(std::string_view text, char* out) {
    const char* p = text.data();
    const char* end = p + text.size();
    char* o = out;
    auto lineFeed = [&](const char* at) {
        // One carriage return before it, unless the text has one there already.
        if (at == text.data() || at[-1] != '\r') *o++ = '\r';
        *o++ = '\n';
    };
    // Whole blocks are stored even where only their start is kept: the output never runs
    // ahead of the input by more than its carriage returns, and a block is read only while the
    // record has that many bytes left, so `out` has room for them.
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), bytes);
        const int marks =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, zero)));
        if (marks == 0) {
            o += 16;
            p += 16;
            continue;
        }
        const int at = std::countr_zero(static_cast<unsigned>(marks));
        // Only the bytes before the first mark are kept from the stored block. The next read
        // starts right behind the mark, so later marks in this block are found again then.
        o += at;
        p += at;
        if (*p == '\0') return static_cast<size_t>(o - out);
        lineFeed(p++);
    }
#endif
    while (end - p >= 8) {
        const std::uint64_t word = Word(p);
        std::memcpy(o, p, 8);
        const std::uint64_t marks = ZeroBytes(word) | ZeroBytes(word ^ ('\n' * kEveryByte));
        if (marks == 0) {
            o += 8;
            p += 8;
            continue;
        }
        // A mark is the high bit of its byte: for byte 2 the count is 23, and 23 / 8 gives 2.
        const size_t at = static_cast<size_t>(std::countr_zero(marks)) / 8;
        o += at;
        p += at;
        if (*p == '\0') return static_cast<size_t>(o - out);
        lineFeed(p++);
    }
    // Takes the last bytes, fewer than eight. "ab\ncd" ends here as six bytes, the line feed
    // having become two.
    for (; p < end && *p != '\0'; ++p) {
        if (*p == '\n')
            lineFeed(p);
        else
            *o++ = *p;
    }
    return static_cast<size_t>(o - out);
}

}  // namespace lodestar
