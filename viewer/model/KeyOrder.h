#pragma once
// The stable order of many byte keys, for the sorted lists: the keys are laid end to end in one
// text and sorted through indexes, each compared first on its leading eight bytes as one
// number. Equal keys keep the order they were added in, so the order is that of a stable sort
// of the keys as texts (unsigned bytes, the shorter prefix first).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

class SortKeys {
  public:
    void Reserve(size_t keys, size_t bytes);
    /// The text the next key is appended to; End() closes it.
    std::string& Text() { return text_; }
    /// Closes the key appended since the last End() (or since the start).
    void End();
    /// Appends the keys of `more` after these, in their order.
    void Append(const SortKeys& more);
    void Clear();
    size_t Count() const { return ends_.size(); }
    std::string_view Key(size_t i) const;

    /// The key indexes from the first key in order to the last; ties in the order added. Large
    /// sets are sorted in parts on worker threads and merged: the same order.
    std::vector<std::uint32_t> StableOrder() const;

  private:
    std::string text_;
    std::vector<size_t> ends_;
};

/// The order StableOrder gives, of `count` keys that `key(context, i)` reads where they are
/// (views that stay valid meanwhile): no copy of them is made.
std::vector<std::uint32_t> StableOrderOf(size_t count,
                                         std::string_view (*key)(const void* context, size_t i),
                                         const void* context);

/// The same with `key(i)` any callable.
template <typename KeyAt>
std::vector<std::uint32_t> StableOrderOf(size_t count, const KeyAt& key) {
    return StableOrderOf(
        count,
        [](const void* at, size_t i) -> std::string_view {
            return (*static_cast<const KeyAt*>(at))(i);
        },
        &key);
}

}  // namespace lodestar
