// The main window's start-up, pages, tray, reload, errors, password gate and shutdown write,
// driving the real window on fixture files and a temporary settings file.

#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

#include "common/FileImage.h"
#include "settings/IniFile.h"
#include "settings/Password.h"
#include "settings/ui/PasswordDlg.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/ToDoPages.h"
#include "viewer/ui/Widgets.h"

using namespace lodestar;
using namespace lodestar::testing;

// Runs a real TfMemViewer through Qt Test cases, most of them fed by tables of rows. A test builds
// a DataFolder, puts fixture files and settings on disk, starts the window with StartViewer,
// drives widgets found by object name, and compares widget state, the collected Messages() or the
// INI file. The files must be in place before the start, because the start reads them. The
// window's destructor does the shutdown write, so tests that check stored values end the window in
// an inner block, or with reset(), before reading the file. The two declarations here let Page and
// FilterMode travel through the test tables as QVariant values.
Q_DECLARE_METATYPE(lodestar::Page)
Q_DECLARE_METATYPE(lodestar::FilterMode)

namespace {
// Puts one memo in each of the categories 0, 1 and 2, so a list on category 0 has one row and a
// list on entry 3, "All", has three. Just the first memo contains "milk", so filtering for "MILK"
// leaves one row. The builder is returned by value, which lets a test add a fourth memo to its own
// copy without changing the set for other tests.
fixtures::MemoPadBuilder ThreeMemos() {
    fixtures::MemoPadBuilder b;
    b.Category(1, "Business").Category(2, "Personal");
    b.Memo(11, "Groceries\r\nmilk", 0).Memo(12, "Budget", 1).Memo(13, "Birthday", 2);
    return b;
}

/// The legacy stored form: each code doubled, modulo 256.
std::string LegacyForm(std::string_view password) {
    // The detour through unsigned char keeps the doubling within 0 to 255 whether or not plain
    // char is signed. 'S' (83) becomes 166 and '7' (55) becomes 110. A blank (32) becomes '@'
    // (64), which is why a stored "@@@@" stands for four blanks in noPasswordShowsNoDialog().
    std::string out(password);
    for (char& c : out) c = static_cast<char>((static_cast<unsigned char>(c) * 2) & 0xFF);
    return out;
}

/// What the window says at start of a settings file that is there but cannot be read.
QString UnreadableSettingsText(const std::string& path, const std::string& reason) {
    return QString::fromStdString("Cannot open file \"" + path + "\". " + reason +
                                  ". The default settings are used, and nothing is saved to "
                                  "that file.");
}

// Builds a new IniFile on each call, so the answer comes from the file as it is at that moment and
// not from the window's own settings. The fallback text makes a missing key differ from a key
// stored with an empty value.
QString IniValue(const std::string& path, const char* section, const char* key) {
    return QString::fromStdString(IniFile(path).ReadString(section, key, "<absent>"));
}
}  // namespace

// Qt Test runs the private slots in the order declared here. For a slot with a partner ending in
// "_data" it runs that partner first to fill the table, then the slot once per row. Both names
// must match exactly, or the slot runs without its rows and QFETCH finds no data.
class TestMemViewer : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each row, not just once per table. Tests compare Messages() with
    // exact lists and the shutdown time with a fixed text, so nothing may carry over from an
    // earlier row.
    void init() { SetFixedSeams(); }

    void firstRunState_data();
    void firstRunState();
    void activePage_data();
    void activePage();
    void settingsPathFromFirstArgument();
    void pageButtons_data();
    void pageButtons();
    void trayClick_data();
    void trayClick();
    void closeHidesWithTrayAndEndsWithout();
    void reloadInBothMenus_data();
    void reloadInBothMenus();
    void loadErrorIsShownAndStartGoesOn();
    void shutdownWrite_data();
    void shutdownWrite();
    void passwordGate_data();
    void passwordGate();
    void noPasswordShowsNoDialog_data();
    void noPasswordShowsNoDialog();
    void escapeOnMemoPageOpensPageMenu();
    void categoryListDropsDownBelowTheBox_data();
    void categoryListDropsDownBelowTheBox();
    void pageMenuEntrySetsFilterMode_data();
    void pageMenuEntrySetsFilterMode();
    void titleButtonsOpenThePageMenu_data();
    void titleButtonsOpenThePageMenu();
    void windowFrameAndFont();
    void firstShowReadsThePositionAgain();
    void storedPositionRestoredExactly_data();
    void storedPositionRestoredExactly();
    void firstLoadLeavesTheFirstRunState();
    void failingShutdownWriteIsReported();
    void minimisingHidesTheWindow();
    void pathsThatAreNoRegularFile_data();
    void pathsThatAreNoRegularFile();
    void settingsFileOverOneMebibyteIsNeitherTakenNorReplaced();
};

// ---------------------------------------------------------------------------------------------

void TestMemViewer::firstRunState_data() {
    QTest::addColumn<bool>("withSettingsFile");
    QTest::addColumn<bool>("toDoMissing");
    QTest::newRow("no settings file, default paths") << false << false;
    QTest::newRow("settings file, to-do file missing") << true << true;
}

void TestMemViewer::firstRunState() {
    QFETCH(bool, withSettingsFile);
    QFETCH(bool, toDoMissing);
    DataFolder data;
    QTemporaryDir config;
    // Moves the default settings path into a temporary folder, so the user's own settings are
    // neither read nor written. It is declared before the viewer and so destroyed after it, which
    // keeps the setting in force during the shutdown write too.
    fixtures::ScopedEnv configHome("XDG_CONFIG_HOME", config.path().toUtf8().constData());
    std::unique_ptr<TfMemViewer> viewer;
    if (withSettingsFile) {
        data.WriteFiles(ThreeMemos());
        if (toDoMissing) QFile::remove(QString::fromStdString(data.ToDo()));
        // DayView is stored on purpose: the first-run state has to override it, and the check
        // below expects the memo page.
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "DayView"}});
        viewer = StartViewer(data.Settings());
    } else {
        // An empty argument list makes the window work out its own settings path, so this branch
        // builds it directly and has to call FormCreate() itself. StartViewer is given a path and
        // could not show this.
        viewer = std::make_unique<TfMemViewer>(QStringList{}, false);
        QVERIFY(viewer->FormCreate());
        QCOMPARE(QString::fromStdString(viewer->SettingsPath()), config.path() + "/Wayfinder.ini");
    }
    QVERIFY(viewer->InFirstRunState());
    QCOMPARE(viewer->CurrentPage(), Page::MemoPad);
    QCOMPARE(
        RowTexts(viewer->PageOf<MemoPage>().memoList),
        (QStringList{"First time running Lodestar:", "Press the green button to select files."}));
    // Everything that needs loaded data must be disabled: the memo list, its category box, the
    // four page buttons and the title button. QVERIFY2 reports the object name, since the loop
    // would otherwise not tell which widget failed. firstLoadLeavesTheFirstRunState() checks the
    // same seven widgets for the opposite.
    for (QWidget* w : std::initializer_list<QWidget*>{
             viewer->PageOf<MemoPage>().memoList, viewer->PageOf<MemoPage>().CatCombo,
             FramePart<QToolButton>(&*viewer, "SpeedButton1"),
             FramePart<QToolButton>(&*viewer, "SpeedButton2"),
             FramePart<QToolButton>(&*viewer, "SpeedButton3"),
             FramePart<QToolButton>(&*viewer, "SpeedButton4"),
             viewer->PageOf<MemoPage>().titleButton})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // This button has to stay usable while the others are off, or the window would offer no way
    // out of the first-run state.
    QVERIFY(FramePart<PictureButton>(&*viewer, "Image1")->isEnabled());
    QCOMPARE(viewer->pos(), QPoint(0, 0));
    QVERIFY(viewer->Work().MemoPad().Memos().empty());
}

