#pragma once
// Files the benchmarks share, made with the fixture builders: an address book, a to-do list and
// a drawing database of any number of records (the memo pad has its own header).

#include <string>

#include "builders/AddressBookBuilder.h"
#include "builders/DrawingDbBuilder.h"
#include "builders/ToDoBuilder.h"

namespace lodestar::bench {

/// Cards with names, one to three phones, half with a postal address, every tenth with a note,
/// four categories, every seventh private.
inline std::string AddressBookSample(int records) {
    fixtures::AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Spouse", "Customer No.", "Web"})
        .Category(1, "Business")
        .Category(2, "Personal")
        .Category(3, "QuickList");
    for (int i = 0; i < records; ++i) {
        fixtures::AddressRecord r;
        std::string n = std::to_string(i);
        r.id = 100000 + i;
        r.lastName = "Lastname" + n;
        r.firstName = i % 3 ? "Firstname" : "";
        r.company = i % 4 ? "" : "Company " + n + " Ltd";
        r.title = i % 5 ? "" : "Manager";
        r.phones = {"(555) 010-" + n, i % 2 ? "(555) 020-" + n : "", "", "",
                    i % 3 ? "" : "person" + n + "@example.com"};
        r.displayedPhone = 1 + i % 2;
        r.address = i % 2 ? "" : n + " Main Street";
        r.city = i % 2 ? "" : "Springfield";
        r.zip = i % 2 ? "" : "62701";
        r.note = i % 10 ? "" : "A note of a few words for record " + n;
        r.category = i % 4;
        r.isPrivate = i % 7 == 0;
        b.Add(r);
    }
    return b.Build();
}

/// Items with descriptions, two thirds with a due date, every eighth with a note.
inline std::string ToDoSample(int records) {
    fixtures::ToDoBuilder b;
    b.Category(1, "Business").Category(2, "Personal").Category(4, "Errands");
    for (int i = 0; i < records; ++i) {
        fixtures::ToDoItem t;
        t.id = 200000 + i;
        t.description = "Do the thing number " + std::to_string(i);
        t.due = i % 3 ? 1700000000 + 86400 * (i % 400) : fixtures::kNoDueDate;
        t.completed = i % 5 == 0;
        t.priority = 1 + i % 5;
        t.isPrivate = i % 9 == 0;
        t.category = i % 5;
        t.note = i % 8 ? "" : "Some words of a note";
        b.Add(t);
    }
    return b.Build();
}

/// A G010 database of `drawings` drawings, one record without drawing for every four.
inline std::string DrawingDatabaseSample(int drawings) {
    fixtures::DrawingDbBuilder b("G010G201");
    std::string drawing = fixtures::FilledDrawing(0);
    for (int i = 0; i < drawings; ++i) {
        drawing[static_cast<size_t>(i) % drawing.size()] = '\xFF';
        b.G010(5000 + i, "Drawing " + std::to_string(i), drawing);
        if (i % 4 == 0) b.G010(9000 + i, "no drawing");
    }
    return b.Build();
}

}  // namespace lodestar::bench
