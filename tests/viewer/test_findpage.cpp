// The find page on fixture files: Ctrl+F and the menus bring it from every page, typing finds
// records of every kind, Enter and a click open each kind on its own page with its record,
// Escape goes back to the page it came from, and Back returns to the results as they were.

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>

#include "common/Clock.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/FindPage.h"
#include "viewer/ui/MemoPage.h"
#include "viewer/ui/Widgets.h"

using namespace lodestar;
using namespace lodestar::testing;

Q_DECLARE_METATYPE(lodestar::Page)

namespace {

// Memos, addresses, to-dos and events that "harbour" finds, one of each kind in a category or
// a place the list on show leaves out, and one event to come and one of the past.
void WriteData(DataFolder& data) {
    fixtures::MemoPadBuilder memos;
    memos.Category(1, "Walks");
    memos.Memo(1, "Shopping list\r\nmilk");
    memos.Memo(2, "Harbour walk\r\nwith the dog", 1);
    memos.WriteTo(data.MemoPad());
    fixtures::AddressBookBuilder addresses;
    fixtures::AddressRecord master;
    master.lastName = "Harbourmaster";
    master.firstName = "Olu";
    fixtures::AddressRecord smith;
    smith.lastName = "Smith";
    smith.firstName = "Ann";
    smith.note = "lives by the harbour";
    addresses.Add(master).Add(smith).WriteTo(data.Address());
    fixtures::ToDoBuilder toDos;
    fixtures::ToDoItem milk;
    milk.description = "Buy milk";
    fixtures::ToDoItem fence;
    fence.description = "Paint the harbour fence";
    fence.completed = 1;  // the list shows no completed items
    toDos.Add(milk).Add(fence).WriteTo(data.ToDo());
    fixtures::DateBookBuilder events;
    fixtures::DateBookEvent cruise;
    cruise.start = fixtures::UtcSeconds(2026, 3, 20, 10, 0);
    cruise.end = fixtures::UtcSeconds(2026, 3, 20, 11, 0);
    cruise.description = "Harbour cruise";
    fixtures::DateBookEvent lunch = cruise;
    lunch.start = fixtures::UtcSeconds(2026, 3, 1, 12, 0);
    lunch.end = fixtures::UtcSeconds(2026, 3, 1, 13, 0);
    lunch.description = "Harbour lunch";
    events.Event(cruise).Event(lunch).WriteTo(data.DateBook());
}

// "harbour" in records of every kind whose order on their pages depends on the settings: memo
// titles out of alphabetical order, addresses whose companies sort otherwise than their names,
// to-dos of mixed priorities (one completed, one private), past, coming and repeating events.
void WriteOrderedData(DataFolder& data, int extra) {
    fixtures::MemoPadBuilder memos;
    int id = 1;
    for (const char* title : {"harbour zeta", "Harbour alpha", "harbour beta", "Delta harbour"})
        memos.Memo(id++, std::string(title) + "\r\nnotes");
    for (int i = 0; i < extra; ++i) memos.Memo(id++, "harbour extra " + std::to_string(i));
    memos.WriteTo(data.MemoPad());
    fixtures::AddressBookBuilder addresses;
    id = 1;
    for (auto [last, company] : {std::pair{"Baker", "Zed harbour"},
                                 {"Adams", "Young harbour"},
                                 {"Miller", "Ace harbour"}}) {
        fixtures::AddressRecord r;
        r.id = id++;
        r.lastName = last;
        r.company = company;
        addresses.Add(r);
    }
    addresses.WriteTo(data.Address());
    fixtures::ToDoBuilder toDos;
    for (int i = 0; i < 4; ++i) {
        fixtures::ToDoItem t;
        t.id = 100 + i;
        t.description = "harbour job " + std::to_string(i);
        t.priority = 3 - i % 3;
        t.completed = i == 1;
        t.isPrivate = i == 2;
        toDos.Add(t);
    }
    toDos.WriteTo(data.ToDo());
    fixtures::DateBookBuilder events;
    id = 200;
    for (int day : {-20, 6, -3, 2}) {
        fixtures::DateBookEvent e;
        e.id = id++;
        e.start = fixtures::UtcSeconds(2026, 3, 14, 9) + day * 86400;
        e.end = e.start + 1800;
        e.description = "harbour event " + std::to_string(day);
        if (day == -20) e.repeat = fixtures::Rule(2, 1, e.start + 86400 * 70, 1 << 3);
        events.Event(e);
    }
    events.WriteTo(data.DateBook());
}

}  // namespace

