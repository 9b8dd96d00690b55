// Seeds for fuzz_convert: one small desktop file of each kind behind its kind byte (with and
// without the deleted records).

#include "fuzz/seeds/Seeds.h"
#include "tests/fixtures/AddressBookBuilder.h"
#include "tests/fixtures/DateBookBuilder.h"
#include "tests/fixtures/MemoPadBuilder.h"
#include "tests/fixtures/ToDoBuilder.h"

namespace lodestar::fuzzseeds {
namespace {

Seeds Make() {
    Seeds seeds;
    auto add = [&](const char* name, char kind, const std::string& file) {
        seeds.emplace_back(std::string(name) + ".dat", std::string(1, kind) + file);
        seeds.emplace_back(std::string(name) + "-deleted.dat", std::string(1, kind | 4) + file);
    };
    fixtures::MemoPadBuilder memos;
    memos.Category(1, "Work").Category(0, "Zero").Category(1, "Again");
    fixtures::MemoRecord gone;
    gone.recordId = 2;
    gone.status = 128;
    gone.text = "Old\r\nmemo";
    memos.Memo(1, "Groceries\r\nmilk", 1).Memo(gone).Memo(2, std::string(300, 'x'));
    add("memos", 0, memos.Build());

    fixtures::AddressBookBuilder addresses;
    addresses.CustomLabels({"Birthday", "", "", ""});
    fixtures::AddressRecord a;
    a.lastName = "Smith";
    a.company = "Acme";
    a.phoneLabelIds = {9, 0, 1, 2, 3};
    a.phones = {"555", "", "", "", "me@example.org"};
    addresses.Add(a);
    add("addresses", 1, addresses.Build());

    fixtures::ToDoBuilder todos;
    fixtures::ToDoItem rent;
    rent.description = "Pay rent";
    rent.due = fixtures::UtcSeconds(1903, 6, 1);
    rent.priority = 9;
    todos.Add(rent);
    add("todos", 2, todos.Build());

    fixtures::DateBookBuilder events;
    fixtures::DateBookEvent team;
    team.id = 1;
    team.start = fixtures::UtcSeconds(2004, 3, 15, 9, 30);
    team.end = fixtures::UtcSeconds(2004, 3, 16, 10, 15);
    team.description = "Team";
    team.alarm = true;
    team.advance = 150;
    team.repeat = fixtures::Rule(2, 0, fixtures::UtcSeconds(2004, 1, 1), 0);
    team.repeat.exceptions = {fixtures::UtcSeconds(2004, 3, 22, 9, 30)};
    events.Event(team);
    fixtures::DateBookEvent review = team;
    review.id = 2;
    review.repeat = fixtures::Rule(3, 1, fixtures::UtcSeconds(2005, 1, 1), 5, 4);
    events.Event(review);
    add("datebook", 3, events.Build());
    return seeds;
}

Targets::Add addConvert{{"fuzz_convert", Make}};

}  // namespace
}  // namespace lodestar::fuzzseeds
