// Random desktop files of the four kinds, converted with their deleted records, read back by the
// desktop readers from the database: every record holds the values it held in the desktop file,
// except for what the handheld cannot keep, which each comparison names.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/Clock.h"
#include "common/TimeZone.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "handheld/convert/DesktopConversion.h"
#include "tests/fixtures/RandomFiles.h"
#include "tests/fixtures/Zones.h"

namespace lodestar {
namespace {

constexpr int kRecords = 60;
constexpr std::uint32_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

std::string Database(HandheldKind kind, const std::string& desktop) {
    ConversionOptions options;
    options.deleted = true;
    Conversion c = ConvertDesktopFile(kind, desktop, options);
    EXPECT_FALSE(c.Lossy());
    return WriteHandheldDatabase(c.db);
}

// What the handheld keeps of a status: deleted, and then whether an archive copy is kept.
std::string StatusKept(std::string_view status, bool lowByte = false) {
    int s = std::stoi(std::string(status));
    if (lowByte) s &= 0xFF;
    if (s == 128 || s == 129) return "128";
    return s == 4 ? "4" : "0";
}

// A value list with what cannot go through the handheld's database made alike on both sides:
// the status as StatusKept, field 3 as 0, a private value as 0 or 1, and a deleted record's
// category as "Unfiled" (its category bits hold the archive bit).
ValueList Kept(ValueList v, int privateAt, int categoryAt) {
    const bool deleted = StatusKept(v[1]) != "0";
    v[1] = StatusKept(v[1]);
    v[2] = "0";
    v[static_cast<size_t>(privateAt)] = v[static_cast<size_t>(privateAt)] == "0" ? "0" : "1";
    if (deleted) v[static_cast<size_t>(categoryAt)] = "0";
    return v;
}

// Record index of each record id.
template <typename Component>
std::map<std::string, int> IndexOfId(const Component& c) {
    std::map<std::string, int> out;
    for (int i = 0; i < c.RecordCount(); ++i) out[c.Values(static_cast<size_t>(i))[0]] = i;
    return out;
}

TEST(ReadBack, MemosHoldTheirTextFlagsAndCategories) {
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const std::string desktop = fixtures::RandomMemoPad(seed, kRecords);
        TPMemoPad a, b;
        a.LoadFromBuffer(desktop);
        b.LoadFromBuffer(Database(HandheldKind::Memos, desktop));
        EXPECT_FALSE(b.Truncated());
        EXPECT_EQ(b.Categories(), a.Categories());
        // The order of the file, the deleted memos after the others.
        std::vector<const TPMemo*> expected;
        for (bool deleted : {false, true})
            for (const auto& [title, memo] : a.Memos())
                if (memo.IsDeleted == deleted) expected.push_back(&memo);
        ASSERT_EQ(b.Memos().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const TPMemo& want = *expected[i];
            const auto& [title, got] = b.Memos()[i];
            SCOPED_TRACE(want.RecordId);
            EXPECT_EQ(got.RecordId, want.RecordId);
            EXPECT_EQ(got.Text, want.Text);
            EXPECT_EQ(title, TPMemoPad::MakeTitle(want.Text));
            EXPECT_EQ(got.IsDeleted, want.IsDeleted);
            EXPECT_EQ(got.IsPrivate, want.IsPrivate);
            EXPECT_EQ(std::to_string(got.Status), StatusKept(std::to_string(want.Status), true));
            EXPECT_EQ(got.Category, want.IsDeleted ? 0 : want.Category);
        }
    }
}

TEST(ReadBack, AddressesHoldEveryFieldAndLabel) {
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const std::string desktop = fixtures::RandomAddressBook(seed, kRecords);
        TPAddressBook a, b;
        a.LoadFromBuffer(desktop);
        b.LoadFromBuffer(Database(HandheldKind::Addresses, desktop));
        EXPECT_FALSE(b.Truncated());
        EXPECT_EQ(b.Categories(), a.Categories());
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(b.CustomLabel(k), a.CustomLabel(k));
        for (int id = 0; id <= 7; ++id) EXPECT_EQ(b.PhoneLabel(id), a.PhoneLabel(id));
        ASSERT_EQ(b.RecordCount(), a.RecordCount());
        const auto indexOf = IndexOfId(b);
        for (int i = 0; i < a.RecordCount(); ++i) {
            const ValueList want = a.Values(static_cast<size_t>(i));
            SCOPED_TRACE(want[0]);
            ASSERT_TRUE(indexOf.count(want[0]));
            EXPECT_EQ(Kept(b.Values(static_cast<size_t>(indexOf.at(want[0]))),
                           TPAddressBook::kPrivate, TPAddressBook::kCategory),
                      Kept(want, TPAddressBook::kPrivate, TPAddressBook::kCategory));
        }
    }
}