class TestFindPage : public QObject {
    Q_OBJECT

    struct Session {
        DataFolder data;
        std::unique_ptr<TfMemViewer> viewer;
        QLineEdit* box = nullptr;
        QListView* list = nullptr;
    };
    // The window on the fixture files, shown and active, the memo list on "Unfiled".
    std::unique_ptr<Session> Start() {
        auto s = std::make_unique<Session>();
        WriteData(s->data);
        s->viewer = StartOnPage(s->data, {{{"MEMOPAD", "Category"}, "0"}}, "MemoPad", true);
        if (!s->viewer) return nullptr;
        s->viewer->activateWindow();
        if (!QTest::qWaitForWindowActive(s->viewer.get())) return nullptr;
        s->box = FramePart<QLineEdit>(&*s->viewer, "FindBox");
        s->list = FramePart<QListView>(&*s->viewer, "FindResults");
        return s;
    }
    static void CtrlF(TfMemViewer& v) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &v, Qt::Key_F, Qt::ControlModifier);
    }

  private slots:
    void initTestCase() { SetFixedSeams(); }

    void ctrlFFromEveryPageAndEscapeBack_data();
    void ctrlFFromEveryPageAndEscapeBack();
    void menusOpenIt_data();
    void menusOpenIt();
    void typingFindsEveryKind();
    void resultOpensItsRecord_data();
    void resultOpensItsRecord();
    void reloadSearchesAgain();
    void indexMadeWhereTheFilesAreReadFindsWhatOneMadeHereFinds_data();
    void indexMadeWhereTheFilesAreReadFindsWhatOneMadeHereFinds();
};

void TestFindPage::ctrlFFromEveryPageAndEscapeBack_data() {
    QTest::addColumn<Page>("page");
    for (const PageRow& row : PageTable())
        if (row.page != Page::Find) QTest::newRow(row.objectName) << row.page;
}

void TestFindPage::ctrlFFromEveryPageAndEscapeBack() {
    QFETCH(Page, page);
    auto s = Start();
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    v.ShowPage(page);
    v.PageWidget(page)->setFocus();
    CtrlF(v);
    QCOMPARE(v.CurrentPage(), Page::Find);
    QCOMPARE(QApplication::focusWidget(), s->box);
    QTest::keyClick(s->box, Qt::Key_Escape);
    QCOMPARE(v.CurrentPage(), page);
}

void TestFindPage::menusOpenIt_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::newRow("page menu") << "ABPopup"
                               << "Find1";
    QTest::newRow("tray menu") << "PopupMenu1"
                               << "Find2";
}

void TestFindPage::menusOpenIt() {
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    auto s = Start();
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    v.ShowPage(Page::ToDo);
    QAction* find = MenuEntry(&v, qPrintable(menu), qPrintable(entry));
    QCOMPARE(find->text(), QString("Find..."));
    find->trigger();
    QCOMPARE(v.CurrentPage(), Page::Find);
    QTest::keyClick(s->box, Qt::Key_Escape);
    QCOMPARE(v.CurrentPage(), Page::ToDo);
}

void TestFindPage::typingFindsEveryKind() {
    auto s = Start();
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    CtrlF(v);
    const FindPage& page = v.PageOf<FindPage>();
    QTest::keyClicks(s->box, "HARB");
    // Each kind in its order, the event to come before the past one; the first selected.
    std::vector<std::pair<FindKind, int>> found;
    for (const FindResult& r : page.Results()) found.emplace_back(r.kind, r.record);
    const std::vector<std::pair<FindKind, int>> expected = {
        {FindKind::Memo, 1}, {FindKind::Address, 0}, {FindKind::Address, 1},
        {FindKind::ToDo, 1}, {FindKind::Event, 0},   {FindKind::Event, 1}};
    QCOMPARE(found, expected);
    QCOMPARE(s->list->model()->rowCount(), 6);
    QCOMPARE(s->list->currentIndex().row(), 0);
    QCOMPARE(page.RowText(2).where, std::string("note"));
    // Down in the box moves the list's selection; a second word narrows the results.
    QTest::keyClick(s->box, Qt::Key_Down);
    QCOMPARE(s->list->currentIndex().row(), 1);
    QTest::keyClicks(s->box, " lunch");
    QCOMPARE(s->list->model()->rowCount(), 1);
    QCOMPARE(page.Results().front().record, 1);
    s->box->clear();
    QCOMPARE(s->list->model()->rowCount(), 0);
}

