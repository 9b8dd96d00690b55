// The date book reader over arbitrary bytes: it must never read past the data, and leave a book
// whose indexes point at its records and whose accessors, occurrence test and alarms can all be
// asked for.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/Clock.h"
#include "common/Errors.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "datafiles/DesktopFile.h"
#include "fuzz/Pieces.h"
#include "tests/fixtures/Zones.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const bool kSeams = [] {
    lodestar::SetTimeZone([] { return lodestar::fixtures::UsEastern(); });
    lodestar::SetClock([] { return lodestar::EncodeDateTime(2001, 3, 5, 8, 0, 0); });
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace lodestar;
    (void)kSeams;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TPDateBook book;
    try {
        book.LoadFromBuffer(bytes);
    } catch (const WrongFileKind&) {
        fuzz::CheckReadFromFile(bytes, book, true);
        return 0;  // a schema of another kind: refused before any record
    }
    fuzz::CheckReadFromFile(bytes, book, false);
    const int count = book.RecordCount();
    Check(!book.Categories().empty() && book.Categories().size() <= 256);

    auto sortedInRange = [count](const std::vector<DayIndexEntry>& index) {
        for (const auto& e : index) Check(e.record >= 0 && e.record < count);
        Check(std::is_sorted(index.begin(), index.end(),
                             [](const auto& a, const auto& b) { return a.day < b.day; }));
    };
    sortedInRange(book.StartDayIndex());
    sortedInRange(book.ExceptionIndex());
    Check(static_cast<int>(book.StartDayIndex().size()) <= count);
    for (int n : book.RepeatingEvents()) Check(n >= 1 && n <= count);
    for (const auto& a : book.PendingAlarms()) Check(a.record >= 1 && a.record <= count);

    book.SetFindString("A");
    int occurrences = 0;
    for (int i = 0; i < count; ++i) {
        book.SetEntryIndex(i);
        (void)book.IsDeleted();
        (void)book.IsPrivate();
        (void)book.HasNote();
        (void)book.MatchesFindString();
        try {
            DateTime start = book.StartDateTime();
            for (int d = -1; d < 40; d += 3) occurrences += book.OccursOn(start + d);
            (void)book.RepeatType();
            (void)book.RepeatEnd();
            (void)book.AlarmAdvance();
        } catch (const ConvertError&) {
            // A value moved up by a field with an unknown code need not be a number.
        }
    }
    for (const auto& e : book.StartDayIndex()) {
        book.SetEntryIndex(e.record);
        occurrences += book.OccursOn(e.day);
        Check(book.StartDayRun(e.day).size() >= 1);
    }
    book.SetEntryIndex(count);
    Check(!book.OccursOn(36955));
    while (!book.PendingAlarms().empty()) book.RemovePendingAlarm(book.PendingAlarms().size() - 1);
    return occurrences & 0;
}