TEST(ReadBack, ToDosHoldDueDateCompletionAndNote) {
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const std::string desktop = fixtures::RandomToDoList(seed, kRecords);
        TPToDoList a, b;
        a.LoadFromBuffer(desktop);
        b.LoadFromBuffer(Database(HandheldKind::ToDos, desktop));
        EXPECT_FALSE(b.Truncated());
        EXPECT_EQ(b.Categories(), a.Categories());
        ASSERT_EQ(b.RecordCount(), a.RecordCount());
        const auto indexOf = IndexOfId(b);
        for (int i = 0; i < a.RecordCount(); ++i) {
            ValueList want = a.Values(static_cast<size_t>(i));
            SCOPED_TRACE(want[0]);
            ASSERT_TRUE(indexOf.count(want[0]));
            // Completed is "1" or not: the handheld keeps one bit.
            if (want[TPToDoList::kCompleted] != "1") want[TPToDoList::kCompleted].assign(1, '0');
            EXPECT_EQ(Kept(b.Values(static_cast<size_t>(indexOf.at(want[0]))), TPToDoList::kPrivate,
                           TPToDoList::kCategory),
                      Kept(want, TPToDoList::kPrivate, TPToDoList::kCategory));
        }
    }
}

// The date-times of an event in whole minutes: the handheld keeps no seconds, and the desktop's
// zone arithmetic may leave the last of the 15 digits another.
ValueList InMinutes(ValueList v) {
    for (int at : {TPDateBook::kStart, TPDateBook::kEnd, TPDateBook::kRepeatEnd}) {
        std::string& text = v[static_cast<size_t>(at)];
        if (text != "0") text = std::to_string(std::llround(std::stod(text) * 1440));
    }
    return v;
}

class ReadBackDateBook : public testing::Test {
  protected:
    void SetUp() override {
        SetTimeZone([] { return fixtures::UsEastern(); });
        SetClock([] { return EncodeDateTime(2026, 3, 15, 8, 0, 0); });
    }
    void TearDown() override {
        SetTimeZone(nullptr);
        SetClock(nullptr);
    }
};

TEST_F(ReadBackDateBook, EventsHoldTimesAlarmsRulesAndExceptions) {
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const std::string desktop = fixtures::RandomDateBook(seed, kRecords, fixtures::UsEastern());
        TPDateBook a, b;
        a.LoadFromBuffer(desktop);
        b.LoadFromBuffer(Database(HandheldKind::DateBook, desktop));
        EXPECT_FALSE(b.Truncated());
        EXPECT_EQ(b.Categories(), a.Categories());
        ASSERT_EQ(b.RecordCount(), a.RecordCount());
        const auto indexOf = IndexOfId(b);
        auto idOf = [](const TPDateBook& book, int index) { return book.Values(index)[0]; };
        for (int i = 0; i < a.RecordCount(); ++i) {
            const ValueList want = a.Values(i);
            SCOPED_TRACE(want[0]);
            ASSERT_TRUE(indexOf.count(want[0]));
            const int j = indexOf.at(want[0]);
            EXPECT_EQ(InMinutes(Kept(b.Values(j), TPDateBook::kPrivate, TPDateBook::kCategory)),
                      InMinutes(Kept(want, TPDateBook::kPrivate, TPDateBook::kCategory)));
            // The rule occurs on the same days, its exceptions left out.
            for (int day = static_cast<int>(EncodeDate(2026, 3, 1));
                 day <= static_cast<int>(EncodeDate(2026, 8, 31)); ++day)
                ASSERT_EQ(b.Record(j).OccursOn(day), a.Record(i).OccursOn(day)) << day;
        }
        // The indexes and the pending alarms, by record id.
        using Entries = std::multiset<std::pair<int, std::string>>;
        auto entries = [&](const TPDateBook& book, const std::vector<DayIndexEntry>& index) {
            Entries out;
            for (const auto& e : index) out.insert({e.day, idOf(book, e.record)});
            return out;
        };
        EXPECT_EQ(entries(b, b.StartDayIndex()), entries(a, a.StartDayIndex()));
        EXPECT_EQ(entries(b, b.ExceptionIndex()), entries(a, a.ExceptionIndex()));
        auto repeating = [&](const TPDateBook& book) {
            std::set<std::string> out;
            for (int n : book.RepeatingEvents()) out.insert(idOf(book, n - 1));
            return out;
        };
        EXPECT_EQ(repeating(b), repeating(a));
        auto alarms = [&](const TPDateBook& book) {
            std::multiset<std::pair<std::string, std::string>> out;
            for (const auto& p : book.PendingAlarms())
                out.insert({p.key, idOf(book, p.record - 1)});
            return out;
        };
        EXPECT_EQ(alarms(b), alarms(a));
    }
}

}  // namespace
}  // namespace lodestar
