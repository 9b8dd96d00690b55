// Seeds of fuzz_datebook: small date book files with every repeat type and flag, exceptions,
// alarms and notes, whole and cut short.

#include "builders/DateBookBuilder.h"
#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {
namespace {

using fixtures::DateBookBuilder;
using fixtures::DateBookEvent;
using fixtures::Rule;
using fixtures::UtcSeconds;

DateBookEvent Event(int day, int hour, std::string description) {
    DateBookEvent e;
    e.id = day * 100 + hour;
    e.start = UtcSeconds(2001, 3, day, hour);
    e.end = UtcSeconds(2001, 3, day, hour + 1);
    e.description = std::move(description);
    return e;
}

Seeds Make() {
    const std::int32_t end = UtcSeconds(2001, 12, 31);
    DateBookBuilder all;
    all.Category(1, "Work").Category(2, "Business").Category(17, "Beyond");
    auto dentist = Event(5, 9, "Dentist");
    dentist.note = "Bring the card";
    dentist.alarm = true;
    dentist.advance = 15;
    dentist.category = 2;
    all.Event(dentist);
    auto daily = Event(1, 8, "Stand-up");
    daily.repeat = Rule(1, 2, end);
    daily.repeat.exceptions = {UtcSeconds(2001, 3, 5, 8), UtcSeconds(2001, 3, 7, 8)};
    daily.alarm = true;
    daily.advance = 1;
    daily.unit = 1;
    all.Event(daily);
    auto weekly = Event(7, 12, "Lunch");
    weekly.repeat = Rule(2, 2, end, 0x0A);
    weekly.repeat.flag = 0x8002;
    weekly.isPrivate = true;
    all.Event(weekly);
    auto lastFriday = Event(30, 16, "Report");
    lastFriday.repeat = Rule(3, 1, end, 5, 4);
    all.Event(lastFriday);
    auto rent = Event(31, 0, "Rent");
    rent.untimed = true;
    rent.repeat = Rule(4, 1, end, 31);
    all.Event(rent);
    auto leap = Event(1, 0, "Leap day");
    leap.start = UtcSeconds(2000, 2, 29);
    leap.repeat = Rule(5, 1, end, 29, 1);
    leap.alarm = true;
    leap.advance = 2;
    leap.unit = 2;
    all.Event(leap);
    auto deleted = Event(6, 10, "Deleted");
    deleted.status = 128;
    deleted.alarm = true;
    deleted.repeat.exceptions = {UtcSeconds(2001, 3, 6)};
    all.Event(deleted);
    const std::string whole = all.Build();

    DateBookBuilder odd;
    auto unknown = Event(5, 9, "Unknown type");
    unknown.repeat = Rule(9, 0, end);
    unknown.repeat.className = std::string(300, 'C');
    odd.Event(unknown);
    odd.File()
        .Int(1, 2)
        .Int(0)
        .Text(std::string(300, 'x'))
        .Raw(std::string_view("\x08\0\0\0\xFF\xFF", 6));
    odd.File().EntryCount(29);

    // Near the largest input: the whole book and an event with a long note.
    DateBookBuilder large = all;
    auto longNote = Event(12, 14, "Long note");
    longNote.note = std::string(30000, 'n') + "\r\n" + std::string(25000, '\xE9');
    longNote.repeat = Rule(2, 1, end, 0x2A);
    large.Event(longNote);

    // Rules whose one occurrence in the whole range is excepted, over the longest range a file
    // can give: finding that a rule never occurs must not cost a walk over every day of it.
    DateBookBuilder excepted;
    const std::int32_t farEnd = UtcSeconds(2037, 12, 31);
    for (int i = 0; i < 380; ++i) {
        const int type = i % 2 == 0 ? 4 : 5;  // monthly by date, yearly
        auto once = Event(1 + i % 28, 9, "x");
        once.start = UtcSeconds(1970, 1 + i % 12, 1 + i % 28, 9);
        once.repeat = Rule(type, type == 4 ? 1000 : 100, farEnd, 1 + i % 28, 1 + i % 12);
        once.repeat.exceptions = {once.start};
        excepted.Event(once);
    }

    return {
        {"excepted-only-occurrences", excepted.Build()},
        {"large", large.Build()},
        {"whole", whole},
        {"cut-in-last-record", whole.substr(0, whole.size() - 7)},
        {"cut-in-header", whole.substr(0, 40)},
        {"odd", odd.Build()},
        {"empty-book", DateBookBuilder().Build()},
    };
}

Targets::Add registration({"fuzz_datebook", Make});

}  // namespace
}  // namespace lodestar::fuzzseeds
