// Seeds of fuzz_records: address book and to-do list files, whole, cut and with lying counts.

#include "builders/AddressBookBuilder.h"
#include "builders/ToDoBuilder.h"
#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {
namespace {

Seeds MakeSeeds() {
    Seeds seeds;

    fixtures::AddressBookBuilder address;
    address.CustomLabels({"Birthday", "Spouse", "Customer", "Web"})
        .Category(1, "Business")
        .Category(2, "Personal");
    fixtures::AddressRecord card;
    card.lastName = "Smith";
    card.firstName = "John";
    card.phones = {"555-0100", "", "", "", "john@example.org"};
    card.category = 2;
    address.Add(card);
    card.id = 2;
    card.lastName = "Jones";
    card.codes[4] = 1;  // a text field under an integer code shifts the values
    card.category = 0x101;
    address.Add(card);
    const std::string addressBytes = address.Build();
    seeds.emplace_back("address", addressBytes);
    seeds.emplace_back("address-cut", addressBytes.substr(0, addressBytes.size() - 11));
    address.File().EntryCount(0x7FFFFFFF);
    seeds.emplace_back("address-lying-count", address.Build());

    fixtures::ToDoBuilder todo;
    todo.Category(1, "Work").Category(3, "Home");
    fixtures::ToDoItem item;
    item.description = "File the tax return";
    item.note = std::string(400, 'n');
    item.due = 954633600;
    item.category = 3;
    todo.Add(item);
    item.id = 2;
    item.due = fixtures::kNoDueDate;
    item.codes[5] = 8;  // a repeat-rule code where the loop has no rule
    todo.Add(item);
    const std::string todoBytes = todo.Build();
    seeds.emplace_back("todo", todoBytes);
    seeds.emplace_back("todo-cut", todoBytes.substr(0, todoBytes.size() - 200));
    todo.File().EntryCount(25);
    seeds.emplace_back("todo-odd-count", todo.Build());
    return seeds;
}

Targets::Add addRecords{{"fuzz_records", MakeSeeds}};

}  // namespace
}  // namespace lodestar::fuzzseeds
