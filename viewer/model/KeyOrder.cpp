#include "viewer/model/KeyOrder.h"

#include <algorithm>
#include <cstring>

#include "common/SideBySide.h"
#include "export/OrderedPieces.h"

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

// Below this many keys one thread sorts them all.
constexpr size_t kPartMinimum = 16384;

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
    const size_t n = ends_.size();
    std::vector<Entry> entries(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view key = Key(i);
        entries[i] = Entry{HeadOf(key, 0), HeadOf(key, 8), static_cast<std::uint32_t>(i)};
    }
    // A total order (the index breaks ties), so every way of sorting gives the same sequence.
    auto before = [this](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        if (a.next != b.next) return a.next < b.next;
        // The first sixteen bytes (those either key has of them) are the same in both.
        const std::string_view x = Key(a.index), y = Key(b.index);
        const size_t same = std::min({x.size(), y.size(), size_t{16}});
        const int r = x.substr(same).compare(y.substr(same));
        return r != 0 ? r < 0 : a.index < b.index;
    };

    const size_t workers = PieceWorkers();
    size_t parts = std::min(workers, n / kPartMinimum);
    if (parts < 2) {
        std::sort(entries.begin(), entries.end(), before);
    } else {
        // The parts sorted at once, then merged pairwise, the merges of a round at once.
        std::vector<size_t> bounds;
        for (size_t p = 0; p <= parts; ++p) bounds.push_back(n * p / parts);
        RunSideBySide(parts, [&](size_t p) {
            std::sort(entries.begin() + static_cast<std::ptrdiff_t>(bounds[p]),
                      entries.begin() + static_cast<std::ptrdiff_t>(bounds[p + 1]), before);
        });
        while (bounds.size() > 2) {
            const size_t merges = (bounds.size() - 1) / 2;
            RunSideBySide(merges, [&](size_t m) {
                auto at = [&](size_t b) {
                    return entries.begin() + static_cast<std::ptrdiff_t>(bounds[b]);
                };
                std::inplace_merge(at(2 * m), at(2 * m + 1), at(2 * m + 2), before);
            });
            std::vector<size_t> next;
            for (size_t b = 0; b < bounds.size(); b += 2) next.push_back(bounds[b]);
            if (next.back() != n) next.push_back(n);
            bounds = std::move(next);
        }
    }
    std::vector<std::uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = entries[i].index;
    return order;
}

}  // namespace lodestar
