#include "tools/json/JsonWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "common/CodePage.h"

namespace lodestar::dump {

namespace {

// For every byte below 0x80: 0 when it stands for itself inside a JSON string, else the
// character after the backslash ('u' for the \u00XX form).
constexpr std::array<char, 128> MakeEscapes() {
    std::array<char, 128> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 'u';
    t['\b'] = 'b';
    t['\f'] = 'f';
    t['\n'] = 'n';
    t['\r'] = 'r';
    t['\t'] = 't';
    t['"'] = '"';
    t['\\'] = '\\';
    return t;
}
constexpr std::array<char, 128> kEscape = MakeEscapes();

// The UTF-8 of each byte of the code page's upper half, taken once from the one conversion.
struct Utf8Char {
    char bytes[4];
    size_t length;
};

const std::array<Utf8Char, 128>& HighHalf() {
    static const std::array<Utf8Char, 128> table = [] {
        std::array<Utf8Char, 128> t{};
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            std::string utf8 = Cp1252ToUtf8(std::string_view(&byte, 1));
            Utf8Char& c = t[b - 0x80];
            c.length = std::min<size_t>(utf8.size(), sizeof c.bytes);
            std::memcpy(c.bytes, utf8.data(), c.length);
        }
        return t;
    }();
    return table;
}

// The escape of an ASCII byte that needs one, written at `p`; returns the end.
char* EscapeTo(char* p, unsigned char c) {
    *p++ = '\\';
    const char e = kEscape[c];
    if (e != 'u') {
        *p++ = e;
        return p;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::memcpy(p, "u00", 3);
    p[3] = kHex[c >> 4];
    p[4] = kHex[c & 15];
    return p + 5;
}

// Input bytes escaped per piece of room asked for: each gives at most six output bytes.
constexpr size_t kChunk = 8192;
constexpr size_t kChunkRoom = 6 * kChunk + 8;

// A high bit set in each byte of the eight in `x` that cannot stand for itself in a JSON
// string: a byte below 0x20, a quote, a backslash, or a byte of 0x80 up. The lowest one set is
// the first such byte (the borrows of the subtractions only run upwards).
[[gnu::always_inline]] inline std::uint64_t SpecialBytes(std::uint64_t x) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::uint64_t below = (x - kOnes * 0x20) & ~x;
    std::uint64_t quote = x ^ (kOnes * '"');
    quote = (quote - kOnes) & ~quote;
    std::uint64_t slash = x ^ (kOnes * '\\');
    slash = (slash - kOnes) & ~slash;
    return (below | quote | slash | x) & kHigh;
}

// Copies the bytes from `s` on that stand for themselves in a JSON string (printable ASCII
// other than the quote and the backslash) to `p`, eight at a time while it can; returns where
// it stopped in the input, with `p` moved on as far. `p` has room for every byte up to `end`.
[[gnu::always_inline]] inline const char* CopyPlain(const char* s, const char* end, char*& p) {
    while (end - s >= 8) {
        std::uint64_t x;
        std::memcpy(&x, s, 8);
        std::memcpy(p, &x, 8);
        if (const std::uint64_t special = SpecialBytes(x)) {
            const auto n = static_cast<size_t>(std::countr_zero(special) / 8);
            p += n;
            return s + n;
        }
        s += 8;
        p += 8;
    }
    while (s < end) {
        const auto c = static_cast<unsigned char>(*s);
        if (c >= 0x80 || kEscape[c]) break;
        *p++ = *s++;
    }
    return s;
}

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char lead = b(0);
    if (lead >= 0xC2 && lead <= 0xDF) return cont(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (lead == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (lead == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (lead == 0xF0 && b(1) < 0x90) return 0;
        if (lead == 0xF4 && b(1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

// What stands for a byte of 0x80 up in a UTF-8 text, written at `p`: a well-formed sequence as
// it is, an ill-formed byte U+FFFD (as before); returns the input after it.
const char* Utf8Sequence(const char* s, const char* end, char*& p) {
    const size_t n = Utf8SequenceLength(std::string_view(s, static_cast<size_t>(end - s)));
    if (n == 0) {
        std::memcpy(p, "\xEF\xBF\xBD", 3);
        p += 3;
        return s + 1;
    }
    std::memcpy(p, s, n);
    p += n;
    return s + n;
}

}  // namespace

JsonWriter::JsonWriter(std::FILE* out)
    : out_(out),
      buffer_(2 * kFlushAt),
      pos_(buffer_.data()),
      end_(buffer_.data() + buffer_.size()) {}

JsonWriter::JsonWriter(InMemory, const std::vector<char>& open)
    : out_(nullptr),
      open_(open),
      buffer_(2 * kFlushAt),
      pos_(buffer_.data()),
      end_(buffer_.data() + buffer_.size()) {}

JsonWriter::~JsonWriter() {
    // Left early (an error on the way): what was made goes out, unchecked, as the error is told.
    const auto made = static_cast<size_t>(pos_ - buffer_.data());
    if (out_ && !failed_ && made != 0) std::fwrite(buffer_.data(), 1, made, out_);
}

void JsonWriter::Restart(bool follows) {
    pos_ = buffer_.data();
    hasMember_ = open_;
    if (!hasMember_.empty()) hasMember_.back() = follows;
    afterKey_ = false;
}

void JsonWriter::MakeRoom(size_t n) {
    if (out_) {
        Flush();
        return;
    }
    const auto made = static_cast<size_t>(pos_ - buffer_.data());
    buffer_.resize(std::max(2 * buffer_.size(), made + n));
    pos_ = buffer_.data() + made;
    end_ = buffer_.data() + buffer_.size();
}

void JsonWriter::PutMade(std::string_view bytes) {
    if (!out_ || bytes.size() < kFlushAt) {
        Put(bytes);
        FlushIfFull();
        return;
    }
    // A large block goes straight to the stream after what this writer holds.
    Flush();
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size())
        Failed(errno != 0 ? errno : EIO);
}

void JsonWriter::Failed(int error) {
    failed_ = true;
    pos_ = buffer_.data();
    throw std::system_error(error, std::generic_category(),
                            out_ == stdout ? "cannot write to standard output" : "cannot write");
}

void JsonWriter::Flush() {
    const auto made = static_cast<size_t>(pos_ - buffer_.data());
    if (made == 0) return;
    if (std::fwrite(buffer_.data(), 1, made, out_) != made) Failed(errno != 0 ? errno : EIO);
    pos_ = buffer_.data();
}

void JsonWriter::Put(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    pos_ += s.size();
}

void JsonWriter::Indent() {
    // A line feed and two blanks a level, cut from one prepared line.
    static const std::string kLine = "\n" + std::string(256, ' ');
    size_t width = hasMember_.size() * 2;
    if (width < 16) {
        // A copy of a fixed size is a few instructions; only the part asked for counts.
        std::memcpy(Room(16), kLine.data(), 16);
        pos_ += width + 1;
        return;
    }
    if (width < kLine.size()) {
        Put(std::string_view(kLine.data(), width + 1));
        return;
    }
    Put('\n');
    while (width > 0) {
        const size_t n = std::min(width, kFlushAt);
        std::memset(Room(n), ' ', n);
        pos_ += n;
        width -= n;
    }
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasMember_.empty()) return;  // the document itself
    if (hasMember_.back()) Put(',');
    hasMember_.back() = true;
    Indent();
    FlushIfFull();
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    // A name is nearly always plain ASCII: then it goes out in one copy.
    if (name.size() <= kChunk) {
        char* const start = Begin(name.size() + 8);
        char* p = start;
        *p++ = '"';
        if (CopyPlain(name.data(), name.data() + name.size(), p) == name.data() + name.size()) {
            std::memcpy(p, "\": ", 3);
            pos_ = p + 3;
            afterKey_ = true;
            return *this;
        }
        pos_ = start;
    } else {
        pos_ = Begin(0);
    }
    WriteString(name);
    Put(": ");
    afterKey_ = true;
    return *this;
}

void JsonWriter::BeginObject() {
    char* p = Begin(1);
    *p = '{';
    pos_ = p + 1;
    hasMember_.push_back(false);
}

void JsonWriter::BeginArray() {
    char* p = Begin(1);
    *p = '[';
    pos_ = p + 1;
    hasMember_.push_back(false);
}

void JsonWriter::End(char bracket) {
    const bool any = hasMember_.back();
    hasMember_.pop_back();
    if (any && hasMember_.size() > kCopiedDepth) {
        Indent();
        Put(bracket);
        return;
    }
    char* p = Room(kSeparatorRoom + 1);
    if (any) p = EndLine(p);
    *p = bracket;
    pos_ = p + 1;
}

void JsonWriter::EndObject() {
    End('}');
}

void JsonWriter::EndArray() {
    End(']');
}

template <typename High>
const char* JsonWriter::Escaped(const char* s, const char* stop, const char* end, char*& p,
                                High high) {
    while (s < stop) {
        // Copy the longest run that needs no change in one go.
        s = CopyPlain(s, stop, p);
        if (s == stop) break;
        const auto c = static_cast<unsigned char>(*s);
        if (c < 0x80) {
            p = EscapeTo(p, c);
            ++s;
        } else {
            s = high(s, end, p);
        }
    }
    return s;
}

template <typename High>
char* JsonWriter::QuotedShort(const char* s, const char* end, char* p, High high) {
    *p++ = '"';
    Escaped(s, end, end, p, high);
    *p++ = '"';
    return p;
}

void JsonWriter::String(std::string_view utf8) {
    if (utf8.size() <= kChunk) {
        // Worst case six bytes out per byte in, and two quotes.
        char* p = Begin(6 * utf8.size() + 2);
        pos_ = QuotedShort(utf8.data(), utf8.data() + utf8.size(), p, Utf8Sequence);
        return;
    }
    pos_ = Begin(0);
    WriteString(utf8);
    FlushIfFull();
}

template <typename High>
void JsonWriter::Quoted(std::string_view in, High high) {
    Put('"');
    const char* s = in.data();
    const char* const end = s + in.size();
    while (s < end) {
        // A sequence begun inside the piece may end up to three bytes after it.
        const char* const pieceEnd =
            end - s > static_cast<std::ptrdiff_t>(kChunk) ? s + kChunk : end;
        char* p = Room(kChunkRoom);
        s = Escaped(s, pieceEnd, end, p, high);
        pos_ = p;
    }
    Put('"');
}

void JsonWriter::WriteString(std::string_view utf8) {
    Quoted(utf8, Utf8Sequence);
}

void JsonWriter::Text(std::string_view bytes) {
    // The table is asked for only when such a byte comes: most texts have none.
    auto high = [](const char* s, const char*, char*& p) {
        const Utf8Char& u = HighHalf()[static_cast<unsigned char>(*s) - 0x80];
        std::memcpy(p, u.bytes, sizeof u.bytes);
        p += u.length;
        return s + 1;
    };
    if (bytes.size() <= kChunk) {
        // Worst case six bytes out per byte in, and two quotes.
        char* p = Begin(6 * bytes.size() + 2);
        pos_ = QuotedShort(bytes.data(), bytes.data() + bytes.size(), p, high);
        return;
    }
    pos_ = Begin(0);
    Quoted(bytes, high);
    FlushIfFull();
}

void JsonWriter::Int(long long value) {
    char* p = Begin(24);
    pos_ = std::to_chars(p, p + 24, value).ptr;
}

void JsonWriter::UInt(unsigned long long value) {
    char* p = Begin(24);
    pos_ = std::to_chars(p, p + 24, value).ptr;
}

void JsonWriter::Bool(bool value) {
    char* p = Begin(5);
    std::memcpy(p, value ? "true" : "false", 5);
    pos_ = p + (value ? 4 : 5);
}

void JsonWriter::Null() {
    char* p = Begin(4);
    std::memcpy(p, "null", 4);
    pos_ = p + 4;
}

void JsonWriter::Double(double value) {
    // nlohmann's own number form (shortest round trip, ".0" for whole numbers, null for NaN and
    // the infinities), from the converter its dump uses, without a value of its own each time.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    char* p = Begin(64);
    pos_ = nlohmann::detail::to_chars(p, p + 64, value);
}

void JsonWriter::Value(const nlohmann::ordered_json& value) {
    using Kind = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Kind::object:
            BeginObject();
            for (const auto& [k, v] : value.items()) {
                Key(k);
                Value(v);
            }
            EndObject();
            break;
        case Kind::array:
            BeginArray();
            for (const auto& v : value) Value(v);
            EndArray();
            break;
        case Kind::string:
            String(value.get_ref<const std::string&>());
            break;
        case Kind::boolean:
            Bool(value.get<bool>());
            break;
        case Kind::number_integer:
            Int(value.get<long long>());
            break;
        case Kind::number_unsigned:
            UInt(value.get<unsigned long long>());
            break;
        case Kind::number_float:
            Double(value.get<double>());
            break;
        default:
            Null();
            break;
    }
}

void JsonWriter::Finish() {
    Put('\n');
    Flush();
    // The stream's own buffer holds the end; a full disk may say so only now.
    if (std::fflush(out_) != 0) Failed(errno != 0 ? errno : EIO);
    if (std::ferror(out_)) Failed(EIO);
}

}  // namespace lodestar::dump
