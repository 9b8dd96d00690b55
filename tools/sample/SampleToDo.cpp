// Sample to-do list: a few categories, all five priorities, completed, private and deleted
// items, notes, and due dates around the day the data is made (overdue, today, later, none).

#include <optional>

#include "builders/ToDoBuilder.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
namespace {

using fixtures::ToDoItem;

void WriteToDo(const SampleContext& ctx) {
    fixtures::ToDoBuilder b;
    b.Category(1, "Business").Category(2, "Personal").Category(4, "Errands");

    std::int32_t nextId = 2001;
    // Due on `today + days`; the handheld stores the local date as if it were UTC.
    auto item = [&](std::string description, int priority, std::int32_t category,
                    std::optional<int> days) {
        ToDoItem t;
        t.id = nextId++;
        t.description = std::move(description);
        t.priority = priority;
        t.category = category;
        if (days) t.due = fixtures::DueSeconds(ctx.today + *days);
        return t;
    };

    auto report = item("Send the quarterly report to the board", 1, 1, -3);  // overdue
    report.note = "Figures from finance are in the shared folder.\r\nAsk Mary to proofread.";
    b.Add(report);

    b.Add(item("Renew car insurance", 2, 2, -1));  // overdue by a day
    b.Add(item("Pick up dry cleaning", 3, 4, 0));  // due today

    auto dentist = item("Call the dentist for a check-up appointment", 2, 2, 0);
    dentist.isPrivate = 1;
    b.Add(dentist);

    auto groceries = item("Buy groceries", 4, 4, 1);
    groceries.note = "Milk\r\nEggs\r\nBread\r\nCoffee beans\r\nOlive oil";
    b.Add(groceries);

    b.Add(item("Prepare the slides for the product launch and rehearse the demo", 1, 1, 7));
    b.Add(item("Plan the summer holiday", 5, 2, 30));
    b.Add(item("Read the new book club novel", 5, 0, std::nullopt));  // no due date
    b.Add(item("Clean out the garage", 4, 2, std::nullopt));

    auto paid = item("Pay the electricity bill", 1, 2, -5);
    paid.completed = 1;
    b.Add(paid);

    auto filed = item("File the expense claims", 3, 1, std::nullopt);
    filed.completed = 1;
    filed.note = "Done, reference EXP-2291.";
    b.Add(filed);

    auto gift = item("Order a birthday present for Ken", 2, 2, 3);
    gift.isPrivate = 1;
    gift.note = "He mentioned a fountain pen.";
    b.Add(gift);

    auto dropped = item("Book the conference hotel", 3, 1, 10);
    dropped.status = 128;  // deleted on the handheld, still in the file
    b.Add(dropped);

    auto orphan = item("Return the library books", 3, 9, 2);  // no category with index 9
    b.Add(orphan);

    MakeDirs(ctx.root + "/todo");
    b.WriteTo(ctx.root + "/todo/todo.dat");
}

Writers::Add addToDo{{"todo", WriteToDo}};

}  // namespace
}  // namespace lodestar::sample
