// The loads that go on while the window answers: the pages not on show are built right after
// the first paint, and a reload is read on a thread of its own and taken on the window's thread.
// These tests let the window's own events do that work (no FinishLoading), waiting only for the
// window's word that it is done.

#include <QComboBox>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>
#include <thread>

#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/LiveFiles.h"
#include "viewer/ui/MemoPage.h"
#include "viewer/ui/ToDoPages.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

// What a page shows: its list's rows and its category box's entries and choice.
struct Shown {
    QStringList rows;
    QStringList categories;
    int category = -1;
    bool operator==(const Shown&) const = default;
};

struct PageLists {
    const char* activePage;
    Page page;
    const char* list;
    const char* categoryBox;  // null: the page has none
};

const PageLists kPages[] = {{"MemoPad", Page::MemoPad, "ListBox1", "CatCombo"},
                            {"AddressBook", Page::AddBook, "ABListBox", "ABCatCombo"},
                            {"ToDoList", Page::ToDo, "TDListBox", "TDCatCombo"},
                            {"DayView", Page::DayView, "lbDayView", nullptr}};

Shown ShownOn(const TfMemViewer& viewer, const PageLists& p) {
    Shown s;
    QWidget* sheet = viewer.PageWidget(p.page);
    s.rows = RowTexts(FramePart<RowList>(sheet, p.list));
    if (p.categoryBox) {
        auto* box = FramePart<QComboBox>(sheet, p.categoryBox);
        for (int i = 0; i < box->count(); ++i) s.categories << box->itemText(i);
        s.category = box->currentIndex();
    }
    return s;
}

// A memo pad whose titles' alphabetical order is not their file order, in two categories.
void WriteMixedMemos(const DataFolder& data) {
    fixtures::MemoPadBuilder memos;
    memos.Category(1, "Business").Category(2, "Personal");
    const char* titles[] = {"zeta 1",  "Alpha 2",   "beta 3", "Delta 1",
                            "gamma 2", "epsilon 3", "alpha 1"};
    int id = 10;
    for (const char* title : titles) memos.Memo(id, std::string(title) + "\r\ntext", id % 2), ++id;
    memos.WriteTo(data.MemoPad());
}

ViewerPage& PageClass(const TfMemViewer& viewer, int which) {
    if (which == 0) return viewer.PageOf<MemoPage>();
    if (which == 1) return viewer.PageOf<AddressPage>();
    return viewer.PageOf<ToDoPages>();
}

// The window as the program starts it: made, its start-up run, nothing more.
std::unique_ptr<TfMemViewer> Started(DataFolder& data, const std::string& activePage) {
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, activePage},
                        {{"MEMOPAD", "Category"}, "1"},
                        {{"ADDRESSBOOK", "Category"}, "2"},
                        {{"TODOLIST", "Category"}, "1"}});
    auto viewer =
        std::make_unique<TfMemViewer>(QStringList{QString::fromStdString(data.Settings())}, false);
    if (!viewer->FormCreate()) return nullptr;
    return viewer;
}

}  // namespace

