// Seeds for fuzz_pdb: the four databases converted from small desktop files, one cut short and
// one whose offsets point backwards.

#include "fuzz/seeds/Seeds.h"
#include "handheld/DesktopConversion.h"
#include "tests/fixtures/AddressBookBuilder.h"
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
    return seeds;
}

Targets::Add addHandheld{{"fuzz_pdb", Make}};

}  // namespace
}  // namespace lodestar::fuzzseeds