// ---------------------------------------------------------------------------------------------

void TestMemViewer::activePage_data() {
    QTest::addColumn<QString>("activePage");
    QTest::addColumn<Page>("expected");
    // QString() is null, not merely empty. activePage() tests for that and leaves the key out of
    // the settings file, so this row covers a missing key and not an empty value.
    QTest::newRow("absent: MemoPad") << QString() << Page::MemoPad;
    QTest::newRow("MemoPad") << "MemoPad" << Page::MemoPad;
    QTest::newRow("AddressBook") << "AddressBook" << Page::AddBook;
    QTest::newRow("ToDoList") << "ToDoList" << Page::ToDo;
    QTest::newRow("MonthView") << "MonthView" << Page::MonthView;
    QTest::newRow("DayView") << "DayView" << Page::DayView;
    // Names are matched with their case, so "dayview" counts as unknown. An unknown name leads to
    // the address page, while a missing key leads to the memo page; the two fallbacks differ and
    // both are pinned here.
    QTest::newRow("dayview: address page") << "dayview" << Page::AddBook;
    QTest::newRow("unknown name: address page") << "Drawing" << Page::AddBook;
}

void TestMemViewer::activePage() {
    QFETCH(QString, activePage);
    QFETCH(Page, expected);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    std::map<std::pair<std::string, std::string>, std::string> keys;
    if (!activePage.isNull()) keys[{"SETTINGS", "ActivePage"}] = activePage.toStdString();
    data.WriteSettings(keys);
    auto viewer = StartViewer(data.Settings());
    QVERIFY(!viewer->InFirstRunState());
    QCOMPARE(viewer->CurrentPage(), expected);
    QVERIFY(FramePart<QTimer>(&*viewer, "Timer1")->isActive());  // AlarmsEnabled defaults to on
    QVERIFY(Messages().empty());
}

void TestMemViewer::settingsPathFromFirstArgument() {
    DataFolder data;
    QTemporaryDir config;
    // Points the default location at an empty folder, so the check at the end can show that no
    // file was created there.
    fixtures::ScopedEnv configHome("XDG_CONFIG_HOME", config.path().toUtf8().constData());
    data.WriteFiles(ThreeMemos());
    // Stored type 1 must be read as Highlight, and the find text must keep its capitals.
    data.WriteSettings({{{"SETTINGS", "FilterType"}, "1"}, {{"SETTINGS", "FindString"}, "MILK"}});
    {
        // The second argument is there to be ignored. It is a relative name, so a window that used
        // it would leave a file in the working directory, which the last check looks for.
        auto viewer = std::make_unique<TfMemViewer>(
            QStringList{QString::fromStdString(data.Settings()), "ignored.ini"}, false);
        QVERIFY(viewer->FormCreate());
        QCOMPARE(viewer->SettingsPath(), data.Settings());
        QCOMPARE(viewer->View().FilterType, FilterMode::Highlight);
        QCOMPARE(viewer->View().FindString, std::string("MILK"));
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(3));
        // Changes the stored 1 to 2, so the 2 read back after the block can come only from this
        // change having been written when the window was destroyed.
        viewer->ChangeSettings([](Settings& s) { s.FilterType = 2; });
    }
    // The shutdown write went to the same file, and nothing to the default one.
    QCOMPARE(IniValue(data.Settings(), "SETTINGS", "FilterType"), QString("2"));
    QVERIFY(!QFile::exists(config.path() + "/Wayfinder.ini"));
    QVERIFY(!QFile::exists("ignored.ini"));
}

// ---------------------------------------------------------------------------------------------

void TestMemViewer::pageButtons_data() {
    // The two lists run in parallel: pages[i] is the page expected after the click on button
    // buttons[i], and so both must have the same length.
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QList<Page>>("pages");
    // Button 1 serves two pages: it goes to the month view, except from the month view, where it
    // goes to the day view. Three clicks from the memo page therefore give month, day, month.
    QTest::newRow("date book three times: month, day, month")
        << QList<int>{1, 1, 1} << QList<Page>{Page::MonthView, Page::DayView, Page::MonthView};
    QTest::newRow("address, then to-do, then memo")
        << QList<int>{2, 3, 4} << QList<Page>{Page::AddBook, Page::ToDo, Page::MemoPad};
    QTest::newRow("address twice stays on the address page")
        << QList<int>{2, 2} << QList<Page>{Page::AddBook, Page::AddBook};
    // Shows that button 1 goes by the page on show and not by the date page last used. The day
    // view is left for the memo page by button 4, and the next click on button 1 gives the month
    // view again.
    QTest::newRow("day view, then date book again: month")
        << QList<int>{1, 1, 4, 1}
        << QList<Page>{Page::MonthView, Page::DayView, Page::MemoPad, Page::MonthView};
}

void TestMemViewer::pageButtons() {
    QFETCH(QList<int>, buttons);
    QFETCH(QList<Page>, pages);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
    auto viewer = StartViewer(data.Settings());
    // The empty slot 0 lets the number in the table be the index as well as the number in the
    // button's name.
    QToolButton* byNumber[] = {nullptr, FramePart<QToolButton>(&*viewer, "SpeedButton1"),
                               FramePart<QToolButton>(&*viewer, "SpeedButton2"),
                               FramePart<QToolButton>(&*viewer, "SpeedButton3"),
                               FramePart<QToolButton>(&*viewer, "SpeedButton4")};
    for (int i = 0; i < buttons.size(); ++i) {
        QTest::mouseClick(byNumber[buttons[i]], Qt::LeftButton);
        QCOMPARE(viewer->CurrentPage(), pages[i]);
        // The button must come up again after the click has switched pages; a button left pressed
        // would look like a selected one.
        QVERIFY(!byNumber[buttons[i]]->isDown());
    }
}

