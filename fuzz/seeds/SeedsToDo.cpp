// Seeds for fuzz_todo: a small list, shifted values that do not convert, cut records.

#include "builders/ToDoBuilder.h"
#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {
namespace {

using fixtures::ToDoBuilder;
using fixtures::ToDoItem;

Seeds Make() {
    Seeds seeds;
    ToDoBuilder b;
    b.Category(1, "Work").Category(2, "Home");
    ToDoItem a;
    a.description = "Pay the rent";
    a.due = 0;
    a.priority = 1;
    a.category = 2;
    a.note = "upstairs";
    b.Add(a);
    ToDoItem n;
    n.status = 4;
    n.description = std::string(400, 'd');
    // Midnight UTC on 1 January 2031, counted in seconds since 1970: 22280 days of 86400 seconds.
    n.due = 1924992000;
    n.completed = 1;
    // A flag that is neither 0 nor 1.
    n.isPrivate = 2;
    b.Add(n);
    ToDoItem s;
    s.note = "Call Bob";
    // Each pair gives a field's position and the code to store there, so the codes no longer match
    // the values written behind them.
    s.codes = {{2, 0}, {5, 7}, {6, 0}, {7, 0}, {8, 0}};
    b.Add(s);
    std::string list = b.Build();
    seeds.emplace_back("list.dat", list);
    seeds.emplace_back("cut.dat", list.substr(0, list.size() - 3));
    // Keeps the first 40 bytes whatever the list holds, while the cut above is counted from the
    // end.
    seeds.emplace_back("header-only.dat", list.substr(0, 40));
    ToDoBuilder odd;
    odd.File().EntryCount(25);
    odd.Category(17, "Out of range");
    ToDoItem o;
    o.due = -1;
    o.codes = {{5, 5}, {9, 5}};
    // The same item goes in twice, so the second record repeats the odd codes and the due date one
    // second before 1970.
    odd.Add(o).Add(o);
    seeds.emplace_back("odd.dat", odd.Build());
    return seeds;
}

Targets::Add addToDo{{"fuzz_todo", Make}};

}  // namespace
}  // namespace lodestar::fuzzseeds