class TestBackgroundLoads : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }

    void pagesBuiltAfterTheFirstPaintShowWhatABuildBeforeItShows_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("startOn");
        QTest::newRow("memo page, start on the month") << 0 << "MonthView";
        QTest::newRow("address page, start on the memos") << 1 << "MemoPad";
        QTest::newRow("to-do page, start on the addresses") << 2 << "AddressBook";
        QTest::newRow("day page, start on the to-dos") << 3 << "ToDoList";
    }
    void pagesBuiltAfterTheFirstPaintShowWhatABuildBeforeItShows() {
        QFETCH(int, which);
        QFETCH(QString, startOn);
        const PageLists& p = kPages[which];
        DataFolder data;
        WriteFilesInCategories(data);
        // On show at the start: built before the first paint.
        Shown before;
        {
            auto viewer = Started(data, p.activePage);
            QVERIFY(viewer);
            QCOMPARE(viewer->CurrentPage(), p.page);
            before = ShownOn(*viewer, p);
            QVERIFY(!before.rows.isEmpty());
        }
        // Not on show: nothing built until the window has painted, then the same.
        auto viewer = Started(data, startOn.toStdString());
        QVERIFY(viewer);
        QVERIFY(viewer->CurrentPage() != p.page);
        QVERIFY(ShownOn(*viewer, p).rows.isEmpty());
        QSignalSpy built(viewer.get(), &TfMemViewer::pagesBuilt);
        viewer->show();
        QVERIFY(built.wait(10000));
        QCOMPARE(ShownOn(*viewer, p), before);
    }

    void pageBroughtForwardBeforeItsBuildIsBuiltFirst() {
        DataFolder data;
        WriteFilesInCategories(data);
        auto viewer = Started(data, "MemoPad");
        QVERIFY(viewer);
        QVERIFY(ShownOn(*viewer, kPages[2]).rows.isEmpty());
        // The to-do button before the window painted: the page comes with its rows.
        FramePart<QToolButton>(viewer.get(), "SpeedButton3")->click();
        QCOMPARE(viewer->CurrentPage(), Page::ToDo);
        QCOMPARE(ShownOn(*viewer, kPages[2]).rows.size(), 2);  // the "Errands" to-dos
    }

    void reloadTakenKeepsPageCategoriesSelectionAndOpenRecord_data() {
        QTest::addColumn<bool>("live");
        QTest::newRow("live reload") << true;
        QTest::newRow("page menu's Reload") << false;
    }
    void reloadTakenKeepsPageCategoriesSelectionAndOpenRecord() {
        QFETCH(bool, live);
        DataFolder data;
        WriteFilesInCategories(data);
        // The address and to-do lists on "All".
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"},
                            {{"ADDRESSBOOK", "Category"}, "2"},
                            {{"TODOLIST", "Category"}, "2"}});
        auto viewer = StartViewer(data.Settings());
        viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        // The memo list on "Unfiled", one memo open; an address selected by its look-up and a
        // to-do row selected, on pages not on show.
        MemoPage& memos = viewer->PageOf<MemoPage>();
        memos.CatCombo->setCurrentIndex(0);
        emit memos.CatCombo->activated(0);
        QCOMPARE(memos.memoList->count(), 2);
        QTest::mouseClick(memos.memoList->viewport(), Qt::LeftButton, {},
                          memos.memoList->RowRect(1).center());
        QVERIFY(memos.MemoPanel->isVisible());
        const QString memoText = memos.memoText->toPlainText();
        AddressPage& addresses = viewer->PageOf<AddressPage>();
        QTest::keyClicks(addresses.ABLookUp, "mi");
        const int address = addresses.ABListBox->currentRow();
        QVERIFY(addresses.ABListBox->itemText(address).startsWith("Miller"));
        RowList* toDoList = viewer->PageOf<ToDoPages>().TDListBox;
        toDoList->setCurrentRow(3);
        const QString toDo = toDoList->itemText(3);

        WriteFilesInCategories(data, /*extra=*/true);
        QSignalSpy taken(viewer.get(), &TfMemViewer::reloadTaken);
        QSignalSpy built(viewer.get(), &TfMemViewer::pagesBuilt);
        if (live)
            viewer->LiveWatch().Settle();
        else
            MenuEntry(viewer.get(), "ABPopup", "Reload2")->trigger();
        // Read on its own thread: nothing is taken before the window's loop says so.
        QVERIFY(viewer->ReadingInBackground());
        QCOMPARE(viewer->Work().ToDoList().RecordCount(), 5);
        QVERIFY(taken.wait(10000));
        QCOMPARE(viewer->Work().ToDoList().RecordCount(), 6);
        if (built.isEmpty()) QVERIFY(built.wait(10000));
        QVERIFY(Messages().empty());

        QCOMPARE(viewer->CurrentPage(), Page::MemoPad);
        QVERIFY(memos.MemoPanel->isVisible());
        QCOMPARE(memos.memoText->toPlainText(), memoText);
        QCOMPARE(memos.CatCombo->currentIndex(), 0);
        QCOMPARE(memos.memoList->count(), 3);  // behind it, the new list of "Unfiled"
        QCOMPARE(addresses.ABListBox->count(), 5);
        QCOMPARE(toDoList->count(), 6);
        if (live) {
            // The rows selected before, on pages built after the reload was taken.
            QVERIFY(addresses.ABListBox->itemText(addresses.ABListBox->currentRow())
                        .startsWith("Miller"));
            QCOMPARE(toDoList->itemText(toDoList->currentRow()), toDo);
        }
    }

    void rowsMadeWhereTheFilesAreReadAreTheRowsABuildHereMakes_data() {
        QTest::addColumn<int>("which");     // of kPages
        QTest::addColumn<int>("change");    // while the files are read: 0 none, 1 the page's
                                            // category, 2 the filter; 3: read at once, as the
                                            // preferences load, not in the background
        QTest::addColumn<int>("prepared");  // the page builds that took the rows made there
        QTest::newRow("memo page, alphabetical") << 0 << 0 << 3;
        QTest::newRow("address page, company first") << 1 << 0 << 3;
        QTest::newRow("to-do page, by category, completed shown") << 2 << 0 << 3;
        QTest::newRow("memo page, its category changed meanwhile") << 0 << 1 << 2;
        QTest::newRow("address page, its category changed meanwhile") << 1 << 1 << 2;
        QTest::newRow("to-do page, its category changed meanwhile") << 2 << 1 << 2;
        QTest::newRow("memo page, the filter changed meanwhile") << 0 << 2 << 0;
        QTest::newRow("to-do page, the filter changed meanwhile") << 2 << 2 << 0;
        QTest::newRow("memo page, every page loaded at once") << 0 << 3 << 3;
        QTest::newRow("to-do page, every page loaded at once") << 2 << 3 << 3;
    }
    void rowsMadeWhereTheFilesAreReadAreTheRowsABuildHereMakes() {
        QFETCH(int, which);
        QFETCH(int, change);
        QFETCH(int, prepared);
        const PageLists& p = kPages[which];
        DataFolder data;
        WriteFilesInCategories(data);
        WriteMixedMemos(data);
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, p.activePage},
                            {{"SETTINGS", "FindString"}, "1"},
                            {{"MEMOPAD", "AlphaMemos"}, "1"},
                            {{"ADDRESSBOOK", "SortOrder"}, "1"},
                            {{"TODOLIST", "SortBy"}, "2"},
                            {{"ToDoList", "ShowCompleted"}, "1"}});
        auto viewer = StartViewer(data.Settings());
        viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        WriteFilesInCategories(data, /*extra=*/true);
        WriteMixedMemos(data);
        const int before = viewer->PreparedBuilds();
        QSignalSpy built(viewer.get(), &TfMemViewer::pagesBuilt);
        if (change == 3) {
            viewer->LoadAllFiles();
        } else {
            MenuEntry(viewer.get(), "ABPopup", "Reload2")->trigger();
            // Before the window takes what was read: "All" in the page's category box, or only
            // the records that match the find text.
            QVERIFY(viewer->ReadingInBackground());
        }
        if (change == 1) {
            auto* box = FramePart<QComboBox>(viewer->PageWidget(p.page), p.categoryBox);
            box->setCurrentIndex(box->count() - 1);
            emit box->activated(box->count() - 1);
        } else if (change == 2) {
            viewer->SetFilterMode(FilterMode::Filter);
        }
        if (change != 3) QVERIFY(built.wait(10000));
        QVERIFY(Messages().empty());
        const Shown shown = ShownOn(*viewer, p);
        QVERIFY(shown.rows.size() > 1);
        // The page built again here, on the same data and for the same category.
        PageClass(*viewer, which).Reload();
        QCOMPARE(shown, ShownOn(*viewer, p));
        // The rows were made where the files were read, unless made for what changed since.
        QCOMPARE(viewer->PreparedBuilds() - before, prepared);
    }

    void fileRewrittenWhileAReloadReadsItIsReadAgain() {
        DataFolder data;
        WriteFilesInCategories(data);
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
        auto viewer = StartViewer(data.Settings());
        QSignalSpy taken(viewer.get(), &TfMemViewer::reloadTaken);
        MenuEntry(viewer.get(), "ABPopup", "Reload2")->trigger();
        // Read, not yet taken: the memo pad is rewritten before the window takes the old one.
        const QFuture<void> read = viewer->findChild<QFutureWatcher<void>*>()->future();
        while (!read.isFinished()) std::this_thread::yield();
        WriteFilesInCategories(data, /*extra=*/true);
        QVERIFY(taken.wait(10000));
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(6));
        // The watcher knows the files as they were read, so it sees the rewrite.
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(7));
    }

    void failedBackgroundReloadKeepsEverythingAndSaysItOnce() {
        DataFolder data;
        WriteFilesInCategories(data);
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "ToDoList"}});
        auto viewer = StartViewer(data.Settings());
        viewer->show();
        const Shown toDos = ShownOn(*viewer, kPages[2]);
        // The memo pad rewritten and the date book turned into a folder: nothing is taken.
        WriteFilesInCategories(data, /*extra=*/true);
        QVERIFY(QFile::remove(QString::fromStdString(data.DateBook())));
        QVERIFY(QDir().mkpath(QString::fromStdString(data.DateBook())));
        QSignalSpy taken(viewer.get(), &TfMemViewer::reloadTaken);
        for (int i = 0; i < 2; ++i) {
            viewer->LiveWatch().Settle();
            if (viewer->ReadingInBackground()) QVERIFY(taken.wait(10000));
        }
        QCOMPARE(Messages().size(), size_t(1));
        QVERIFY(Messages().front().contains("Is a directory"));
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(6));
        QCOMPARE(ShownOn(*viewer, kPages[2]), toDos);
    }
};

QTEST_MAIN(TestBackgroundLoads)
#include "test_background_loads.moc"
