// Seeds for fuzz_pdb: the four databases converted from small desktop files, one cut short and
// one whose offsets point backwards.

#include "fuzz/seeds/Seeds.h"
#include "handheld/DesktopConversion.h"
#include "tests/fixtures/AddressBookBuilder.h"
#include "tests/fixtures/DateBookBuilder.h"
#include "tests/fixtures/MemoPadBuilder.h"
#include "tests/fixtures/ToDoBuilder.h"

namespace lodestar::fuzzseeds {
namespace {

std::string Database(HandheldKind kind, const std::string& desktop) {
    ConversionOptions options;
    options.deleted = true;
    return WriteHandheldDatabase(ConvertDesktopFile(kind, desktop, options).db);
}

Seeds Make() {
    Seeds seeds;
    fixtures::MemoPadBuilder memos;
    memos.Category(1, "Work").Memo(1, "Groceries\r\nmilk", 1).Memo(2, "").Memo(3, "Caf\xE9");
    std::string memo = Database(HandheldKind::Memos, memos.Build());
    seeds.emplace_back("memos.pdb", memo);
    seeds.emplace_back("cut.pdb", memo.substr(0, memo.size() - 40));
    std::string backwards = memo;
    backwards[78 + 8 + 3] = 0;  // the second record's offset before the first one's
    seeds.emplace_back("backwards.pdb", backwards);

    fixtures::ToDoBuilder todos;
    fixtures::ToDoItem rent;
    rent.description = "Pay rent";
    rent.note = "cash";
    rent.due = 0;
    todos.Add(rent);
    seeds.emplace_back("todos.pdb", Database(HandheldKind::ToDos, todos.Build()));

    fixtures::AddressBookBuilder addresses;
    addresses.CustomLabels({"Birthday", "", "", ""});
    fixtures::AddressRecord a;
    a.lastName = "Smith";
    a.company = "Acme";
    a.phones = {"555", "", "", "", "me@example.org"};
    a.note = "note";
    addresses.Add(a);
    seeds.emplace_back("addresses.pdb", Database(HandheldKind::Addresses, addresses.Build()));

    // Every optional part of an event: alarm, repeat, exceptions, description and note.
    fixtures::DateBookBuilder events;
    fixtures::DateBookEvent team;
    team.id = 1;
    team.start = fixtures::UtcSeconds(2004, 3, 15, 9, 30);
    team.end = fixtures::UtcSeconds(2004, 3, 15, 10, 15);
    team.description = "Team";
    team.note = "Room 4";
    team.alarm = true;
    team.advance = 10;
    team.repeat = fixtures::Rule(2, 1, fixtures::UtcSeconds(2005, 1, 1), 0x0A);
    team.repeat.exceptions = {fixtures::UtcSeconds(2004, 3, 22, 9, 30)};
    events.Event(team);
    fixtures::DateBookEvent holiday;
    holiday.id = 2;
    holiday.start = holiday.end = fixtures::UtcSeconds(2004, 7, 1);
    holiday.untimed = true;
    holiday.description = "Holiday";
    events.Event(holiday);
    seeds.emplace_back("datebook.pdb", Database(HandheldKind::DateBook, events.Build()));
    return seeds;
}

Targets::Add addHandheld{{"fuzz_pdb", Make}};

}  // namespace
}  // namespace lodestar::fuzzseeds