// ---------------------------------------------------------------------------------------------

void TestMemViewer::trayClick_data() {
    // Each list holds the visibility expected after successive clicks, and its length sets the
    // number of clicks. In mode 0 a hidden window is shown and a second click leaves it shown. In
    // mode 1 a visible window goes hidden, then visible. In mode 2 the starting state stays.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("visibleBefore");
    QTest::addColumn<QList<bool>>("visibleAfterClicks");
    QTest::newRow("always show, hidden") << 0 << false << QList<bool>{true, true};
    QTest::newRow("always show, visible") << 0 << true << QList<bool>{true};
    QTest::newRow("toggle: hide, show") << 1 << true << QList<bool>{false, true};
    QTest::newRow("toggle from hidden") << 1 << false << QList<bool>{true, false};
    QTest::newRow("mode 2 changes nothing, visible") << 2 << true << QList<bool>{true, true};
    QTest::newRow("mode 2 changes nothing, hidden") << 2 << false << QList<bool>{false};
}

void TestMemViewer::trayClick() {
    QFETCH(int, mode);
    QFETCH(bool, visibleBefore);
    QFETCH(QList<bool>, visibleAfterClicks);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    data.WriteSettings({{{"SETTINGS", "TrayClickMode"}, std::to_string(mode)}});
    auto viewer = StartViewer(data.Settings(), /*withTray=*/true);
    QVERIFY(viewer->HasTray());
    QCOMPARE(FramePart<QSystemTrayIcon>(&*viewer, "TrayIcon1")->toolTip(), QString("Lodestar"));
    // Confirms that the value is kept as read, 2 included. If it were forced into another mode at
    // loading, the mode 2 rows would be testing a different setting.
    QCOMPARE(viewer->CurrentSettings().TrayClickMode, mode);
    viewer->setVisible(visibleBefore);
    for (bool expected : visibleAfterClicks) {
        // Calls the click handler directly, so the test doesn't depend on a desktop that delivers
        // clicks on a tray icon.
        viewer->TrayIconClicked();
        QCOMPARE(viewer->isVisible(), expected);
    }
}

// The tray icon decides what closing means: with it the close is refused and the window hides,
// without it the close goes through. Both halves use the same settings file, and the first window
// is destroyed before the second one starts.
void TestMemViewer::closeHidesWithTrayAndEndsWithout() {
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "ToDoList"}});
    {
        auto viewer = StartViewer(data.Settings(), /*withTray=*/true);
        // The tray menu, in its order.
        QStringList captions;
        for (QAction* a : FramePart<QMenu>(&*viewer, "PopupMenu1")->actions())
            captions << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(captions, (QStringList{"Show Lodestar", "Find...", "Stay On Top", "Reload",
                                        "Export...", "-", "Exit"}));
        viewer->show();
        // close() returns false when the close event was not accepted. Hiding alone would not show
        // this, as an accepted close hides the window as well.
        QVERIFY(!viewer->close());  // the close box only hides
        QVERIFY(!viewer->isVisible());
        MenuEntry(&*viewer, "PopupMenu1", "ShowLodestar1")->trigger();
        QVERIFY(viewer->isVisible());
        // Hiding and showing again from the tray menu must leave the page as it was, here the one
        // stored as ActivePage.
        QCOMPARE(viewer->CurrentPage(), Page::ToDo);
    }
    {
        auto viewer = StartViewer(data.Settings(), /*withTray=*/false);
        viewer->show();
        QVERIFY(viewer->close());  // an ordinary window closes: the program ends
    }
}

// ---------------------------------------------------------------------------------------------

void TestMemViewer::reloadInBothMenus_data() {
    // Both menus must behave alike, so each case appears once for each of them. Four rows mean the
    // added memo was loaded, three mean the earlier data was kept.
    QTest::addColumn<bool>("trayMenu");
    QTest::addColumn<bool>("removeToDo");
    QTest::addColumn<int>("expectedRows");
    QTest::newRow("tray menu reloads") << true << false << 4;
    QTest::newRow("page menu reloads") << false << false << 4;
    QTest::newRow("tray menu, a file missing: nothing") << true << true << 3;
    QTest::newRow("page menu, a file missing: nothing") << false << true << 3;
}

void TestMemViewer::reloadInBothMenus() {
    QFETCH(bool, trayMenu);
    QFETCH(bool, removeToDo);
    QFETCH(int, expectedRows);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    // Category 3 is the entry "All" here, after "Unfiled", "Business" and "Personal", so the row
    // count equals the number of memos loaded.
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "ToDoList"}, {{"MEMOPAD", "Category"}, "3"}});
    auto viewer = StartViewer(data.Settings());
    QCOMPARE(viewer->PageOf<MemoPage>().memoList->count(), 3);
    // Rewrites the memo file with a fourth memo while the window is running. In the rows that then
    // lose the to-do file the memo file is still good, so a count of 3 shows that the reload takes
    // nothing at all when a file is missing.
    ThreeMemos().Memo(14, "Another", 0).WriteTo(data.MemoPad());
    if (removeToDo) QFile::remove(QString::fromStdString(data.ToDo()));
    (trayMenu ? MenuEntry(&*viewer, "PopupMenu1", "Reload1")
              : MenuEntry(&*viewer, "ABPopup", "Reload2"))
        ->trigger();
    // Completes the load that the menu entry started. The counts are read straight afterwards and
    // would otherwise depend on how far it had come.
    viewer->FinishLoading();
    QCOMPARE(viewer->PageOf<MemoPage>().memoList->count(), expectedRows);
    QCOMPARE(viewer->CurrentPage(), Page::ToDo);  // a reload keeps the page on show
    // A missing file makes the reload do nothing without a message. A file that is there but can't
    // be read is reported instead, as loadErrorIsShownAndStartGoesOn() shows.
    QVERIFY(Messages().empty());
}

