// The order of the sorted lists' keys: the order of a stable sort of the keys as texts, for
// keys that differ only after their first eight bytes, end early, hold zero bytes, repeat, and
// for sets large enough to be sorted in parts on several threads.

#include "viewer/model/KeyOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace lodestar {
namespace {

using namespace std::string_literals;

std::vector<std::uint32_t> StableSortOf(const std::vector<std::string>& keys) {
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

std::vector<std::uint32_t> KeyOrderOf(const std::vector<std::string>& keys) {
    SortKeys sortKeys;
    for (const std::string& k : keys) {
        sortKeys.Text() += k;
        sortKeys.End();
    }
    return sortKeys.StableOrder();
}

// Keys drawn from few letters (so that many repeat or share long beginnings), of lengths 0 to
// `longest`.
std::vector<std::string> DrawnKeys(size_t count, size_t longest, unsigned seed) {
    std::mt19937 random(seed);
    const std::string letters = "\0\1Aa\x7F\x80\xFF"s;
    std::vector<std::string> keys;
    for (size_t i = 0; i < count; ++i) {
        std::string k(random() % (longest + 1), ' ');
        for (char& c : k) c = letters[random() % letters.size()];
        keys.push_back(std::move(k));
    }
    return keys;
}

TEST(KeyOrder, TheOrderOfAStableSortOfTheTexts) {
    const struct {
        const char* name;
        std::vector<std::string> keys;
    } cases[] = {
        {"none", {}},
        {"one", {"B"}},
        {"after the first eight bytes", {"ABCDEFGHZ", "ABCDEFGHA", "ABCDEFGH", "ABCDEFGHA"}},
        {"ending early", {"AB", "A", "", "ABC", "A", ""}},
        {"zero bytes", {"A\0\0"s, "A"s, "A\0"s, "A\0\1"s, "\0"s, ""s, "A\0"s}},
        {"bytes from 0x80 up", {"\xFF", "\x80", "z", "\x80\x01", "\x7F"}},
        {"repeats in added order", {"K", "A", "K", "A", "K", "A"}},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyOrderOf(c.keys), StableSortOf(c.keys)) << c.name;
}

TEST(KeyOrder, LargeSetsSortedInPartsGiveTheSameOrder) {
    // Around the size from which parts are sorted apart, and well above it.
    for (size_t count : {16383u, 16384u, 40000u, 150001u}) {
        const std::vector<std::string> keys = DrawnKeys(count, 12, static_cast<unsigned>(count));
        EXPECT_EQ(KeyOrderOf(keys), StableSortOf(keys)) << count;
    }
}

}  // namespace
}  // namespace lodestar
