#include "viewer/model/KeyOrder.h"

#include <algorithm>
#include <cstring>

namespace lodestar {

namespace {

// A key's index and its first sixteen bytes as two big-endian numbers, missing bytes zero:
// when two such pairs differ, they order the keys as the keys' bytes do (a key that ends early
// has its zeros where the other has a byte of at least zero). Equal pairs leave it to the keys;
// most keys differ within their first sixteen bytes, so the keys themselves are seldom read.
struct Entry {
    std::uint64_t head;
    std::uint64_t next;
    std::uint32_t index;
};

// The eight bytes of a key from `from` on as a big-endian number, missing bytes zero.
std::uint64_t HeadOf(std::string_view key, size_t from) {
    unsigned char bytes[8] = {};
    if (from < key.size())
        std::memcpy(bytes, key.data() + from, std::min<size_t>(key.size() - from, 8));
    std::uint64_t head = 0;
    for (unsigned char b : bytes) head = head << 8 | b;
    return head;
}

// From this many keys up they are ordered by a radix sort of their pairs: a few passes over
// them instead of the branches of a comparison sort, which many keys make dear.
constexpr size_t kRadixFrom = 1024;

// The bytes of a pair from the last of `next` (0) to the first of `head` (15).
unsigned ByteOf(const Entry& e, int byte) {
    return static_cast<unsigned>((byte < 8 ? e.next >> (8 * byte) : e.head >> (8 * (byte - 8))) &
                                 0xFF);
}

// Orders entries by their (head, next) pairs, equal pairs in the order they came in: a stable
// sort a byte at a time from the last byte to the first, passing over a byte every entry has
// alike.
void OrderByPairs(std::vector<Entry>& entries) {
    const size_t n = entries.size();
    std::uint32_t counts[16][256] = {};
    for (const Entry& e : entries)
        for (int byte = 0; byte < 16; ++byte) ++counts[byte][ByteOf(e, byte)];
    std::vector<Entry> spare(n);
    Entry* from = entries.data();
    Entry* to = spare.data();
    for (int byte = 0; byte < 16; ++byte) {
        const std::uint32_t* count = counts[byte];
        if (count[ByteOf(from[0], byte)] == n) continue;
        std::uint32_t place[256];
        std::uint32_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            place[b] = sum;
            sum += count[b];
        }
        for (size_t i = 0; i < n; ++i) to[place[ByteOf(from[i], byte)]++] = from[i];
        std::swap(from, to);
    }
    if (from != entries.data()) std::copy(from, from + n, entries.data());
}

}  // namespace

void SortKeys::Reserve(size_t keys, size_t bytes) {
    ends_.reserve(keys);
    text_.reserve(bytes);
}

void SortKeys::End() {
    ends_.push_back(text_.size());
}

void SortKeys::Append(const SortKeys& more) {
    const size_t shift = text_.size();
    text_ += more.text_;
    for (size_t end : more.ends_) ends_.push_back(shift + end);
}

void SortKeys::Clear() {
    text_.clear();
    ends_.clear();
}

std::string_view SortKeys::Key(size_t i) const {
    const size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

std::vector<std::uint32_t> SortKeys::StableOrder() const {
    return StableOrderOf(ends_.size(), [this](size_t i) { return Key(i); });
}

std::vector<std::uint32_t> StableOrderOf(size_t n,
                                         std::string_view (*keyAt)(const void* context, size_t i),
                                         const void* context) {
    auto Key = [&](size_t i) { return keyAt(context, i); };
    std::vector<Entry> entries(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view key = Key(i);
        entries[i] = Entry{HeadOf(key, 0), HeadOf(key, 8), static_cast<std::uint32_t>(i)};
    }
    // A total order (the index breaks ties), so every way of sorting gives the same sequence.
    auto before = [&](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        if (a.next != b.next) return a.next < b.next;
        // The first sixteen bytes (those either key has of them) are the same in both.
        const std::string_view x = Key(a.index), y = Key(b.index);
        const size_t same = std::min({x.size(), y.size(), size_t{16}});
        const int r = x.substr(same).compare(y.substr(same));
        return r != 0 ? r < 0 : a.index < b.index;
    };

    if (n < kRadixFrom) {
        std::sort(entries.begin(), entries.end(), before);
    } else {
        // Ordered by their pairs, then each run of equal pairs (in the order added) by the
        // keys themselves.
        OrderByPairs(entries);
        for (size_t i = 0; i < n;) {
            size_t j = i + 1;
            while (j < n && entries[j].head == entries[i].head &&
                   entries[j].next == entries[i].next)
                ++j;
            if (j - i > 1)
                std::sort(entries.begin() + static_cast<std::ptrdiff_t>(i),
                          entries.begin() + static_cast<std::ptrdiff_t>(j), before);
            i = j;
        }
    }
    std::vector<std::uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = entries[i].index;
    return order;
}

}  // namespace lodestar