void TestMemViewer::loadErrorIsShownAndStartGoesOn() {
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    // There, but no file: it cannot be read.
    QFile::remove(QString::fromStdString(data.ToDo()));
    // A folder at the path of the to-do file passes a test for existence, so the window doesn't
    // fall into the first-run state, yet reading it fails. That leads the start into the error
    // path.
    QVERIFY(QDir().mkpath(QString::fromStdString(data.ToDo())));
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "DayView"}, {{"MEMOPAD", "Category"}, "3"}});
    auto viewer = StartViewer(data.Settings());
    const QString error =
        QString::fromStdString("Cannot open file \"" + data.ToDo() + "\". Is a directory");
    QCOMPARE(Messages(), std::vector<QString>{error});
    // Nothing is taken from a load that failed; the page choice and the timer switch are
    // skipped: the alarm timer runs on as it was created.
    QCOMPARE(viewer->PageOf<MemoPage>().memoList->count(), 0);
    QCOMPARE(viewer->CurrentPage(), Page::MemoPad);
    QVERIFY(FramePart<QTimer>(&*viewer, "Timer1")->isActive());
    // A reload meets the same error in a handler: shown, and the program goes on.
    MenuEntry(&*viewer, "ABPopup", "Reload2")->trigger();
    viewer->FinishLoading();
    // The second message is equal to the first: a reload reports with the same text as the start,
    // and once per attempt.
    QCOMPARE(Messages(), (std::vector<QString>{error, error}));
    // Once the file reads, the reload loads everything.
    QVERIFY(QDir().rmdir(QString::fromStdString(data.ToDo())));
    // The folder has to be removed first, because a file can't be written under the name of an
    // existing folder.
    fixtures::ToDoBuilder().WriteTo(data.ToDo());
    MenuEntry(&*viewer, "ABPopup", "Reload2")->trigger();
    viewer->FinishLoading();
    // The count stays at two, so the reload that succeeded added no message.
    QCOMPARE(Messages().size(), size_t(2));
    QCOMPARE(viewer->PageOf<MemoPage>().memoList->count(), 3);
}

// ---------------------------------------------------------------------------------------------

void TestMemViewer::shutdownWrite_data() {
    QTest::addColumn<Page>("pageAtShutdown");
    QTest::addColumn<QString>("activePage");
    QTest::newRow("memo page") << Page::MemoPad << "MemoPad";
    QTest::newRow("address page") << Page::AddBook << "AddressBook";
    QTest::newRow("month page") << Page::MonthView << "MonthView";
    QTest::newRow("day page") << Page::DayView << "DayView";
    QTest::newRow("to-do page") << Page::ToDo << "ToDoList";
    QTest::newRow("drawing page keeps the stored value") << Page::Drawing << "ToDoList";
    QTest::newRow("to-do details keep the stored value") << Page::TDDetail << "ToDoList";
    QTest::newRow("event note keeps the stored value") << Page::DBNote << "ToDoList";
}

void TestMemViewer::shutdownWrite() {
    QFETCH(Page, pageAtShutdown);
    QFETCH(QString, activePage);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    // The values stored here differ from those set below, so a match afterwards proves a write.
    // The exception is the address category, which no step touches and which must come back as 1.
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "ToDoList"},
                        {{"SETTINGS", "Top"}, "7"},
                        {{"SETTINGS", "Left"}, "9"},
                        {{"ADDRESSBOOK", "Category"}, "1"}});
    {
        auto viewer = StartViewer(data.Settings());
        // Left is the x value and Top the y value, so Left 9 and Top 7 give the point (9, 7). Two
        // different numbers would reveal a swap.
        QCOMPARE(viewer->pos(), QPoint(9, 7));
        FramePart<QToolButton>(&*viewer, "SpeedButton4")->click();
        viewer->PageOf<MemoPage>().CatCombo->setCurrentIndex(2);
        // Called by hand after the index was set from code, so the new category is taken over
        // whatever signal the box sends for such a change.
        viewer->PageOf<MemoPage>().CatComboChange();
        viewer->PageOf<ToDoPages>().ToDoCategory = 4;
        viewer->move(40, 50);
        MenuEntry(&*viewer, "ABPopup", "Filter2")->trigger();
        MenuEntry(&*viewer, "PopupMenu1", "StayOnTop1")->trigger();
        QVERIFY(viewer->AlwaysOnTop());
        // The page is chosen after the clicks and menu entries, so it is the one on show when the
        // block ends and the shutdown write picks the name to store.
        viewer->ShowPage(pageAtShutdown);
    }
    const std::string ini = data.Settings();
    // The three categories are stored apart from one another: 2 from the box, 1 left as it was,
    // and 4 set directly on the to-do pages.
    QCOMPARE(IniValue(ini, "MEMOPAD", "Category"), QString("2"));
    QCOMPARE(IniValue(ini, "ADDRESSBOOK", "Category"), QString("1"));
    QCOMPARE(IniValue(ini, "TODOLIST", "Category"), QString("4"));
    QCOMPARE(IniValue(ini, "SETTINGS", "Top"), QString("50"));
    QCOMPARE(IniValue(ini, "SETTINGS", "Left"), QString("40"));
    QCOMPARE(IniValue(ini, "SETTINGS", "FilterType"), QString("2"));
    QCOMPARE(IniValue(ini, "SETTINGS", "StayOnTop"), QString("1"));
    QCOMPARE(IniValue(ini, "SETTINGS", "LastShutdown"), QString("3/14/2026 10:20:30 AM"));
    QCOMPARE(IniValue(ini, "SETTINGS", "ActivePage"), activePage);
    // The paths are not written at shutdown.
    QCOMPARE(IniValue(ini, "MEMOPAD", "MemoPadFile"), QString::fromStdString(data.MemoPad()));
}

// ---------------------------------------------------------------------------------------------

namespace {
// The ways to end the password dialog. A right entry counts just with Ok; the other three refuse
// the start whatever was typed.
enum class Answer { Ok, Cancel, Escape, CloseBox };
}
// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// be done at global scope, and it must come before Answer is used as a column type.
Q_DECLARE_METATYPE(Answer)

