// The files read before the window is made: only when the start loads them at once (never
// before the password gate), and the window shows, says and keeps what its own read would.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <future>

#include "common/FileImage.h"
#include "settings/Password.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/model/MemoList.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/DayPage.h"
#include "viewer/ui/FindPage.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/ToDoPages.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

// Tests a start whose data files are read before the window exists. BeginStartupRead gives the
// paths, a future for the files and, on some starts, a second future for the rest. SetStartupRead
// must hand these to the viewer before FormCreate, and FinishLoading completes whatever is still
// being read. Most tests run such a start and compare its rows and messages with those of a viewer
// that read the same files itself. The message log is shared by all starts in the process, so it
// is cleared before a start whose messages count.
fixtures::MemoPadBuilder Memos(int count) {
    fixtures::MemoPadBuilder memos;
    for (int i = 0; i < count; ++i) memos.Memo(10 + i, "Memo " + std::to_string(i) + "\r\ntext");
    return memos;
}

QStringList Arguments(const DataFolder& data) {
    return {QString::fromStdString(data.Settings())};
}

// What a start shows and says: the memo list and the error box's messages.
struct Outcome {
    QStringList memos;
    std::vector<QString> messages;
    // Compares element by element, so the order of rows and messages counts as well as their
    // content.
    bool operator==(const Outcome&) const = default;
};

// Runs one whole start and returns what it showed and said. Both kinds of start go through the
// same calls and differ only in whether an early read is handed over, so any difference between
// two outcomes comes from that read.
Outcome StartedWith(const DataFolder& data, bool earlyRead) {
    Messages().clear();
    std::optional<StartupRead> read;
    if (earlyRead) read = TfMemViewer::BeginStartupRead(Arguments(data));
    TfMemViewer viewer(Arguments(data), false);
    if (read) viewer.SetStartupRead(std::move(*read));
    // A start that fails gives an empty outcome, and two of those compare equal. The callers
    // therefore also check a number of memos or messages.
    if (!viewer.FormCreate()) return {};
    // Rows and messages are collected only after this, since part of the files may still be on the
    // way when FormCreate returns.
    viewer.FinishLoading();
    return {RowTexts(viewer.PageOf<MemoPage>().memoList), Messages()};
}

// A start on the memo page whose early read holds back the files that page does not need
// until Release(), as a long date book's read does: the window is started and shown on the
// memo pad and the drawings alone.
struct HeldStart {
    std::optional<StartupRead> read;
    // The future of the read that is really running; the viewer never sees it.
    std::future<LoadedFiles> real;
    // Its future stands in for the real one in the viewer, so the test decides when the files
    // arrive.
    std::promise<LoadedFiles> held;
    // Declared after the promise and so destroyed before it. It stays null when no early read was
    // begun, when that read had no second part or when FormCreate failed, so each test checks it
    // first.
    std::unique_ptr<TfMemViewer> viewer;
    bool released = false;

    // Swaps the second future before the viewer gets the read. The paths and the first future pass
    // through unchanged, so the viewer can't tell this start from one whose other files are slow
    // to read.
    explicit HeldStart(const DataFolder& data) {
        read = TfMemViewer::BeginStartupRead(Arguments(data));
        if (!read || !read->rest) return;
        real = std::move(*read->rest);
        read->rest = held.get_future();
        viewer = std::make_unique<TfMemViewer>(Arguments(data), false);
        viewer->SetStartupRead(std::move(*read));
        if (!viewer->FormCreate()) viewer.reset();
    }
    // The window waits for those files when it goes: they must come.
    ~HeldStart() {
        if (!released && viewer) Release();
    }
    // What the read of those files gave, handed on to the window.
    void Release() {
        // Keeps the destructor from releasing a second time: a promise takes one result, and
        // setting another throws.
        released = true;
        try {
            // Blocks until the real read is done, so after Release() the viewer's future is ready
            // and whoever waits on it goes on at once.
            held.set_value(real.get());
        } catch (...) {
            // An exception from the read is passed on through the promise, so the viewer meets it
            // just as it would with the real future.
            held.set_exception(std::current_exception());
        }
    }
};