void TestFindPage::resultOpensItsRecord_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("click");
    QTest::addColumn<Page>("page");
    struct Row {
        const char* name;
        int row;
        Page page;
    } rows[] = {{"memo in another category", 0, Page::MemoPad},
                {"address", 1, Page::AddBook},
                {"address found in its note", 2, Page::AddBook},
                {"completed to-do", 3, Page::TDDetail},
                {"event to come", 4, Page::DayView},
                {"event of the past", 5, Page::DayView}};
    for (const Row& r : rows) {
        QTest::newRow(qPrintable(QString(r.name) + ", Enter")) << r.row << false << r.page;
        QTest::newRow(qPrintable(QString(r.name) + ", click")) << r.row << true << r.page;
    }
}

void TestFindPage::resultOpensItsRecord() {
    QFETCH(int, row);
    QFETCH(bool, click);
    QFETCH(Page, page);
    auto s = Start();
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    v.ShowPage(Page::MonthView);
    CtrlF(v);
    QTest::keyClicks(s->box, "harbour");
    const FindResult result = v.PageOf<FindPage>().Results().at(static_cast<size_t>(row));
    if (click) {
        const QRect at = s->list->visualRect(s->list->model()->index(row, 0));
        QTest::mouseClick(s->list->viewport(), Qt::LeftButton, {}, at.center());
    } else {
        for (int k = 0; k < row; ++k) QTest::keyClick(s->box, Qt::Key_Down);
        QTest::keyClick(s->box, Qt::Key_Return);
    }
    QCOMPARE(v.CurrentPage(), page);
    Workspace& work = v.Work();
    switch (result.kind) {
        case FindKind::Memo:
            QVERIFY(FramePart<QTextEdit>(&v, "Memo1")->toPlainText().startsWith("Harbour walk"));
            QCOMPARE(work.MemoPad().MemoIndex(), 1);
            // Its place in the list, which now shows "All".
            QCOMPARE(v.PageOf<MemoPage>().titleButton->text(), QString("Memo 2 of 2"));
            break;
        case FindKind::Address:
            QCOMPARE(work.AddressBook().EntryIndex(), result.record);
            QVERIFY(v.PageOf<AddressPage>().ABMemo->toPlainText().contains(
                result.record == 0 ? "Harbourmaster" : "Smith"));
            break;
        case FindKind::ToDo:
            QCOMPARE(work.ToDoList().EntryIndex(), 1);
            break;
        case FindKind::Event: {
            const DateTime day = row == 4 ? EncodeDate(2026, 3, 20) : EncodeDate(2026, 3, 1);
            QCOMPARE(work.ShownDate(), day);
            QVERIFY(work.SelectedEvent());
            QCOMPARE(*work.SelectedEvent(), (EventOccurrence{result.record, day}));
            break;
        }
    }
    // Back (Ctrl+F): the results as they were, the opened row still selected.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(v.CurrentPage(), Page::Find);
    QCOMPARE(s->box->text(), QString("harbour"));
    QCOMPARE(s->list->currentIndex().row(), row);
    // Escape still goes back to where the find page was opened from.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(v.CurrentPage(), Page::MonthView);
}

void TestFindPage::reloadSearchesAgain() {
    auto s = Start();
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    CtrlF(v);
    QTest::keyClicks(s->box, "harbour");
    QCOMPARE(v.PageOf<FindPage>().Results().size(), size_t{6});
    // The memo pad rewritten with one memo more that the text finds, then read again: the
    // results follow at once, with the text as it was.
    fixtures::MemoPadBuilder memos;
    memos.Category(1, "Walks");
    memos.Memo(1, "Harbour lights");
    memos.Memo(2, "Harbour walk\r\nwith the dog", 1);
    memos.WriteTo(s->data.MemoPad());
    MenuEntry(&v, "PopupMenu1", "Reload1")->trigger();
    v.FinishLoading();
    QCOMPARE(v.CurrentPage(), Page::Find);
    QCOMPARE(s->box->text(), QString("harbour"));
    const std::vector<FindResult>& found = v.PageOf<FindPage>().Results();
    QCOMPARE(found.size(), size_t{7});
    QCOMPARE(v.PageOf<FindPage>().RowText(0).title, std::string("Harbour lights"));
}