void TestMemViewer::passwordGate_data() {
    // The column currentForm picks how the password is stored beforehand: hashed, or in the
    // doubled form of LegacyForm(). The rows show that blanks around the entry are dropped, that
    // case matters, and that an empty entry is refused.
    QTest::addColumn<bool>("currentForm");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right, same case") << false << "SeCret7" << Answer::Ok << true;
    QTest::newRow("right, blanks around it") << false << "  SeCret7 " << Answer::Ok << true;
    QTest::newRow("one letter in the other case") << false << "Secret7" << Answer::Ok << false;
    QTest::newRow("empty entry") << false << "" << Answer::Ok << false;
    QTest::newRow("right entry, Cancel") << false << "SeCret7" << Answer::Cancel << false;
    QTest::newRow("Escape") << false << "SeCret7" << Answer::Escape << false;
    QTest::newRow("close box") << false << "SeCret7" << Answer::CloseBox << false;
    // A letter beyond ASCII: the current form hashes the UTF-8 text, which the code-page
    // conversion of the legacy form would change.
    QTest::newRow("current form, right") << true << "SeCr\u00e9t7" << Answer::Ok << true;
    // The plain "e" in place of the accented letter must be refused, so the comparison may not
    // reduce letters to their ASCII base.
    QTest::newRow("current form, wrong") << true << "SeCret7" << Answer::Ok << false;
}

void TestMemViewer::passwordGate() {
    QFETCH(bool, currentForm);
    QFETCH(QString, entry);
    QFETCH(Answer, answer);
    QFETCH(bool, accepted);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    // The escape for the second byte ends before "t7" because 't' is no hexadecimal digit. A digit
    // or a letter from a to f in that place would be read as part of the escape and change the
    // text.
    const std::string stored = currentForm ? MakeStoredPassword("SeCr\xC3\xA9t7")  // UTF-8
                                           : LegacyForm("SeCret7");
    data.WriteSettings(
        {{{"SETTINGS", "Password"}, stored}, {{"SETTINGS", "ActivePage"}, "MemoPad"}});
    // Taken before the start, so the comparison at the end covers the whole run, the shutdown
    // write included.
    const QByteArray before = data.SettingsBytes();
    bool dialogShown = false;
    QString shownText;
    // Has to be queued before StartViewer, which doesn't return while the password dialog is open.
    // The zero timer fires inside the dialog's own event loop, where the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TPasswordDlg*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Set once the dialog is known to be the right one. A failed check in here leaves just the
        // lambda, so the test body looks at this flag again after the start.
        dialogShown = true;
        QCOMPARE(dialog->windowTitle(), QString("Lodestar"));
        QCOMPARE(dialog->Label1->text(), QString("Enter password:"));
        QCOMPARE(dialog->Password->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog->size(), QSize(233, 93));
        // Key clicks carry ASCII only; a letter beyond it is typed as an input method would.
        bool ascii =
            std::all_of(entry.begin(), entry.end(), [](QChar c) { return c.unicode() < 128; });
        if (ascii)
            QTest::keyClicks(dialog->Password, entry);
        else
            dialog->Password->insert(entry);
        // Read before the answer ends the dialog. displayText() gives the masked characters and
        // not the entry itself.
        shownText = dialog->Password->displayText();
        switch (answer) {
            case Answer::Ok:
                QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
                break;
            case Answer::Cancel:
                QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
                break;
            case Answer::Escape:
                QTest::keyClick(dialog, Qt::Key_Escape);
                break;
            case Answer::CloseBox:
                dialog->close();
                break;
        }
    });
    bool started = false;
    {
        // A window object comes back even when the password was refused; the flag started tells
        // the two outcomes apart.
        auto viewer = StartViewer(data.Settings(), false, &started);
        QVERIFY(dialogShown);
        // There is one asterisk for each character typed, blanks included: "  SeCret7 " has ten
        // characters and shows ten. Dropping the blanks must therefore happen after the entry and
        // not in the field.
        QCOMPARE(shownText, QString(entry.size(), '*'));
        QCOMPARE(started, accepted);
        // Refused: no data file was read.
        QCOMPARE(viewer->Work().MemoPad().Memos().empty(), !accepted);
    }
    if (!accepted) {
        // Compared after the window is gone: a refused start must leave the file byte for byte as
        // it was, without even a new shutdown time.
        QCOMPARE(data.SettingsBytes(), before);
    } else if (currentForm) {
        // Nothing to rewrite: the current form with the current limits.
        QCOMPARE(IniFile(data.Settings()).ReadString("SETTINGS", "Password", ""), stored);
    } else {
        QVERIFY(data.SettingsBytes() != before);
        // The right entry stored the password anew in the current form.
        std::string now = IniFile(data.Settings()).ReadString("SETTINGS", "Password", "");
        // Three things must hold for the rewritten value: it is in the current form, it accepts
        // the right password, and it still refuses the one with the other case. The last shows
        // that the conversion did not loosen the comparison.
        QVERIFY(IsCurrentPasswordForm(now));
        QVERIFY(CheckPassword(now, "SeCret7"));
        QVERIFY(!CheckPassword(now, "Secret7"));
    }
}

void TestMemViewer::noPasswordShowsNoDialog_data() {
    QTest::addColumn<QString>("stored");
    // A null text leaves the key out, while the empty text in the next row writes the key with
    // nothing after it. Both mean that no password is set.
    QTest::newRow("no key") << QString();
    QTest::newRow("empty value") << "";
    QTest::newRow("code 64 characters decode to blanks") << "@@@@";
}

void TestMemViewer::noPasswordShowsNoDialog() {
    QFETCH(QString, stored);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    std::map<std::pair<std::string, std::string>, std::string> keys;
    if (!stored.isNull()) keys[{"SETTINGS", "Password"}] = stored.toStdString();
    data.WriteSettings(keys);
    bool dialogShown = false;
    // Looks for a modal dialog from within the event loop and closes it if there is one. Without
    // this a wrongly shown dialog would hold the test up for good instead of failing it.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            dialogShown = true;
            w->close();
        }
    });
    bool started = false;
    auto viewer = StartViewer(data.Settings(), false, &started);
    QVERIFY(started);
    QVERIFY(!dialogShown);
    QCOMPARE(viewer->PageOf<MemoPage>().memoList->count(), 1);  // category 0, "Unfiled": one memo
}

void TestMemViewer::categoryListDropsDownBelowTheBox_data() {
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("rowHeight");
    QTest::newRow("memo list") << Page::MemoPad << "CatCombo" << 15;
    QTest::newRow("address list") << Page::AddBook << "ABCatCombo" << 15;
}

