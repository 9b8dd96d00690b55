// The search over every kind of record: which records a find text finds (case, accents,
// several words, the fields each page shows), in which order, under the private and deleted
// rules, and what each result's row says.

#include "viewer/model/FindResults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/AddressBookBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "datafiles/AddressBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "tests/viewmodel/DateBookViews.h"
#include "viewer/model/ViewState.h"

namespace lodestar {
namespace {

using fixtures::AddressBookBuilder;
using fixtures::AddressRecord;
using fixtures::MemoPadBuilder;
using fixtures::MemoRecord;
using fixtures::ToDoBuilder;
using fixtures::ToDoItem;
using fixtures::UtcSeconds;
using viewtest::At;
using viewtest::DateBookViewTest;
using viewtest::kDay;
using viewtest::kMonth;
using viewtest::kYear;

// By default a memo is neither deleted nor private, so a test sets these only where the filter
// matters.
MemoRecord Memo(std::string text, int status = 0, int isPrivate = 0) {
    MemoRecord m;
    m.text = std::move(text);
    m.status = status;
    m.privateValue = isPrivate;
    return m;
}

AddressRecord Person(std::string last, std::string first, std::string company = "") {
    AddressRecord a;
    a.lastName = std::move(last);
    a.firstName = std::move(first);
    a.company = std::move(company);
    return a;
}

// To-dos are listed by priority first; items left at the default of 1 stay in the order they were
// added.
ToDoItem Item(std::string description, int priority = 1, std::string note = "") {
    ToDoItem t;
    t.description = std::move(description);
    t.priority = priority;
    t.note = std::move(note);
    return t;
}

// The four components of one search, loaded from built files; "today" is 2001-03-05.
class Find : public DateBookViewTest {
  protected:
    // Each kind goes through its file builder and its real loader. Records are numbered from 0 in
    // the order given here, and those are the numbers in the expected words.
    void Load(const std::vector<MemoRecord>& memos, const std::vector<AddressRecord>& addresses,
              const std::vector<ToDoItem>& toDos,
              const std::vector<fixtures::DateBookEvent>& events) {
        MemoPadBuilder m;
        for (const MemoRecord& r : memos) m.Memo(r);
        memos_.LoadFromBuffer(m.Build());
        AddressBookBuilder a;
        // Only the first custom field gets a label, which is what a match in that field is
        // reported as.
        a.CustomLabels({"Birthday", "", "", ""});
        for (const AddressRecord& r : addresses) a.Add(r);
        addresses_.LoadFromBuffer(a.Build());
        ToDoBuilder t;
        for (const ToDoItem& r : toDos) t.Add(r);
        toDos_.LoadFromBuffer(t.Build());
        // The name is qualified because this class's own Load hides the one it inherits.
        events_ = DateBookViewTest::Load(events);
    }
    // A new index is built on each call, so a change to `view` takes effect at the next search.
    // Today() comes from the fixture's fixed clock, which decides what counts as upcoming.
    FindIndex Index() const {
        return FindIndex(memos_, addresses_, toDos_, events_, view, Today());
    }
    // The results as "kind index" words, in their order.
    std::vector<std::string> Found(const std::string& text) const {
        std::vector<std::string> out;
        const FindIndex index = Index();
        // The view is used twice: the index takes its sort settings from it, and the filter made
        // from it decides on private and deleted records.
        for (const FindResult& r : index.Find(text, RecordFilterOf(view)))
            out.push_back(std::string(FindKindName(r.kind)) + " " + std::to_string(r.record));
        return out;
    }

