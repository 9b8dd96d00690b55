// Seeds for fuzz_convert: one small desktop file of each kind behind its kind byte (with and
// without the deleted records); the same files make the seeds of fuzz_pdb.

#include "builders/AddressBookBuilder.h"
#include "builders/DateBookBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "fuzz/seeds/DesktopSamples.h"
#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {

// Each call builds every sample afresh and returns them by value, so Make below and the fuzz_pdb
// seeds can each ask for the list without sharing state.
std::vector<DesktopSample> DesktopSamples() {
    std::vector<DesktopSample> samples;
    auto add = [&](const char* name, HandheldKind kind, std::string bytes) {
        samples.push_back({name, kind, std::move(bytes)});
    };
    fixtures::MemoPadBuilder memos;
    // Number 1 is given twice and number 0 once, so the category list holds a repeated number
    // under two names.
    memos.Category(1, "Work").Category(0, "Zero").Category(1, "Again");
    fixtures::MemoRecord gone;
    // The long memo added below has id 2 as well, so the file holds two records with one id, of
    // which this one has status 128.
    gone.recordId = 2;
    gone.status = 128;
    gone.text = "Old\r\nmemo";
    memos.Memo(1, "Groceries\r\nmilk", 1).Memo(gone).Memo(2, std::string(300, 'x'));
    add("memos", HandheldKind::Memos, memos.Build());

    fixtures::AddressBookBuilder addresses;
    addresses.CustomLabels({"Birthday", "", "", ""});
    fixtures::AddressRecord a;
    a.lastName = "Smith";
    a.company = "Acme";
    a.phoneLabelIds = {9, 0, 1, 2, 3};
    a.phones = {"555", "", "", "", "me@example.org"};
    addresses.Add(a);
    add("addresses", HandheldKind::Addresses, addresses.Build());

    fixtures::ToDoBuilder todos;
    fixtures::ToDoItem rent;
    rent.description = "Pay rent";
    // This date lies before 1904-01-01, the day the handheld's seconds count from.
    rent.due = fixtures::UtcSeconds(1903, 6, 1);
    rent.priority = 9;
    todos.Add(rent);
    add("todos", HandheldKind::ToDos, todos.Build());

    fixtures::DateBookBuilder events;
    fixtures::DateBookEvent team;
    team.id = 1;
    team.start = fixtures::UtcSeconds(2004, 3, 15, 9, 30);
    // The event runs past midnight: 9:30 on the 15th to 10:15 on the 16th, 24 hours and 45
    // minutes.
    team.end = fixtures::UtcSeconds(2004, 3, 16, 10, 15);
    team.description = "Team";
    team.note = "Room 4";
    team.alarm = true;
    team.advance = 150;
    // The rule's date, 1 January 2004, comes before the event's own start in March. The exception
    // is exactly one week after that start, at the same time of day.
    team.repeat = fixtures::Rule(2, 0, fixtures::UtcSeconds(2004, 1, 1), 0);
    team.repeat.exceptions = {fixtures::UtcSeconds(2004, 3, 22, 9, 30)};
    events.Event(team);
    fixtures::DateBookEvent review = team;
    review.id = 2;
    // Assigning a whole new rule also drops the exception copied from the first event; the times,
    // note and alarm stay.
    review.repeat = fixtures::Rule(3, 1, fixtures::UtcSeconds(2005, 1, 1), 5, 4);
    events.Event(review);
    fixtures::DateBookEvent holiday;
    holiday.id = 3;
    holiday.start = holiday.end = fixtures::UtcSeconds(2004, 7, 1);
    holiday.untimed = true;
    holiday.description = "Holiday";
    events.Event(holiday);
    add("datebook", HandheldKind::DateBook, events.Build());
    return samples;
}

namespace {

// The kind's number in the first byte; 4 added asks for the deleted records too.
Seeds Make() {
    Seeds seeds;
    for (const auto& s : DesktopSamples()) {
        char kind = static_cast<char>(s.kind);
        seeds.emplace_back(std::string(s.name) + ".dat", std::string(1, kind) + s.bytes);
        // The OR equals adding 4 only while the kind's number has that bit clear: 1 becomes 5. A
        // kind with the bit already set would give both seeds the same first byte.
        seeds.emplace_back(std::string(s.name) + "-deleted.dat",
                           std::string(1, static_cast<char>(kind | 4)) + s.bytes);
    }
    return seeds;
}

// Hands over Make itself, not its result, so the seeds are built when the target's make is called.
Targets::Add addConvert{{"fuzz_convert", Make}};

}  // namespace
}  // namespace lodestar::fuzzseeds
