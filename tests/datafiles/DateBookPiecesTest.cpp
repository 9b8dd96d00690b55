// A large date book read from its file in pieces side by side gives exactly what the read of its
// whole image gives: the same values, indexes, rules, alarms and refusals, for sound files and
// for files that are cut, lie about their count or hold bytes that look like records.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/Errors.h"
#include "datafiles/DateBook.h"
#include "datafiles/Recurrence.h"
#include "tests/datafiles/DateBookSupport.h"

namespace lodestar::testing_datebook {
namespace {

using fixtures::Le32;

// Events enough for several pieces (about 3.5 MB): some repeating with exceptions, some with
// alarms, notes of many lengths.
DateBookBuilder LargeBook(int events, const std::function<void(int, DateBookEvent&)>& change,
                          int longCategories) {
    DateBookBuilder b;
    b.Category(1, "Work").Category(2, "Home");
    for (int k = 0; k < longCategories; ++k)
        b.Category(3 + k, std::string(250, static_cast<char>('a' + k % 26)));
    for (int i = 0; i < events; ++i) {
        const std::int32_t start = UtcSeconds(2001, 1, 1, 9) + i * 5400;
        DateBookEvent e = Event(start, start + 3600, "Meeting " + std::to_string(i));
        e.id = i + 1;
        e.category = i % 3;
        e.note = std::string(static_cast<size_t>(i % 97), 'n');
        e.alarm = i % 5 == 0;
        e.advance = 10;
        if (i % 7 == 0) {
            e.repeat = Rule(kRepeatWeekly, 1 + i % 3, start + 86400 * 400, 1 << (i % 7));
            if (i % 3 == 0) e.repeat.exceptions = {start + 86400 * 7, start + 86400 * 14};
        }
        if (change) change(i, e);
        b.Event(e);
    }
    return b;
}

struct Outcome {
    std::optional<std::string> refusal;
    TPDateBook book;
};

Outcome LoadOutcome(const std::function<void(TPDateBook&)>& load) {
    Outcome out;
    try {
        load(out.book);
    } catch (const LodestarError& e) {
        out.refusal = e.what();
    }
    return out;
}

void ExpectSameBook(const TPDateBook& pieces, const TPDateBook& whole) {
    ASSERT_EQ(pieces.RecordCount(), whole.RecordCount());
    EXPECT_EQ(pieces.Truncated(), whole.Truncated());
    EXPECT_EQ(pieces.Categories(), whole.Categories());
    for (int i = 0; i < whole.RecordCount(); ++i)
        ASSERT_EQ(pieces.Values(i), whole.Values(i)) << "record " << i;
    EXPECT_EQ(pieces.StartDayIndex(), whole.StartDayIndex());
    EXPECT_EQ(pieces.ExceptionIndex(), whole.ExceptionIndex());
    EXPECT_EQ(pieces.RepeatingEvents(), whole.RepeatingEvents());
    ASSERT_EQ(pieces.PendingAlarms().size(), whole.PendingAlarms().size());
    for (size_t k = 0; k < whole.PendingAlarms().size(); ++k) {
        EXPECT_EQ(pieces.PendingAlarms()[k].record, whole.PendingAlarms()[k].record);
        EXPECT_EQ(pieces.PendingAlarms()[k].key, whole.PendingAlarms()[k].key);
    }
    std::vector<DayFacts> days;
    const int first = DayNumber(EncodeDate(2001, 3, 1));
    for (int d = 0; d < 64; ++d) days.push_back(FactsOfDay(first + d));
    for (int n : whole.RepeatingEvents())
        ASSERT_EQ(pieces.Record(n - 1).OccurrenceMask(days),
                  whole.Record(n - 1).OccurrenceMask(days))
            << "record " << n;
}

struct PiecesCase {
    const char* name;
    // Turns the bytes of the large book into the file under test.
    std::function<std::string(std::string)> file;
    std::function<void(int, DateBookEvent&)> change = nullptr;
    int events = 24000;
    int longCategories = 0;  // categories of 250 letters after the two of every case
    friend void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.name; }
};

// Where the records of the large book begin: the header and schema of a book with two categories.
size_t RecordsStart() {
    const std::string none = DateBookBuilder().Category(1, "Work").Category(2, "Home").Build();
    return none.size();
}

// Where the record of the large book's event `i` begins: its five numbers before its
// description's 4 skipped bytes and length byte.
size_t RecordStart(const std::string& bytes, int i) {
    const size_t description = bytes.find("Meeting " + std::to_string(i) + '\x01');
    return description - 1 - 4 - 4 - 5 * 8;
}

std::string WithEntryCount(std::string bytes, std::int32_t entries) {
    bytes.replace(RecordsStart() - 4, 4, Le32(entries));
    return bytes;
}

class DateBookPiecesTest : public DateBookTest, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(DateBookPiecesTest, ReadsAsTheWholeImage) {
    const PiecesCase& c = GetParam();
    UseZone(fixtures::UsEastern());
    const std::string bytes = c.file(LargeBook(c.events, c.change, c.longCategories).Build());
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lodestar-datebook-pieces-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "datebook.dat").string();
    fixtures::WriteFile(path, bytes);