    ViewState view;
    TPMemoPad memos_;
    TPAddressBook addresses_;
    TPToDoList toDos_;
    TPDateBook events_;
};

using Words = std::vector<std::string>;

TEST_F(Find, MatchingRules) {
    // A \x escape takes in every hex digit that follows it. These strings can stay in one piece
    // because the next letters, such as 'v' and 'l', are not hex digits.
    AddressRecord avila = Person("\xC1vila", "Jos\xE9");  // Ávila, José in the code page
    avila.phones[0] = "555-0101";
    avila.city = "Springfield";
    avila.custom[0] = "12 May";
    avila.note = "met at the harbour";
    AddressRecord plain = Person("Muller", "Anna");
    // The words are spread so that some searches cross kinds: "roses" is in a memo and a to-do,
    // "harbour" in an address note and an event. "garden" and "frost" are in different records, so
    // asking for both finds nothing.
    Load({Memo("Garden plan\r\nroses and tulips"), Memo("M\xFCller invoice")}, {avila, plain},
         {Item("Water the roses", 1, "before the frost")},
         {At(6, 9, 0, 10, 0, "Harbour tour"), At(7, 9, 0, 10, 0, "Dentist")});
    // A text that is empty or only white space finds nothing, not everything. Accents are ignored
    // on both sides, so "muller" and its accented form give the same two records.
    struct Case {
        const char* text;
        Words found;
    } cases[] = {
        {"garden", {"memo 0"}},
        {"GARDEN", {"memo 0"}},
        {"gArDeN pLaN", {"memo 0"}},
        {"plan garden", {"memo 0"}},      // any order
        {"garden frost", {}},             // every word in one record
        {"roses", {"memo 0", "todo 0"}},  // a memo's text past its title
        {"avila", {"address 0"}},         // the accent matched by its plain letter
        {"\xC1VILA", {"address 0"}},
        {"jose", {"address 0"}},
        {"muller", {"memo 1", "address 1"}},  // ü found by u, and u by ü
        {"m\xFCller", {"memo 1", "address 1"}},
        {"555-0101", {"address 0"}},
        {"springfield", {"address 0"}},
        {"12 may", {"address 0"}},
        {"harbour", {"address 0", "event 0"}},
        {"frost", {"todo 0"}},
        {"tour harbour", {"event 0"}},
        {"", {}},
        {" \t ", {}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        // The trace names the search text in a failure message, as all cases share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Found(c.text), c.found);
    }
}

TEST_F(Find, WhereTheTextWasFound) {
    AddressRecord a = Person("Smith", "John", "Acme");
    a.phones[1] = "555-0199";
    a.address = "1 High Street";
    a.custom[0] = "4 July";
    a.note = "likes tea";
    // "milk" is in both the description and the note of the to-do, so it shows which of them is
    // reported.
    Load({Memo("Recipes\r\nlemon cake")}, {a}, {Item("Buy milk", 1, "oat milk only")}, {[] {
             auto e = At(6, 9, 0, 10, 0, "Lunch");
             e.note = "bring the slides";
             return e;
         }()});
    const FindIndex index = Index();
    struct Case {
        const char* text;
        FindKind kind;
        const char* where;
    } cases[] = {
        {"recipes", FindKind::Memo, ""},  // in the title: nothing more to say
        {"lemon", FindKind::Memo, "text"},
        {"smith", FindKind::Address, ""},
        {"acme", FindKind::Address, "company"},
        {"555-0199", FindKind::Address, "phone"},
        {"high street", FindKind::Address, "address"},
        {"july", FindKind::Address, "Birthday"},  // the custom field's own label
        {"smith tea", FindKind::Address, "note"},
        {"milk", FindKind::ToDo, ""},
        {"oat", FindKind::ToDo, "note"},
        {"slides", FindKind::Event, "note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<FindResult> found = index.Find(c.text, RecordFilterOf(view));
        // Asserted, since the next lines read the first result.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].kind, c.kind);
        // The place is named only when the title doesn't already hold the whole match. "milk" is
        // in the to-do's title, so its note isn't mentioned; for "smith tea" the title covers just
        // "smith", and the note that holds "tea" is named.
        EXPECT_EQ(index.RowText(found[0], c.text).where, c.where);
    }
    const std::vector<FindResult> lunch = index.Find("lunch", RecordFilterOf(view));
    ASSERT_EQ(lunch.size(), 1u);
    EXPECT_EQ(index.RowText(lunch[0], "lunch").title, "Lunch");
    // A one-time event's row carries its own date, 6 March, in the default short format.
    EXPECT_EQ(index.RowText(lunch[0], "lunch").date, "3/6/2001");
}

TEST_F(Find, EachKindInItsPagesOrder) {
    // A weekly series from two weeks ago (next: Thursday 8 March), one that ended last week
    // (last: Tuesday 27 February), and one-time events before and after today.
    auto weekly = At(1, 9, 0, 10, 0, "Choir weekly");
    weekly.repeat = fixtures::Rule(2, 1, 0, 1 << 4);  // Thursdays, no end
    // The series runs until 2031, far beyond the fixed today, so its next Thursday, 8 March, is
    // always there to be found.
    weekly.repeat.end = UtcSeconds(2031, 1, 1);
    auto ended = At(6, 9, 0, 10, 0, "Choir ended");
    // The helper only places events in March, so start and end are moved to Tuesday 6 February.
    // The rule stops on 1 March, which makes 27 February the last occurrence.
    ended.start = UtcSeconds(kYear, 2, 6, 9, 0);
    ended.end = UtcSeconds(kYear, 2, 6, 10, 0);
    ended.repeat = fixtures::Rule(2, 1, UtcSeconds(kYear, 3, 1), 1 << 2);  // Tuesdays
    // The orders are all different from the order of adding. The third person has only a company,
    // and the first has none, so each sort order has to fall back on the other field for one of
    // them.
    Load({Memo("choir b"), Memo("choir a"), Memo("Choir c")},
         {Person("Zeta", "Choir"), Person("Alpha", "Choir", "Zulu Ltd"),
          Person("", "", "Beta choir")},
         {Item("choir 3", 3), Item("choir 1", 1), Item("choir 2", 2)},
         {At(2, 9, 0, 10, 0, "Choir past"), At(9, 9, 0, 10, 0, "Choir later"),
          At(5, 12, 0, 13, 0, "Choir today noon"), At(5, 9, 0, 10, 0, "Choir today"), weekly,
          ended});
    // By last name the addresses run Alpha, Beta choir, Zeta: 1, 2, 0. By company they run Beta
    // choir, Zeta, Zulu Ltd: 2, 0, 1. Sorted memos ignore case, so "Choir c" comes last and not
    // first. To-dos follow their priority, and neither setting affects to-dos or events.
    struct Case {
        const char* name;
        bool alphaMemos;
        int sortOrder;
        Words found;
    } cases[] = {
        {"file order, last name first",
         false,
         0,
         {"memo 0", "memo 1", "memo 2", "address 1", "address 2", "address 0", "todo 1", "todo 2",
          "todo 0", "event 3", "event 2", "event 4", "event 1", "event 0", "event 5"}},
        {"alphabetical memos, company first",
         true,
         1,
         {"memo 1", "memo 0", "memo 2", "address 2", "address 0", "address 1", "todo 1", "todo 2",
          "todo 0", "event 3", "event 2", "event 4", "event 1", "event 0", "event 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings must be changed before Found is called, because it builds its index from
        // them.
        view.AlphaMemos = c.alphaMemos;
        view.SortOrder = c.sortOrder;
        EXPECT_EQ(Found("choir"), c.found);
    }
    // The occurrence each event result opens.
    const FindIndex index = Index();
    // Each event result also carries the day it opens and whether that day is still to come; for a
    // series this is the chosen occurrence, not its start.
    std::vector<std::pair<int, bool>> days;
    for (const FindResult& r : index.Find("choir", RecordFilterOf(view)))
        if (r.kind == FindKind::Event) days.emplace_back(DayNumber(r.day), r.upcoming);
    const int today = DayNumber(Today());
    // Upcoming days come first, nearest first, then past ones, most recent first. From 5 March, +3
    // is the weekly series on the 8th and +4 the event on the 9th; -3 is the event on the 2nd and
    // -6 the ended series on 27 February.
    const std::vector<std::pair<int, bool>> expected = {{today, true},      {today, true},
                                                        {today + 3, true},  {today + 4, true},
                                                        {today - 3, false}, {today - 6, false}};
    EXPECT_EQ(days, expected);
}

TEST_F(Find, PrivateAndDeletedAsThePagesShowThem) {
    AddressRecord privateAddress = Person("Keyholder", "Private");
    privateAddress.isPrivate = 1;
    AddressRecord deletedAddress = Person("Keyholder", "Deleted");
    // Different status values are used across the kinds, 128 here, 4 and 129 below, and each has
    // to count as deleted.
    deletedAddress.status = 128;
    ToDoItem privateItem = Item("keyholder private");
    privateItem.isPrivate = 1;
    ToDoItem deletedItem = Item("keyholder deleted");
    deletedItem.status = 4;
    auto privateEvent = At(6, 9, 0, 10, 0, "keyholder private");
    privateEvent.isPrivate = true;
    auto deletedEvent = At(7, 9, 0, 10, 0, "keyholder deleted");
    deletedEvent.status = 129;
    // In each kind record 0 is plain, 1 is private and 2 is deleted, so the expected words show
    // directly which rule let a record through.
    Load({Memo("keyholder plain"), Memo("keyholder private", 0, 1), Memo("keyholder deleted", 4)},
         {Person("Keyholder", "Plain"), privateAddress, deletedAddress},
         {Item("keyholder plain"), privateItem, deletedItem},
         {At(5, 9, 0, 10, 0, "keyholder plain"), privateEvent, deletedEvent});
    struct Case {
        const char* name;
        bool showPrivate;
        bool showDeleted;
        Words found;
    } cases[] = {
        {"private shown, deleted not (the defaults)",
         true,
         false,
         {"memo 0", "memo 1", "address 0", "address 1", "todo 0", "todo 1", "event 0", "event 1"}},
        {"neither", false, false, {"memo 0", "address 0", "todo 0", "event 0"}},
        {"both",
         true,
         true,
         {"memo 0", "memo 1", "memo 2", "address 2", "address 0", "address 1", "todo 0", "todo 1",
          "todo 2", "event 0", "event 1", "event 2"}},
        {"deleted, not private",
         false,
         true,
         {"memo 0", "memo 2", "address 2", "address 0", "todo 0", "todo 2", "event 0", "event 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two settings are independent, so all four combinations are run. Addresses with one
        // last name sort by first name, which puts Deleted, record 2, ahead of Plain and Private
        // whenever it is shown.
        view.ShowPrivate = c.showPrivate;
        view.ShowDeleted = c.showDeleted;
        EXPECT_EQ(Found("keyholder"), c.found);
    }
}

}  // namespace
}  // namespace lodestar
