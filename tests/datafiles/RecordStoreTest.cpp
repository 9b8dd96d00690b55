// The record store: values read back as appended, records dropped, and records whose text
// outgrows the short offsets the store starts with.

#include "datafiles/RecordStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lodestar {
namespace {

// One step of filling a store: a complete record of these values, or a record begun with these
// values and dropped.
struct Step {
    std::vector<std::string> values;
    bool dropped = false;
};

std::string Long(size_t n, char c) {
    return std::string(n, c);
}

TEST(RecordStore, ValuesReadBackAsAppended) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"short values", {{{"1", "", "abc"}}, {{"12345678", "123456789012345678"}}}},
        {"a record without values", {{{"a"}}, {{}}, {{"b", "c"}}}},
        {"a dropped record leaves nothing", {{{"a", "b"}}, {{"c", "d"}, true}, {{"e"}}}},
        {"a record's text past 64 KiB",
         {{{"first", "x"}}, {{Long(40000, 'n'), "mid", Long(40000, 'o'), "end"}}, {{"after"}}}},
        {"past 64 KiB in the first record", {{{Long(70000, 'p'), "q"}}, {{"r", "s"}}}},
        {"past 64 KiB in a dropped record",
         {{{"kept"}}, {{Long(65000, 'd'), Long(1000, 'e')}, true}, {{"next", "one"}}}},
        {"exactly 64 KiB less one", {{{Long(65535, 'f')}}, {{"g"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStore store;
        store.Expect(c.steps.size(), 64);
        std::vector<std::vector<std::string>> want;
        for (const Step& step : c.steps) {
            store.BeginRecord();
            for (const auto& v : step.values) store.Append(v);
            EXPECT_EQ(store.PendingValues(), step.values.size());
            if (step.dropped) {
                store.DropRecord();
                continue;
            }
            store.EndRecord();
            want.push_back(step.values);
        }
        ASSERT_EQ(store.Count(), want.size());
        for (size_t r = 0; r < want.size(); ++r) {
            EXPECT_EQ(store.Values(r), want[r]) << r;
            ASSERT_EQ(store.ValueCount(r), want[r].size());
            for (size_t k = 0; k < want[r].size(); ++k) EXPECT_EQ(store.Value(r, k), want[r][k]);
            EXPECT_EQ(store.Value(r, want[r].size()), "");
        }
        EXPECT_EQ(store.Value(want.size(), 0), "");
    }
}

// The room past the text given back: every value stays as it was, and values appended after it
// take the room again, whether the text ends inside a page, at a page's end or just after it.
TEST(RecordStore, TheSpareRoomGivenBackKeepsEveryValue) {
    for (size_t size :
         {size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{3 * 4096 + 5}}) {
        SCOPED_TRACE(size);
        RecordStore store;
        store.Expect(3, size_t{1} << 20);
        std::vector<std::string> values;
        for (size_t left = size, k = 0; left > 0; ++k) {
            values.push_back(
                Long(std::min<size_t>(left, 1000 + k), static_cast<char>('a' + k % 26)));
            left -= values.back().size();
        }
        store.BeginRecord();
        for (const auto& v : values) store.Append(v);
        store.EndRecord();
        store.ReleaseSpareText();
        EXPECT_EQ(store.Values(0), values);
        const std::vector<std::string> more = {Long(10000, 'z'), "end"};
        store.BeginRecord();
        for (const auto& v : more) store.Append(v);
        store.EndRecord();
        EXPECT_EQ(store.Values(0), values);
        EXPECT_EQ(store.Values(1), more);
    }
}

}  // namespace
}  // namespace lodestar