    Outcome pieces = LoadOutcome([&](TPDateBook& book) {
        book.SetInputFile(path);
        book.LoadFromInputFile();
    });
    Outcome whole = LoadOutcome([&](TPDateBook& book) {
        book.SetInputFile(path);
        book.LoadFromBuffer(bytes);
    });
    std::filesystem::remove_all(dir);
    EXPECT_EQ(pieces.refusal, whole.refusal);
    ExpectSameBook(pieces.book, whole.book);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DateBookPiecesTest,
    ::testing::Values(
        PiecesCase{"sound", [](std::string b) { return b; }},
        PiecesCase{"cut_inside_a_record", [](std::string b) { return b.substr(0, b.size() - 77); }},
        PiecesCase{"cut_at_a_record_end",
                   [](std::string b) { return WithEntryCount(b, 15 * 24001); }},
        PiecesCase{"count_of_fewer_records",
                   [](std::string b) { return WithEntryCount(b, 15 * 5000 + 7); }},
        PiecesCase{"count_ending_in_the_last_piece",
                   [](std::string b) { return WithEntryCount(b, 15 * 23990); }},
        PiecesCase{"bytes_after_the_records",
                   [](std::string b) { return b + std::string(300000, '\x01'); }},
        PiecesCase{"records_inside_notes", [](std::string b) { return b; },
                   // Whole records' bytes as the text of notes: they look like records begin.
                   [](int i, DateBookEvent& e) {
                       if (i % 50 != 0) return;
                       DateBookBuilder inner;
                       for (int k = 0; k < 3; ++k)
                           inner.Event(Event(UtcSeconds(2002, 1, 1) + k, UtcSeconds(2002, 1, 2)));
                       const std::string all = inner.Build();
                       e.note = all.substr(RecordsStart() - 2);
                   }},
        PiecesCase{"records_longer_than_a_stretch", [](std::string b) { return b; },
                   [](int i, DateBookEvent& e) {
                       if (i % 4000 == 1) e.note = std::string(65000, 'x');
                       if (i % 4000 == 2) e.description = std::string(65000, 'y');
                   }},
        PiecesCase{"a_record_longer_than_a_stretch",
                   [](std::string b) {
                       // Fourteen texts of 60,000 bytes, one record of about 840 KB half way.
                       DateBookBuilder big;
                       big.Category(1, "Work").Category(2, "Home");
                       for (int f = 1; f <= 15; ++f) {
                           if (f == TPDateBook::kCategoryField)
                               big.File().Int(1);
                           else
                               big.File().Text(std::string(60000, static_cast<char>('a' + f)));
                       }
                       const std::string record = big.Build().substr(RecordsStart());
                       b.insert(RecordStart(b, 12000), record);
                       return WithEntryCount(b, 15 * 24001);
                   }},
        PiecesCase{"a_text_longer_than_its_record",
                   [](std::string b) {
                       // A description's length byte that claims far more than it has, half
                       // way through: every record after it is read askew.
                       b[b.find("Meeting 12000") - 1] = '\xFF';
                       return b;
                   }},
        PiecesCase{"another_kind",
                   [](std::string b) {
                       // The schema of a to-do list: ten fields per row and ten codes.
                       const size_t schema = RecordsStart() - (26 + 2 * 15);
                       b.replace(schema + 4, 4, Le32(10));
                       b.replace(schema + 20, 2, fixtures::Le16(10));
                       return b;
                   }},
        PiecesCase{"a_header_past_the_first_stretch", [](std::string b) { return b; }, nullptr,
                   24000, 250},
        PiecesCase{"small", [](std::string b) { return b; }, nullptr, 300}),
    [](const ::testing::TestParamInfo<PiecesCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lodestar::testing_datebook