void TestMemViewer::categoryListDropsDownBelowTheBox() {
    QFETCH(Page, page);
    QFETCH(QString, box);
    QFETCH(int, rowHeight);
    // Fifteen categories besides "Unfiled", and "All": more entries than the list shows.
    DataFolder data;
    fixtures::MemoPadBuilder memos;
    fixtures::AddressBookBuilder people;
    for (int c = 1; c <= 15; ++c) {
        memos.Category(c, "Cat " + std::to_string(c));
        people.Category(c, "Cat " + std::to_string(c));
    }
    memos.Memo(1, "One", 0);
    data.WriteFiles(memos);
    people.WriteTo(data.Address());
    // Entry 8 is "Cat 8", the middle of the list. That is the telling case: a list that lines its
    // current row up with the box would open over the box, while one on its first entry might pass
    // by chance.
    data.WriteSettings({{{"MEMOPAD", "Category"}, "8"}, {{"ADDRESSBOOK", "Category"}, "8"}});
    auto viewer = StartViewer(data.Settings());
    viewer->ShowPage(page);
    viewer->show();
    // The window must be on the screen before global positions are compared, and the same holds
    // for the list opened below.
    QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
    auto* combo = viewer->findChild<QComboBox*>(box);
    QVERIFY(combo);
    // Seventeen entries are "Unfiled", the fifteen categories and "All", two more than the list is
    // expected to show at once.
    QCOMPARE(combo->count(), 17);
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // Below the box, not over it (nor over the window's caption).
    const int boxBottom = combo->mapToGlobal(QPoint(0, combo->height())).y();
    // One pixel of overlap is allowed, so the borders of the list and the box may coincide.
    QVERIFY2(popup->geometry().top() >= boxBottom - 1,
             qPrintable(QString("list top %1, box bottom %2")
                            .arg(popup->geometry().top())
                            .arg(boxBottom)));
    // Fifteen rows.
    const int row = combo->view()->sizeHintForRow(0);
    QCOMPARE(row, rowHeight);
    // Integer division counts whole rows: with rows of 15 pixels a height from 225 to 239 gives
    // 15. The comparison above has already ended the test if the row height was 0.
    QCOMPARE(combo->view()->viewport()->height() / row, 15);
    combo->hidePopup();
}

void TestMemViewer::pageMenuEntrySetsFilterMode_data() {
    QTest::addColumn<FilterMode>("before");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<FilterMode>("after");
    QTest::addColumn<int>("rows");  // memo list rows in "All" afterwards
    // Highlighting only marks matches, so the three memos stay listed. Filtering for "MILK" leaves
    // "Groceries", whose second line holds "milk", which shows that the search ignores case and
    // covers the text beyond the title.
    QTest::newRow("Highlight from no filter")
        << FilterMode::None << "Highlight" << FilterMode::Highlight << 3;
    QTest::newRow("Highlight from filter")
        << FilterMode::Filter << "Highlight" << FilterMode::Highlight << 3;
    QTest::newRow("Filter from highlight")
        << FilterMode::Highlight << "Filter" << FilterMode::Filter << 1;
    QTest::newRow("No Filter from filter")
        << FilterMode::Filter << "No Filter" << FilterMode::None << 3;
}

void TestMemViewer::pageMenuEntrySetsFilterMode() {
    QFETCH(FilterMode, before);
    QFETCH(QString, entry);
    QFETCH(FilterMode, after);
    QFETCH(int, rows);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    // Category 3 lists the memos of all categories, so a change in the number of rows comes from
    // the filter mode alone.
    data.WriteSettings({{{"SETTINGS", "FindString"}, "MILK"},
                        {{"SETTINGS", "FilterType"}, std::to_string(StoredFilterType(before))},
                        {{"MEMOPAD", "Category"}, "3"}});  // "All"
    {
        auto viewer = StartViewer(data.Settings());
        QCOMPARE(viewer->View().FilterType, before);
        QAction* chosen = nullptr;
        for (QAction* a : FramePart<QMenu>(&*viewer, "ABPopup")->actions())
            if (a->text() == entry) chosen = a;
        QVERIFY(chosen);
        // Brings the entries up to date as an opening of the menu does, without showing it. The
        // enabled state checked next is the one a user would meet.
        viewer->PreparePageMenu();
        QVERIFY(chosen->isEnabled());
        chosen->trigger();
        QCOMPARE(viewer->View().FilterType, after);
        QCOMPARE(viewer->PageOf<MemoPage>().memoList->count(), rows);
        // The next opening marks the chosen entry.
        viewer->PreparePageMenu();
        // Exactly one of the three entries may be marked. Comparing each with the chosen one also
        // catches a mark left on the previous mode.
        for (QAction* a : {MenuEntry(&*viewer, "ABPopup", "Filter2"),
                           MenuEntry(&*viewer, "ABPopup", "Highlight1"),
                           MenuEntry(&*viewer, "ABPopup", "NoFilter1")})
            QCOMPARE(a->isChecked(), a == chosen);
    }
    // Read after the block has ended the window, so the mode chosen from the menu has gone through
    // the shutdown write.
    QCOMPARE(IniValue(data.Settings(), "SETTINGS", "FilterType"),
             QString::number(StoredFilterType(after)));
}

void TestMemViewer::escapeOnMemoPageOpensPageMenu() {
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
    auto viewer = StartViewer(data.Settings());
    viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
    QTest::keyClick(viewer.get(), Qt::Key_Escape);
    // Checked as soon as the key click returns, so the menu has to be opened without waiting for a
    // choice; a menu that waited would keep the click from returning.
    QVERIFY(FramePart<QMenu>(&*viewer, "ABPopup")->isVisible());
    // It opens just below the title button, at (3, 23) in the window.
    QCOMPARE(FramePart<QMenu>(&*viewer, "ABPopup")->pos(), viewer->mapToGlobal(QPoint(3, 23)));
    FramePart<QMenu>(&*viewer, "ABPopup")->close();
}

void TestMemViewer::titleButtonsOpenThePageMenu_data() {
    // The widths belong to the pages: 110 on the month page, 92 on the day page and 102 on the
    // others tested. Left and right clicks are spread over the rows because they place the menu
    // differently.
    QTest::addColumn<Page>("page");
    QTest::addColumn<bool>("rightButton");
    QTest::addColumn<int>("width");
    QTest::newRow("memo page, left click") << Page::MemoPad << false << 102;
    QTest::newRow("memo page, right click") << Page::MemoPad << true << 102;
    QTest::newRow("address page, left click") << Page::AddBook << false << 102;
    QTest::newRow("month page, right click") << Page::MonthView << true << 110;
    QTest::newRow("day page, left click") << Page::DayView << false << 92;
    QTest::newRow("to-do page, left click") << Page::ToDo << false << 102;
}