// Three small files beside the memo pad with a record each, on the memo page.
void WriteOneOfEach(DataFolder& data, const Keys& keys = {}) {
    data.WriteFiles(Memos(4));
    fixtures::AddressRecord card;
    card.lastName = "Ames";
    fixtures::AddressBookBuilder().Add(card).WriteTo(data.Address());
    fixtures::ToDoItem item;
    item.description = "Call back";
    fixtures::ToDoBuilder().Add(item).WriteTo(data.ToDo());
    fixtures::DateBookEvent event;
    event.start = fixtures::UtcSeconds(2026, 3, 14, 9, 0);
    event.end = fixtures::UtcSeconds(2026, 3, 14, 10, 0);
    event.description = "Dentist";
    fixtures::DateBookBuilder().Event(event).WriteTo(data.DateBook());
    Keys all = keys;
    // Set after the caller's keys are copied, so the start is on the memo pad whatever the caller
    // passes. HeldStart relies on that page needing only part of the files.
    all[{"SETTINGS", "ActivePage"}] = "MemoPad";
    data.WriteSettings(all);
}

}  // namespace

class TestStartupRead : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this before each data row as well, so every row begins from the same seams.
    void init() { SetFixedSeams(); }

    void readBegunOnlyWhenTheStartLoadsAtOnce_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("begun");
        QTest::newRow("four files, no password") << "plain" << true;
        QTest::newRow("a password stored") << "password" << false;
        QTest::newRow("a run on a folder") << "folder" << false;
        QTest::newRow("a file missing (first run)") << "missing" << false;
        QTest::newRow("settings file unreadable") << "unreadable" << false;
    }
    // Each row changes one thing about a plain set of files and asks only whether a read was
    // begun. The row where it was begun goes on to compare the paths and to count the memos read.
    void readBegunOnlyWhenTheStartLoadsAtOnce() {
        QFETCH(QString, state);
        QFETCH(bool, begun);
        DataFolder data;
        data.WriteFiles(Memos(3));
        Keys keys;
        if (state == "password") keys[{"SETTINGS", "Password"}] = MakeStoredPassword("Secret7");
        data.WriteSettings(keys);
        QStringList arguments = Arguments(data);
        if (state == "folder") arguments << "--folder" << QString::fromStdString(data.Path("."));
        if (state == "missing") QVERIFY(QFile::remove(QString::fromStdString(data.ToDo())));
        if (state == "unreadable") {
            QVERIFY(QFile::remove(QString::fromStdString(data.Settings())));
            // A folder under the settings file's name can't be read as a file, whatever the user's
            // rights.
            QVERIFY(QDir().mkpath(QString::fromStdString(data.Settings())));
        }
        std::optional<StartupRead> read = TfMemViewer::BeginStartupRead(arguments);
        QCOMPARE(read.has_value(), begun);
        if (!read) return;
        // The paths the window's own load opens, in its order.
        TfMemViewer viewer(arguments, false);
        // This viewer is given no early read, so the paths compared next come from its own load.
        QVERIFY(viewer.FormCreate());
        QCOMPARE(read->paths, viewer.Work().DataFilePaths());
        QCOMPARE(read->files.get().memoPad.Memos().size(), size_t(3));
    }

    void windowShowsAndSaysWhatItsOwnReadWould_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("files that read") << "plain";
        QTest::newRow("date book unreadable") << "datebook folder";
        QTest::newRow("memo pad cut short") << "memo pad cut";
        QTest::newRow("drawing database unreadable") << "drawings bad";
    }
    // Starts twice on the same files, first with the window's own read as the reference and then
    // with the early read, and expects equal outcomes.
    void windowShowsAndSaysWhatItsOwnReadWould() {
        QFETCH(QString, state);
        DataFolder data;
        data.WriteFiles(Memos(4));
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
        if (state == "datebook folder") {
            QVERIFY(QFile::remove(QString::fromStdString(data.DateBook())));
            QVERIFY(QDir().mkpath(QString::fromStdString(data.DateBook())));
        } else if (state == "memo pad cut") {
            // Rewrites the file without its last nine bytes; everything before them is unchanged.
            const std::string whole = ReadWholeFile(data.MemoPad());
            fixtures::WriteFile(data.MemoPad(), whole.substr(0, whole.size() - 9));
        } else if (state == "drawings bad") {
            QDir().mkpath(QString::fromStdString(data.Path("Backup")));
            fixtures::WriteFile(data.Drawings(), "not a database");
        }
        const Outcome own = StartedWith(data, false);
        QCOMPARE(StartedWith(data, true), own);
        // These counts pin the reference itself: four memos on good files, and exactly one message
        // for each kind of damage.
        if (state == "plain") QCOMPARE(own.memos.size(), 4);
        if (state != "plain") QCOMPARE(own.messages.size(), size_t(1));
    }

    void memoListMadeWhereTheMemoPadIsReadIsTheListABuildHereMakes_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("taken");
        QTest::newRow("file order") << "plain" << true;
        QTest::newRow("file order, a long list made in pieces") << "many" << true;
        QTest::newRow("alphabetical") << "alphabetical" << true;
        QTest::newRow("one category") << "category" << true;
        QTest::newRow("private memos hidden") << "private hidden" << true;
        QTest::newRow("settings changed after the read began") << "changed" << false;
        QTest::newRow("another page on show") << "address page" << false;
    }
    void memoListMadeWhereTheMemoPadIsReadIsTheListABuildHereMakes() {
        // The memo list the early read makes beside the other reads is what the window's own
        // build makes; rows made for other settings are left, and the window builds its own.
        QFETCH(QString, state);
        QFETCH(bool, taken);
        DataFolder data;
        fixtures::MemoPadBuilder memos;
        memos.Category(1, "Work").Category(2, "Home");
        const char* titles[] = {"pear\r\nnote", "Apple\tpie", "banana", "cherry", "apple"};
        const int count = state == "many" ? 60001 : 5;
        // With five memos the categories run 0, 1, 2, 0, 1, so any one of them holds one or two
        // memos. Only the memo with i == 3 is marked private, so hiding private memos leaves four.
        for (int i = 0; i < count; ++i)
            memos.Memo(fixtures::MemoRecord{10 + i, 0, titles[i % 5], i == 3 ? 1 : 0, i % 3, 0});
        data.WriteFiles(memos);
        Keys keys{
            {{"SETTINGS", "ActivePage"}, state == "address page" ? "AddressBook" : "MemoPad"}};
        // "All" (an entry past the last), else one category.
        keys[{"MEMOPAD", "Category"}] = state == "category" ? "2" : "99";
        if (state == "alphabetical") keys[{"MEMOPAD", "AlphaMemos"}] = "1";
        if (state == "private hidden") keys[{"SETTINGS", "ShowPrivate"}] = "0";
        data.WriteSettings(keys);
        std::optional<StartupRead> read = TfMemViewer::BeginStartupRead(Arguments(data));
        QVERIFY(read);
        // The early read has already taken the old settings, so its rows are in file order while
        // the window now wants them alphabetical.
        if (state == "changed") {
            keys[{"MEMOPAD", "AlphaMemos"}] = "1";
            data.WriteSettings(keys);
        }
        TfMemViewer viewer(Arguments(data), false);
        viewer.SetStartupRead(std::move(*read));
        QVERIFY(viewer.FormCreate());
        // Counts the lists taken ready-made: one when the prepared rows fit the page and its
        // settings, none when the window had to build its own.
        QCOMPARE(viewer.PreparedBuilds(), taken ? 1 : 0);
        viewer.FinishLoading();
        MemoPage& page = viewer.PageOf<MemoPage>();
        const QStringList early = RowTexts(page.memoList);
        // Makes the page build its list afresh, so the rows kept from the start are checked
        // against an ordinary build in the same window.
        page.Reload();
        QCOMPARE(early, RowTexts(page.memoList));
        if (state == "category") QVERIFY(early.size() < 5 && !early.isEmpty());
        if (state == "private hidden") QCOMPARE(early.size(), 4);
        if (state == "plain") QCOMPARE(early.size(), 5);
        if (state == "many") QCOMPARE(early.size(), 60001);
        // The rows of the list model, one by one.
        if (state == "alphabetical") return;
        QStringList model;
        // The combo's chosen entry and its last entry are passed along with the window's view
        // settings, so the rows are picked by the choices the page itself is showing.
        for (const MemoRow& row :
             MemoListRows(viewer.Work().MemoPad(), page.CatCombo->currentIndex(),
                          page.CatCombo->count() - 1, viewer.View()))
            model << RecordText(row.text);
        QCOMPARE(early, model);
    }

    void rewriteAfterTheReadBeganIsReloaded() {
        // The memo pad rewritten after the early read began and before the window took it: the
        // window shows what was read, and its watch sees the rewrite as a change to reload.
        DataFolder data;
        data.WriteFiles(Memos(2));
        data.WriteSettings();
        std::optional<StartupRead> read = TfMemViewer::BeginStartupRead(Arguments(data));
        QVERIFY(read);
        // The read must be over before the file is rewritten; otherwise it could pick up the seven
        // new memos and the check for two would fail.
        read->files.wait();
        Memos(7).WriteTo(data.MemoPad());
        TfMemViewer viewer(Arguments(data), false);
        viewer.SetStartupRead(std::move(*read));
        QVERIFY(viewer.FormCreate());
        viewer.FinishLoading();
        QCOMPARE(viewer.Work().MemoPad().Memos().size(), size_t(2));
        // The spy is in place before the watch is settled, so the signal can't be missed.
        QSignalSpy taken(&viewer, &TfMemViewer::reloadTaken);
        // Has the watch act on the change now. The reload runs in the background, and the memos go
        // from two to seven when it is taken.
        viewer.LiveWatch().Settle();
        QVERIFY(viewer.ReadingInBackground());
        QVERIFY(taken.wait(10000));
        QCOMPARE(viewer.Work().MemoPad().Memos().size(), size_t(7));
    }

    void filesTheMemoPageDoesNotNeedAreTakenAfterIt_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("taken when read") << "loop";
        QTest::newRow("address page brought forward first") << "address";
        QTest::newRow("to-do page brought forward first") << "todo";
        QTest::newRow("day page brought forward first") << "day";
        QTest::newRow("find page opened first") << "find";
    }
    // Each row reaches the held files by another way, and all rows then end in the same comparison
    // with a viewer that read everything itself.
    void filesTheMemoPageDoesNotNeedAreTakenAfterIt() {
        // The memo page is built and shown on the memo pad before the other three files are
        // read; a page on one of them waits for them when it is brought forward before they
        // are taken; either way every page then shows what a start that read all shows.
        QFETCH(QString, how);
        DataFolder data;
        WriteOneOfEach(data);
        HeldStart start(data);
        QVERIFY(start.viewer);
        TfMemViewer& viewer = *start.viewer;
        QCOMPARE(RowTexts(viewer.PageOf<MemoPage>().memoList).size(), 4);
        QVERIFY(viewer.ReadingInBackground());
        // An empty address book here shows that the window came up without waiting for the held
        // files.
        QCOMPARE(viewer.Work().AddressBook().Records().Count(), size_t(0));
        // Comes before any page is brought forward. A page that needs these files waits for them
        // on this thread, where nothing could release them any more. No events have run since, so
        // in the page rows it is the page that takes them.
        start.Release();
        if (how == "loop") {
            QTRY_VERIFY(!viewer.ReadingInBackground());
        } else if (how == "address") {
            viewer.ShowPage(Page::AddBook);
            QCOMPARE(RowTexts(viewer.PageOf<AddressPage>().ABListBox).size(), 1);
        } else if (how == "todo") {
            viewer.ShowPage(Page::ToDo);
            QCOMPARE(RowTexts(viewer.PageOf<ToDoPages>().TDListBox).size(), 1);
        } else if (how == "day") {
            viewer.OpenPage(Page::DayView);
            auto whole = StartViewer(data.Settings());
            whole->OpenPage(Page::DayView);
            QCOMPARE(RowTexts(viewer.PageOf<DayPage>().lbDayView),
                     RowTexts(whole->PageOf<DayPage>().lbDayView));
            QVERIFY(RowTexts(viewer.PageOf<DayPage>().lbDayView).join(" ").contains("QQ1"));
        } else {
            viewer.OpenPage(Page::Find);
            viewer.PageOf<FindPage>().findBox->setText("Ames");
            // "Ames" stands only in the address book, so one result means that the find page
            // searched a file from the held part.
            QCOMPARE(viewer.PageOf<FindPage>().Results().size(), size_t(1));
        }
        QVERIFY(!viewer.ReadingInBackground());
        viewer.FinishLoading();
        QCOMPARE(viewer.Work().DateBook().Records().Count(), size_t(1));
        QCOMPARE(viewer.Work().ToDoList().Records().Count(), size_t(1));
        auto whole = StartViewer(data.Settings());
        QCOMPARE(RowTexts(viewer.PageOf<AddressPage>().ABListBox),
                 RowTexts(whole->PageOf<AddressPage>().ABListBox));
        QCOMPARE(RowTexts(viewer.PageOf<ToDoPages>().TDListBox),
                 RowTexts(whole->PageOf<ToDoPages>().TDListBox));
        QCOMPARE(RowTexts(viewer.PageOf<MemoPage>().memoList),
                 RowTexts(whole->PageOf<MemoPage>().memoList));
    }

    void whatTheStartSaysIsSaidOnceInFileOrder_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("memo pad and address book cut short") << "cut";
        QTest::newRow("date book unreadable") << "datebook folder";
        QTest::newRow("to-do list unreadable, memo pad cut short") << "todo folder";
        QTest::newRow("address book cut short, drawing database unreadable") << "drawings bad";
    }
    // The reference messages come from a start that read every file itself. The held start must
    // say nothing until the rest arrives and then give the same messages in the same order.
    void whatTheStartSaysIsSaidOnceInFileOrder() {
        // Taken in two parts, the start says what one read of every file says, in the same
        // order; a file it cannot read leaves nothing shown, as that read does.
        QFETCH(QString, state);
        DataFolder data;
        WriteOneOfEach(data);
        // Drops the last five bytes of a file.
        auto cut = [](const std::string& path) {
            const std::string whole = ReadWholeFile(path);
            fixtures::WriteFile(path, whole.substr(0, whole.size() - 5));
        };
        auto folder = [](const std::string& path) {
            QVERIFY(QFile::remove(QString::fromStdString(path)));
            QVERIFY(QDir().mkpath(QString::fromStdString(path)));
        };
        if (state == "cut") {
            cut(data.MemoPad());
            cut(data.Address());
        } else if (state == "datebook folder") {
            folder(data.DateBook());
        } else if (state == "todo folder") {
            folder(data.ToDo());
            cut(data.MemoPad());
        } else {
            cut(data.Address());
            QDir().mkpath(QString::fromStdString(data.Path("Backup")));
            fixtures::WriteFile(data.Drawings(), "not a database");
        }
        const Outcome own = StartedWith(data, false);
        // The reference start left its messages in the shared log; they must not count for the
        // held one.
        Messages().clear();
        HeldStart start(data);
        QVERIFY(start.viewer);
        // Holds even where the memo pad, which has already been read, is cut short: its message
        // waits for the other files so that the order is kept.
        QVERIFY(Messages().empty());
        start.Release();
        QTRY_VERIFY(!start.viewer->ReadingInBackground());
        start.viewer->FinishLoading();
        const Outcome held{RowTexts(start.viewer->PageOf<MemoPage>().memoList), Messages()};
        QCOMPARE(held, own);
        // Files cut short or a bad drawing database add up, one message each. An unreadable to-do
        // list is the only thing said, even with the memo pad cut short as well.
        const bool two = state == "cut" || state == "drawings bad";
        QCOMPARE(own.messages.size(), two ? size_t(2) : size_t(1));
    }

    void alarmsDueAtTheStartComeOnceTheDateBookIsTaken_data() {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("alarms on") << true;
        QTest::newRow("alarms off") << false;
    }
    void alarmsDueAtTheStartComeOnceTheDateBookIsTaken() {
        QFETCH(bool, enabled);
        DataFolder data;
        WriteOneOfEach(data, {{{"DATEBOOK", "AlarmsEnabled"}, enabled ? "1" : "0"}});
        fixtures::DateBookEvent event;
        event.start = fixtures::UtcSeconds(2026, 3, 14, 11, 0);
        event.end = fixtures::UtcSeconds(2026, 3, 14, 12, 0);
        event.description = "Dentist";
        event.alarm = true;
        // Fifteen minutes ahead of 11:00 makes the alarm due at 10:45, the time the clock is set
        // to below.
        event.advance = 15;
        // Replaces the date book written above, so this event is the only one in it.
        fixtures::DateBookBuilder().Event(event).WriteTo(data.DateBook());
        HeldStart start(data);
        QVERIFY(start.viewer);
        auto* timer = start.viewer->findChild<QTimer*>("Timer1");
        // Fires the timer's signal directly and then delivers the events it posted, so no real
        // time has to pass.
        auto tick = [timer] {
            QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
            QCoreApplication::sendPostedEvents();
        };
        // The date book is still held back, so this tick has no event to announce.
        tick();
        QVERIFY(Messages().empty());
        start.Release();
        QTRY_VERIFY(!start.viewer->ReadingInBackground());
        // Once the date book is taken, the timer runs only if alarms are enabled; the row with
        // alarms off ends here.
        QCOMPARE(timer->isActive(), enabled);
        if (!enabled) return;
        SetClock([] { return EncodeDateTime(2026, 3, 14, 10, 45, 0); });
        tick();
        QCOMPARE(Messages().size(), size_t(1));
        QVERIFY(Messages()[0].contains("Dentist"));
    }

    void reloadAndPreferencesLoadDuringTheStart_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("the page menu's Reload") << "menu";
        QTest::newRow("a live reload") << "live";
        QTest::newRow("the preferences' load") << "preferences";
    }
    // The address book grows from one record to two after the early read began, so that read may
    // still bring the old content. Whichever way the new load is asked for, two records must be
    // left at the end.
    void reloadAndPreferencesLoadDuringTheStart() {
        // Asked while the start's other files are read: a reload reads once more after they
        // are taken; a load of every file now makes what the start still reads out of date.
        QFETCH(QString, what);
        DataFolder data;
        WriteOneOfEach(data);
        HeldStart start(data);
        QVERIFY(start.viewer);
        TfMemViewer& viewer = *start.viewer;
        fixtures::AddressRecord a, b;
        a.lastName = "Ames";
        b.lastName = "Bell";
        b.id = 2;
        fixtures::AddressBookBuilder().Add(a).Add(b).WriteTo(data.Address());
        QSignalSpy taken(&viewer, &TfMemViewer::reloadTaken);
        if (what == "menu") {
            viewer.findChild<QMenu*>("ABPopup")->findChild<QAction*>("Reload2")->trigger();
        } else if (what == "live") {
            viewer.LiveWatch().Settle();
        } else {
            // Reads all files on the spot, so both records are there before the held read is
            // released.
            viewer.LoadAllFiles();
            QCOMPARE(viewer.Work().AddressBook().Records().Count(), size_t(2));
        }
        start.Release();
        // The load is already done in this row, so no reload signal is awaited, only the end of
        // the start's own read.
        if (what == "preferences") {
            QTRY_VERIFY(!viewer.ReadingInBackground());
        } else {
            QVERIFY(taken.wait(10000));
        }
        viewer.FinishLoading();
        // One record here would mean that the older read had replaced the newer content.
        QCOMPARE(viewer.Work().AddressBook().Records().Count(), size_t(2));
        viewer.ShowPage(Page::AddBook);
        QCOMPARE(RowTexts(viewer.PageOf<AddressPage>().ABListBox).size(), 2);
    }

    void readOfOtherPathsIsNotTaken() {
        // The settings changed between the early read and the window's: the window reads the
        // files its settings name.
        DataFolder data, other;
        data.WriteFiles(Memos(2));
        data.WriteSettings();
        other.WriteFiles(Memos(5));
        other.WriteSettings();
        std::optional<StartupRead> read = TfMemViewer::BeginStartupRead(Arguments(other));
        QVERIFY(read);
        TfMemViewer viewer(Arguments(data), false);
        // The early read holds five memos from other paths. The window finds two, so it dropped
        // that read and loaded its own files.
        viewer.SetStartupRead(std::move(*read));
        QVERIFY(viewer.FormCreate());
        QCOMPARE(viewer.Work().MemoPad().Memos().size(), size_t(2));
    }
};

QTEST_MAIN(TestStartupRead)
#include "test_startup_read.moc"