void TestFindPage::indexMadeWhereTheFilesAreReadFindsWhatOneMadeHereFinds_data() {
    QTest::addColumn<int>("how");       // 0: Reload with the page on show; 1: the page not on show,
                                        // then typed in; 2: the settings changed while the files
                                        // are read; 3: read at once, as the preferences load; 4:
                                        // typed in, another page on show, then the page again;
                                        // 5: as 1, the page never searched before
    QTest::addColumn<int>("prepared");  // the loads taken with an index made where they read
    QTest::newRow("page on show") << 0 << 1;
    QTest::newRow("first keystroke after the reload") << 1 << 1;
    QTest::newRow("orders changed meanwhile") << 2 << 0;
    QTest::newRow("every file read at once") << 3 << 1;
    QTest::newRow("page shown again after the reload") << 4 << 1;
    QTest::newRow("never searched before the reload") << 5 << 0;
}

void TestFindPage::indexMadeWhereTheFilesAreReadFindsWhatOneMadeHereFinds() {
    QFETCH(int, how);
    QFETCH(int, prepared);
    DataFolder data;
    WriteOrderedData(data, 0);
    auto viewer = StartOnPage(data,
                              {{{"MEMOPAD", "AlphaMemos"}, "1"},
                               {{"TODOLIST", "SortBy"}, "1"},
                               {{"ToDoList", "ShowCompleted"}, "1"}},
                              "MemoPad", true);
    QVERIFY(viewer);
    TfMemViewer& v = *viewer;
    FindPage& page = v.PageOf<FindPage>();
    // Searched once (but in the last row): from then on a load makes the index where it reads.
    const bool searched = how != 5;
    if (how == 5) how = 1;
    v.OpenPage(Page::Find);
    if (searched) {
        page.findBox->setText("harbour");
        QCOMPARE(page.Results().size(), size_t{15});
    }
    if (how == 1) {
        page.findBox->clear();
        v.ShowPage(Page::MemoPad);
    }
    if (how == 4) v.ShowPage(Page::MemoPad);
    WriteOrderedData(data, 2);
    const int before = page.PreparedIndexes();
    if (how == 3) {
        v.LoadAllFiles();
    } else {
        QSignalSpy taken(&v, &TfMemViewer::reloadTaken);
        MenuEntry(&v, "ABPopup", "Reload2")->trigger();
        QVERIFY(v.ReadingInBackground());
        if (how == 2) {
            v.ChangeSettings([](Settings& s) {
                s.SortOrder = 1;
                s.AlphaMemos = false;
            });
        }
        QVERIFY(taken.wait(10000));
    }
    QVERIFY(Messages().empty());
    QCOMPARE(page.PreparedIndexes() - before, prepared);
    if (how == 1) {
        QCOMPARE(page.HasIndex(), searched);
        v.OpenPage(Page::Find);
        QTest::keyClicks(page.findBox, "harbour");
    } else if (how == 4) {
        v.OpenPage(Page::Find);
    }
    QCOMPARE(v.CurrentPage(), Page::Find);
    // The index of the data as taken, made here for the view state as it is now.
    const Workspace& work = v.Work();
    const FindIndex here(work.MemoPad(), work.AddressBook(), work.ToDoList(), work.DateBook(),
                         work.View(), Today());
    const std::vector<FindResult> expected = here.Find("harbour", RecordFilterOf(work.View()));
    QCOMPARE(expected.size(), size_t{17});
    QCOMPARE(page.Results(), expected);
    for (size_t r = 0; r < expected.size(); ++r) {
        const FindRowText shown = page.RowText(static_cast<int>(r));
        const FindRowText made = here.RowText(expected[r], "harbour");
        QCOMPARE(shown.title, made.title);
        QCOMPARE(shown.date, made.date);
        QCOMPARE(shown.where, made.where);
    }
}

QTEST_MAIN(TestFindPage)
#include "test_findpage.moc"