void TestMemViewer::titleButtonsOpenThePageMenu() {
    QFETCH(Page, page);
    QFETCH(bool, rightButton);
    QFETCH(int, width);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    data.WriteSettings();
    auto viewer = StartViewer(data.Settings());
    viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
    viewer->ShowPage(page);
    TitleButton* title = nullptr;
    // Finds the button by its type below the page widget, since the test needs no name for it.
    // With several on a page the last one found would be taken.
    for (TitleButton* b : viewer->PageWidget(page)->findChildren<TitleButton*>()) title = b;
    QVERIFY(title);
    QCOMPARE(title->geometry(), QRect(3, 3, width, 19));
    // Lies inside even the narrowest button, 92 by 19, and well away from the fixed place of the
    // menu, so the two ways of placing it can't be mistaken for each other.
    const QPoint at(20, 9);
    // The right button acts on the press and opens the menu at the pointer. The left button needs
    // the whole click and opens it at (3, 23) in the window, wherever the button was hit; the
    // button covers the heights 3 to 21, so that is just beneath it.
    if (rightButton)
        QTest::mousePress(title, Qt::RightButton, {}, at);
    else
        QTest::mouseClick(title, Qt::LeftButton, {}, at);
    QVERIFY(FramePart<QMenu>(&*viewer, "ABPopup")->isVisible());
    QCOMPARE(FramePart<QMenu>(&*viewer, "ABPopup")->pos(),
             rightButton ? title->mapToGlobal(at) : viewer->mapToGlobal(QPoint(3, 23)));
    FramePart<QMenu>(&*viewer, "ABPopup")->close();
}

void TestMemViewer::windowFrameAndFont() {
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    data.WriteSettings({{{"SETTINGS", "FontName"}, "Liberation Serif"}});
    auto viewer = StartViewer(data.Settings());
    QCOMPARE(viewer->windowTitle(), QString("Lodestar"));
    QCOMPARE(viewer->size(), QSize(226, 242));
    // Equal limits mean that the window can't be resized, which the fixed places checked below
    // rely on.
    QCOMPARE(viewer->minimumSize(), viewer->maximumSize());
    QVERIFY(!(viewer->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(viewer->FontName(), QString("Liberation Serif"));
    QCOMPARE(viewer->PageOf<MemoPage>().memoList->font().family(), QString("Liberation Serif"));
    QCOMPARE(viewer->font().pixelSize(), 12);
    // Every page of the stack, in order, and the page buttons at their places.
    QStringList names;
    for (int i = 0; i < FramePart<QStackedWidget>(&*viewer, "PageControl1")->count(); ++i)
        names << FramePart<QStackedWidget>(&*viewer, "PageControl1")->widget(i)->objectName();
    QCOMPARE(names, (QStringList{"tsMemoPad", "tsAddBook", "tsMonthView", "tsDayView", "tsToDo",
                                 "tsTDShow", "tsTDDetail", "tsTDNote", "tsDrawing", "tsDBDetails",
                                 "tsDBNote", "tsFind"}));
    // The parts fill the window exactly: the pages take the height 216 and the button panel 26,
    // together the window's 242, both at the full width of 226.
    QCOMPARE(FramePart<QStackedWidget>(&*viewer, "PageControl1")->geometry(),
             QRect(0, 0, 226, 216));
    QCOMPARE(FramePart<QFrame>(&*viewer, "ButtonPanel")->geometry(), QRect(0, 216, 226, 26));
    QCOMPARE(FramePart<PictureButton>(&*viewer, "Image1")->geometry(), QRect(0, 1, 15, 25));
    QCOMPARE(FramePart<QToolButton>(&*viewer, "SpeedButton1")->geometry(), QRect(23, 1, 25, 25));
    QCOMPARE(FramePart<QToolButton>(&*viewer, "SpeedButton2")->geometry(), QRect(62, 1, 25, 25));
    QCOMPARE(FramePart<QToolButton>(&*viewer, "SpeedButton3")->geometry(), QRect(136, 1, 25, 25));
    QCOMPARE(FramePart<QToolButton>(&*viewer, "SpeedButton4")->geometry(), QRect(176, 1, 25, 25));
    // The interval is in milliseconds, so the alarm timer fires twice a minute.
    QCOMPARE(FramePart<QTimer>(&*viewer, "Timer1")->interval(), 30000);
}

void TestMemViewer::firstShowReadsThePositionAgain() {
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    // Positions may be written in hexadecimal with either prefix: "0x20" is 32 and "$10" is 16,
    // giving the point (16, 32).
    data.WriteSettings({{{"SETTINGS", "Top"}, "0x20"}, {{"SETTINGS", "Left"}, "$10"}});
    auto viewer = StartViewer(data.Settings());
    QCOMPARE(viewer->pos(), QPoint(16, 32));
    // Changes the file between the start and the first showing. The window must follow it: Top
    // becomes 60, and "abc", which is no number, counts as 0 and not as the earlier 16.
    data.WriteSettings({{{"SETTINGS", "Top"}, "60"}, {{"SETTINGS", "Left"}, "abc"}});
    viewer->show();
    QCOMPARE(viewer->pos(), QPoint(0, 60));
    QVERIFY(!viewer->FirstShow());
    // Only the first showing reads it.
    viewer->hide();
    // Top 90 must have no effect, because the flag behind FirstShow() is already cleared. A window
    // hidden and shown again stays where it is.
    data.WriteSettings({{{"SETTINGS", "Top"}, "90"}});
    viewer->show();
    QCOMPARE(viewer->pos(), QPoint(0, 60));
}

void TestMemViewer::storedPositionRestoredExactly_data() {
    QTest::addColumn<bool>("withPassword");
    QTest::addColumn<bool>("withTray");
    QTest::newRow("no password, tray") << false << true;
    QTest::newRow("password gate passed, tray") << true << true;
    QTest::newRow("password gate passed, no tray") << true << false;
}

void TestMemViewer::storedPositionRestoredExactly() {
    QFETCH(bool, withPassword);
    QFETCH(bool, withTray);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    std::map<std::pair<std::string, std::string>, std::string> keys{
        {{"SETTINGS", "Top"}, "100"}, {{"SETTINGS", "Left"}, "300"}};
    if (withPassword) keys[{"SETTINGS", "Password"}] = MakeStoredPassword("SeCret7");
    data.WriteSettings(keys);
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TPasswordDlg*>(QApplication::activeModalWidget());
        // The row without a password has no dialog, and the lambda then leaves the flag unset. The
        // comparison after the start checks the flag against the row in both directions.
        if (!dialog) return;
        dialogShown = true;
        QTest::keyClicks(dialog->Password, "SeCret7");
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    });
    bool started = false;
    {
        auto viewer = StartViewer(data.Settings(), withTray, &started);
        QCOMPARE(dialogShown, withPassword);
        QVERIFY(started);
        // The gate left the hidden window without its native window: made before the position
        // is set, the window manager would place it by its frame, a little off every start.
        QVERIFY(!viewer->testAttribute(Qt::WA_WState_Created));
        viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        // The position must hold once the window manager has really placed the window. The values
        // read after the shutdown write are again 100 and 300, so repeated starts don't make the
        // window drift.
        QCOMPARE(viewer->pos(), QPoint(300, 100));
    }
    QCOMPARE(IniValue(data.Settings(), "SETTINGS", "Top"), QString("100"));
    QCOMPARE(IniValue(data.Settings(), "SETTINGS", "Left"), QString("300"));
}

void TestMemViewer::firstLoadLeavesTheFirstRunState() {
    DataFolder data;
    // A settings file without the four data paths: it can be read, but there is nothing to load,
    // and so the window starts in the first-run state.
    data.WriteSettings({}, /*withPaths=*/false);
    auto viewer = StartViewer(data.Settings());
    QVERIFY(viewer->InFirstRunState());
    // What the preferences dialog's OK does once the four paths are chosen.
    data.WriteFiles(ThreeMemos());
    viewer->ChangeSettings([&](Settings& s) {
        s.MemoPadFile = data.MemoPad();
        s.AddressBookFile = data.Address();
        s.DateBookFile = data.DateBook();
        s.ToDoListFile = data.ToDo();
    });
    QVERIFY(viewer->AllFilesExist());
    // No FinishLoading() follows here, unlike after a reload from a menu, so the lists must be
    // filled when this call returns.
    viewer->LoadAllFiles();
    QVERIFY(!viewer->InFirstRunState());
    // The list must draw its rows with this delegate after leaving the first-run state, in which
    // it showed two lines of instructions instead of memos.
    QVERIFY(dynamic_cast<OwnerDrawDelegate*>(viewer->PageOf<MemoPage>().memoList->itemDelegate()));
    // Category 0 is in force as none is stored, so one memo is listed. Its row is the number and
    // the first line of the text; "milk" after the line break is left out.
    QCOMPARE(RowTexts(viewer->PageOf<MemoPage>().memoList), QStringList{" 1. Groceries"});
    for (QWidget* w : std::initializer_list<QWidget*>{
             viewer->PageOf<MemoPage>().memoList, viewer->PageOf<MemoPage>().CatCombo,
             FramePart<QToolButton>(&*viewer, "SpeedButton1"),
             FramePart<QToolButton>(&*viewer, "SpeedButton2"),
             FramePart<QToolButton>(&*viewer, "SpeedButton3"),
             FramePart<QToolButton>(&*viewer, "SpeedButton4"),
             viewer->PageOf<MemoPage>().titleButton})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    FramePart<QToolButton>(&*viewer, "SpeedButton3")->click();
    QCOMPARE(viewer->CurrentPage(), Page::ToDo);
}

void TestMemViewer::failingShutdownWriteIsReported() {
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    // Its folder is a file: the settings file can be neither read nor written.
    const std::string unwritable = data.Address() + "/lodestar.ini";
    // Destroys the window in the same statement, so the shutdown write has been tried before the
    // messages are compared.
    StartViewer(unwritable).reset();
    // One message is expected, the one about writing. The start says nothing about this path,
    // unlike the pipe in pathsThatAreNoRegularFile(), which is reported at the start as well.
    QCOMPARE(Messages(), std::vector<QString>{QString::fromStdString(
                             "Unable to write to " + unwritable + ": Not a directory")});
}

void TestMemViewer::minimisingHidesTheWindow() {
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    data.WriteSettings();
    auto viewer = StartViewer(data.Settings(), /*withTray=*/true);
    viewer->show();
    viewer->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();  // the minimise is answered from the event loop
    QVERIFY(!viewer->isVisible());
    // The minimised state must be gone too, and not just hidden, so that the window isn't still
    // minimised when it is shown again.
    QVERIFY(!viewer->isMinimized());
}

void TestMemViewer::pathsThatAreNoRegularFile_data() {
    QTest::addColumn<bool>("settingsIsPipe");
    QTest::newRow("settings file is a pipe: the defaults") << true;
    QTest::newRow("memo pad file is a pipe: refused with its name") << false;
}

void TestMemViewer::pathsThatAreNoRegularFile() {
    // A named pipe without a writer must not keep the window from coming up.
    QFETCH(bool, settingsIsPipe);
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    data.WriteSettings();
    const std::string pipe = settingsIsPipe ? data.Settings() : data.MemoPad();
    // mkfifo() fails on a path that exists, so the file written by the fixture has to go first.
    QFile::remove(QString::fromStdString(pipe));
    QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
    auto viewer = StartViewer(data.Settings());
    if (settingsIsPipe) {
        QVERIFY(viewer->InFirstRunState());
        QCOMPARE(Messages(),
                 std::vector<QString>{UnreadableSettingsText(pipe, "Not a regular file")});
        // Ends the window early so that its shutdown write runs now and its message can be checked
        // as the second one.
        viewer.reset();
        // As for any settings file that cannot be read: not replaced by the shutdown write.
        QCOMPARE(Messages().size(), size_t(2));
        QCOMPARE(Messages().back(),
                 QString::fromStdString("Unable to write to " + pipe + ": Not a regular file"));
    } else {
        // A pipe is there but no data file: the error box names it, at once.
        QCOMPARE(Messages(), std::vector<QString>{QString::fromStdString(
                                 "Cannot open file \"" + pipe + "\". Not a regular file")});
    }
}

void TestMemViewer::settingsFileOverOneMebibyteIsNeitherTakenNorReplaced() {
    // Valid paths to every data file, then a comment that takes the file past 1 MiB: refused
    // as a whole, so the window starts as without settings and its shutdown write leaves it.
    DataFolder data;
    data.WriteFiles(ThreeMemos());
    data.WriteSettings();
    const std::string path = data.Settings();
    // The filler alone is as long as the limit, so together with the settings and the semicolon
    // before it the file is over the limit whatever length the settings have.
    const std::string before = ReadWholeFile(path) + ";" + std::string(kMostSettingsBytes, 'x');
    fixtures::WriteFile(path, before);
    auto viewer = StartViewer(path);
    QVERIFY(viewer->InFirstRunState());
    viewer.reset();
    // Read with the larger limit, since the file is longer than settings may be. Equal content
    // shows that neither the start nor the shutdown write touched it.
    QVERIFY(ReadWholeFile(path, kMostFileBytes) == before);
}

// Supplies main() with the application object that the widgets need and runs the slots. The
// generated file is included after it because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestMemViewer)
#include "test_memviewer.moc"
