// The preferences dialog, driven through its real widgets and the real main window on the
// offscreen platform, over a temporary settings file and desktop data files written by the
// fixture builders.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

#include "builders/AddressBookBuilder.h"
#include "builders/DateBookBuilder.h"
#include "builders/DrawingDbBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "common/Clock.h"
#include "common/DateTime.h"
#include "common/FormatSettings.h"
#include "common/HomePath.h"
#include "common/TimeZone.h"
#include "settings/IniFile.h"
#include "settings/Password.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/Prefs.h"
#include "settings/ui/RadioGroup.h"
#include "settings/ui/UrlLabel.h"
#include "tests/viewer/FramePart.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/MemoPage.h"
#include "viewer/ui/PrefsBridge.h"
#include "viewer/ui/Seams.h"
#include "viewer/ui/ToDoPages.h"

using namespace lodestar;
using lodestar::testing::FramePart;
using lodestar::testing::MenuEntry;

namespace {

// Drives the preferences dialog through its widgets and checks three paths: settings file and
// window into the boxes at an opening, boxes into the file at OK, and boxes into the window after
// the file is written. A Run holds one start of the program in its own temporary folder; the tests
// then compare the widgets, the file on disk (through ReadKey) and the window's own state. Message
// boxes and file dialogs are replaced by functions: message texts gather in the one list returned
// here, which init() empties, and file choices come from lambdas in the tests. A test that puts
// its own text into the settings file has to do so before Open(), because the boxes are filled on
// showing.
QStringList& Messages() {
    static QStringList messages;
    return messages;
}

// A new IniFile is built for each call, so the answer is what stands on disk now and not what the
// window holds. The fallback text keeps a missing key apart from a key with an empty value:
// passwordStore() expects "<absent>" when no password was ever stored and "" after one was
// removed.
std::string ReadKey(const std::string& path, const char* section, const char* key,
                    const char* fallback = "<absent>") {
    return IniFile(path).ReadString(section, key, fallback);
}

void WriteText(const QString& path, const std::string& text) {
    fixtures::WriteFile(path.toStdString(), text);
}

/// One run of the program: a folder for the settings and data files, the main window started
/// on that settings file, and its preferences dialog.
class Run {
  public:
    /// `ini` is the settings file's text before the start ("" for no file).
    /// `settingsName` is the settings file's name inside the run's folder.
    explicit Run(const std::string& ini = {}, const QString& settingsName = "Wayfinder.ini")
        : settingsName_(settingsName) {
        // The text has to be on disk before FormCreate(), which starts the window on this file. An
        // empty text writes no file at all, so the rows with "" test the defaults of a missing
        // file, not those of an empty one.
        if (!ini.empty()) WriteText(Path(settingsName_), ini);
        window_ = std::make_unique<TfMemViewer>(QStringList{Path(settingsName_)}, false);
        // The result is kept instead of being checked here, so that a test can assert it through
        // Started() where a good start matters to it.
        started_ = window_->FormCreate();
        prefs_ = std::make_unique<Preferences>(*window_);
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    std::string Settings() const { return Path(settingsName_).toStdString(); }
    TfMemViewer& Window() { return *window_; }
    // The same dialog serves a whole Run. Tests hold this reference over several openings and rely
    // on what stays between them, such as the PathChanged() flag and a radio button ticked
    // earlier.
    TfPrefs& Dialog() { return prefs_->Dialog(); }
    bool Started() const { return started_; }

    /// The four desktop data files in the sample layout, `memos` memos and `items` to-do
    /// items; returns memo pad, address book, date book and to-do list paths.
    QStringList WriteFiles(int memos = 1, int items = 1, const QString& toDo = "todo/todo.dat") {
        // The order of this list is a convention of the whole class: 0 memo pad, 1 address book, 2
        // date book, 3 to-do list. The `missing` columns, PathsIni() and the checks on files[i]
        // all index by it.
        const QStringList paths = {Path("memopad/memopad.dat"), Path("address/address.dat"),
                                   Path("datebook/datebook.dat"), Path(toDo)};
        // mkpath() also succeeds when the folder is already there, so a second call with other
        // counts replaces the same files. That is how tests put newer data on disk behind a
        // running window.
        for (const QString& p : paths) QDir().mkpath(QFileInfo(p).absolutePath());
        fixtures::MemoPadBuilder memo;
        // Numbering starts at 1 and the number ends the text, so a find text of "MEMO 1" picks
        // exactly one of two memos. With ten memos or more it would match "Memo 10" as well.
        for (int i = 1; i <= memos; ++i) memo.Memo(i, "Memo " + std::to_string(i));
        memo.WriteTo(paths[0].toStdString());
        fixtures::AddressBookBuilder().WriteTo(paths[1].toStdString());
        fixtures::DateBookBuilder().WriteTo(paths[2].toStdString());
        fixtures::ToDoBuilder todo;
        for (int i = 1; i <= items; ++i) {
            fixtures::ToDoItem item;
            item.id = i;
            // "Item" shares no text with "Memo", so a filter written for the memos leaves the
            // to-do list empty. emptiedFindTextShowsEveryRecord() counts on that.
            item.description = "Item " + std::to_string(i);
            todo.Add(item);
        }
        todo.WriteTo(paths[3].toStdString());
        return paths;
    }

    /// The settings text naming the four files.
    static std::string PathsIni(const QStringList& p) {
        // The function is static because the paths mostly belong to another Run, the one that
        // wrote the files. The text ends with a line break, so a caller can append a further
        // section such as "[SETTINGS]\n..." directly.
        return "[MEMOPAD]\nMemoPadFile=" + p[0].toStdString() +
               "\n[ADDRESSBOOK]\nAddressBookFile=" + p[1].toStdString() +
               "\n[DATEBOOK]\nDateBookFile=" + p[2].toStdString() +
               "\n[TODOLIST]\nToDoListFile=" + p[3].toStdString() + "\n";
    }

    /// Opens the dialog modelessly (each show is an opening) and returns when it is up.
    void Open() {
        // show() returns at once, unlike exec(), so the test can go on clicking while the dialog
        // is up. The wait runs the event loop until the window is exposed. A failed wait is
        // recorded, but QVERIFY leaves just this helper and the calling test continues.
        Dialog().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog()));
    }
    // Goes through the real button, so whatever OK does in the program happens here too. The
    // dialog need not be closed afterwards: when the settings cannot be written it stays open, as
    // writeFailureStopsOk() checks.
    void Ok() { QTest::mouseClick(FramePart<QPushButton>(&Dialog(), "Button1"), Qt::LeftButton); }

    // Counts the memos loaded into the window's data, not the rows of its list. The two differ in
    // the first-run state, where no memo is loaded and the list still has two rows.
    size_t MemoCount() const { return window_->Work().MemoPad().Memos().size(); }

  private:
    QString settingsName_;
    // The order of these members matters, since they are destroyed from the last to the first: the
    // preferences go before the window they refer to, and the folder, which QTemporaryDir deletes,
    // goes after both. dir_ must also exist before the constructor's body calls Path().
    QTemporaryDir dir_;
    std::unique_ptr<TfMemViewer> window_;
    std::unique_ptr<Preferences> prefs_;
    bool started_ = false;
};

/// Types a text key by key, letters beyond ASCII too.
void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // The key code is unknown on purpose: a line edit inserts the text the event carries, so a
        // letter like "é" needs no key of its own. sendEvent() delivers straight to the widget and
        // returns once it is handled. The loop takes UTF-16 units, so a character made of two of
        // them would arrive as two separate keys.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

/// Clicks a check box or radio button on its box, where a click toggles it.
void ClickBox(QAbstractButton* b) {
    // Without a point, mouseClick() aims at the centre of the widget. In a control wider than its
    // caption the centre may lie outside the part that reacts, and the click would then change
    // nothing.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
}

}  // namespace

// Qt Test finds the tests as private slots. A slot with the ending _data supplies the rows for the
// slot of the same name, which runs once a row, with init() before and cleanup() after each run.
// Rows therefore share nothing but the functions installed in initTestCase() and whatever else
// lives for the whole process.
class TestPrefs : public QObject {
    Q_OBJECT

  private slots:
    // Pins what would otherwise come from the machine: the time stands still at 14 March 2026,
    // 10:20:30, and the time zone and formats are default-made values. The message box function
    // keeps the text alone, so tests compare neither its kind nor its caption. A real box would
    // wait for a click that no test gives.
    void initTestCase() {
        SetClock([] { return EncodeDateTime(2026, 3, 14, 10, 20, 30); });
        SetTimeZone([] { return TimeZoneInfo{}; });
        SetFormatSettings(FormatSettings{});
        SetMessageBox(
            [](QWidget*, MessageKind, const QString&, const QString& text) { Messages() << text; });
    }
    // The message list is static and outlives a test, so it is emptied here. Tests compare it as a
    // whole, and a message left from the row before would make them fail.
    void init() {
        Messages().clear();
        SetFileOpenDialog({});
    }
    // The functions set by the tests capture local variables by reference, and those are gone once
    // the test returns. Qt Test calls cleanup() after a failed check as well, so a test that
    // leaves early does not pass its function on to the next one.
    void cleanup() {
        SetFileOpenDialog({});
        UrlLabel::SetOpener({});
    }

    // ---- The form -------------------------------------------------------------------------

    void form() {
        // The title, size, tabs and buttons are read before the first show, as they must be right
        // from the creation of the dialog. Opening is put off until the checks that need a
        // laid-out page.
        Run run;
        TfPrefs& prefs = run.Dialog();
        QCOMPARE(prefs.windowTitle(), QStringLiteral("Prefs"));
        QCOMPARE(prefs.size(), QSize(419, 278));
        QVERIFY(!prefs.isVisible());  // created hidden
        QCOMPARE(FramePart<QTabWidget>(&prefs, "PrefPages")->count(), 5);
        const QStringList tabs = {"Files", "Display", "Date Book", "Filters", "About"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(FramePart<QTabWidget>(&prefs, "PrefPages")->tabText(i), tabs[i]);
        QVERIFY(FramePart<QPushButton>(&prefs, "Button1")->isDefault());
        QCOMPARE(FramePart<QPushButton>(&prefs, "Button1")->text(), QStringLiteral("OK"));
        QCOMPARE(FramePart<QPushButton>(&prefs, "Button2")->text(), QStringLiteral("Cancel"));
        // Every control lies inside its page.
        run.Open();
        // The page on top gives the area for all five, because a tab widget lays out a hidden page
        // when it is turned to and its own size may not be right before. geometry() is relative to
        // the parent, so the loop takes direct children alone; a radio button inside a group would
        // be measured from the group's corner.
        const QRect pageArea = FramePart<QTabWidget>(&prefs, "PrefPages")->currentWidget()->rect();
        for (QWidget* page :
             {FramePart<QWidget>(&prefs, "TabFileLoc"), FramePart<QWidget>(&prefs, "TabDisplay"),
              FramePart<QWidget>(&prefs, "TabSheet1"), FramePart<QWidget>(&prefs, "TabFilters"),
              FramePart<QWidget>(&prefs, "TabAbout")})
            for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(pageArea.contains(w->geometry()), qPrintable(w->objectName()));
        QCOMPARE(FramePart<QLineEdit>(&prefs, "ePassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(FramePart<QLineEdit>(&prefs, "ePassword")->maxLength(), 255);
        QCOMPARE(FramePart<QSpinBox>(&prefs, "eStartTime")->minimum(), 0);
        QCOMPARE(FramePart<QSpinBox>(&prefs, "eStartTime")->maximum(), 23);
        // Without wrapping, a step up at the last hour stays there instead of jumping to 0. The
        // row "end hour up at 23 stays" in writesEdits_data() tests the same rule on the end hour.
        QVERIFY(!FramePart<QSpinBox>(&prefs, "eStartTime")->wrapping());
        // This limit also shapes what is read: a stored 45 is shown as 30, as a row of read_data()
        // expects.
        QCOMPARE(FramePart<QSpinBox>(&prefs, "RzSEDays")->maximum(), 30);
        QCOMPARE(FramePart<QToolButton>(&prefs, "beTDFileButton")->toolTip(),
                 QStringLiteral("Select File"));
        QCOMPARE(FramePart<QLabel>(&prefs, "lVersion")->text(),
                 QStringLiteral("Lodestar version 0.9 Beta 1"));
        QVERIFY(FramePart<QLabel>(&prefs, "lVersion")->font().bold());
        QCOMPARE(FramePart<QLabel>(&prefs, "lVersion")->font().pixelSize(), 20);
        QCOMPARE(FramePart<QLabel>(&prefs, "Image1")->pixmap().size(), QSize(114, 41));
        QTest::keyClick(&prefs, Qt::Key_Escape);
        QVERIFY(!prefs.isVisible());
    }

    // The first column is the object name by which the control is found. The captions are compared
    // exactly, so the spelling "Hilight" and the blank at the end of the tray caption are part of
    // what is tested.
    void captions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("cbPrivate") << "cbPrivate"
                                   << "Show Private Entries";
        QTest::newRow("cbDeleted") << "cbDeleted"
                                   << "Show Deleted Entries";
        QTest::newRow("cbAlpha") << "cbAlpha"
                                 << "Alphabetize Memos";
        QTest::newRow("Button3") << "Button3"
                                 << "Reload";
        QTest::newRow("Button4") << "Button4"
                                 << "Default";
        QTest::newRow("cbShowTimed") << "cbShowTimed"
                                     << "Show Timed Events";
        QTest::newRow("cbShowUntimed") << "cbShowUntimed"
                                       << "Show Untimed Events";
        QTest::newRow("cbAlarmsEnabled") << "cbAlarmsEnabled"
                                         << "Enable Alarms";
        QTest::newRow("chSounds") << "chSounds"
                                  << "Alarm Sound";
        QTest::newRow("cbShowMissedAlarms") << "cbShowMissedAlarms"
                                            << "Show missed alarms at startup";
        QTest::newRow("rbNoFilter") << "rbNoFilter"
                                    << "No Filter";
        QTest::newRow("rbHilight") << "rbHilight"
                                   << "Hilight Entries Containing:";
        QTest::newRow("rbShowonly") << "rbShowonly"
                                    << "Show Entries Containing:";
        QTest::newRow("cgClickMode") << "cgClickMode"
                                     << "Tray Icon Left-Click Behavior: ";
        QTest::newRow("rgAddressSort") << "rgAddressSort"
                                       << "Sort Address Book Entries by:";
        QTest::newRow("rgTimeFormat") << "rgTimeFormat"
                                      << "Time Format";
    }
    void captions() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        Run run;
        QObject* control = run.Dialog().findChild<QObject*>(name);
        QVERIFY2(control, qPrintable(name));
        // One test serves two kinds of control. Buttons and check boxes have a "text" property; a
        // group box has none, so property() returns an invalid value and the title is taken.
        // "rgTimeFormat" thus yields "Time Format" by the second way.
        const QString text = control->property("text").isValid()
                                 ? control->property("text").toString()
                                 : control->property("title").toString();
        QCOMPARE(text, caption);
    }

    void labels() {
        Run run;
        TfPrefs& prefs = run.Dialog();
        QStringList texts;
        // Searches through all levels of the dialog and takes hidden labels too, so the texts on
        // pages not yet turned to are found. The loop below looks for texts and not for object
        // names, so a label may be renamed or moved without breaking it.
        for (QLabel* l : prefs.findChildren<QLabel*>()) texts << l->text();
        for (const char* t :
             {"Preferences", "Address Book File   (i.e. ~/Organizer/YourName/Address/address.dat)",
              "Date Book File   (i.e. ~/Organizer/YourName/Datebook/datebook.dat)",
              "MemoPad File   (i.e. ~/Organizer/YourName/Memopad/memopad.dat)",
              "To Do List File   (i.e. ~/Organizer/YourName/Todo/todo.dat)", "Password", "Font",
              "Week begins on:", "Start Time:", "End Time:", ":00", "For up to ", "days",
              "For the latest version, visit my web site at "})
            QVERIFY2(texts.contains(QString::fromLatin1(t)), t);
        // The position of an entry is the number kept in the settings: WeekStartDay=1 selects
        // index 1, Monday, and SortOrder=1 selects the company order. Reordering these entries
        // would change the meaning of settings files already written, which is why the positions
        // are pinned and not just the texts.
        QCOMPARE(FramePart<QComboBox>(&prefs, "cbWeekDay")->itemText(0), QStringLiteral("Sunday"));
        QCOMPARE(FramePart<QComboBox>(&prefs, "cbWeekDay")->itemText(1), QStringLiteral("Monday"));
        QCOMPARE(FramePart<RadioGroup>(&prefs, "cgClickMode")->Button(0)->text(),
                 QStringLiteral("Always Show"));
        QCOMPARE(FramePart<RadioGroup>(&prefs, "cgClickMode")->Button(1)->text(),
                 QStringLiteral("Toggle Show/Hide"));
        QCOMPARE(FramePart<RadioGroup>(&prefs, "rgAddressSort")->Button(0)->text(),
                 QStringLiteral("Last Name, First Name"));
        QCOMPARE(FramePart<RadioGroup>(&prefs, "rgAddressSort")->Button(1)->text(),
                 QStringLiteral("Company, Last Name"));
        QCOMPARE(FramePart<RadioGroup>(&prefs, "rgTimeFormat")->Button(0)->text(),
                 QStringLiteral("12 Hour"));
        QCOMPARE(FramePart<RadioGroup>(&prefs, "rgTimeFormat")->Button(1)->text(),
                 QStringLiteral("24 Hour"));
        // The carriers of the alarm settings are never shown.
        run.Open();
        // The page has to be on top first. A widget on a covered page reports itself as not
        // visible whatever its own state, so the loop would pass without testing anything. The
        // check on cbShowTimed at the end proves that this page is really showing.
        FramePart<QTabWidget>(&prefs, "PrefPages")->setCurrentIndex(TfPrefs::kDateBook);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 FramePart<QCheckBox>(&prefs, "chSounds"),
                 FramePart<QLineEdit>(&prefs, "eAlarmWAV"),
                 FramePart<QCheckBox>(&prefs, "cbShowMissedAlarms"),
                 FramePart<QSpinBox>(&prefs, "RzSEDays"), FramePart<QLabel>(&prefs, "lForUpTo"),
                 FramePart<QLabel>(&prefs, "lDays")})
            QVERIFY(!w->isVisible());
        QVERIFY(FramePart<QCheckBox>(&prefs, "cbShowTimed")->isVisible());
    }

    void radioButtonsInsideTheirFrames() {
        // Every entry of a radio group stands inside the frame, below its caption.
        Run run;
        TfPrefs& prefs = run.Dialog();
        run.Open();
        for (RadioGroup* group : {FramePart<RadioGroup>(&prefs, "cgClickMode"),
                                  FramePart<RadioGroup>(&prefs, "rgAddressSort"),
                                  FramePart<RadioGroup>(&prefs, "rgTimeFormat")}) {
            // The option is filled by hand because the group box's own method for it is protected.
            // The title and the two sub-controls tell the style that caption and frame take up
            // room, so the contents rectangle leaves them out. Both that rectangle and the
            // buttons' geometry count from the group's corner, provided the buttons are its direct
            // children.
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect inside = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                QStyle::SC_GroupBoxContents, group);
            for (int i = 0; i < group->Count(); ++i)
                QVERIFY2(inside.contains(group->Button(i)->geometry()),
                         qPrintable(group->Button(i)->text()));
        }
    }

    // ---- Opening: the dialog read ---------------------------------------------------------

    void read_data() {
        // A row is a settings text, the object name of a control and the state the control must
        // show, written as text so that one test can serve line edits, check boxes, numbers and
        // lists. Rows with an empty text start without a settings file and so give the defaults.
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file, memo path") << ""
                                            << "beMPFile"
                                            << "~/Organizer/YourName/memopad/memopad.dat";
        QTest::newRow("no file, to-do path") << ""
                                             << "beTDFile"
                                             << "~/Organizer/YourName/todo/todo.dat";
        QTest::newRow("no file, private") << ""
                                          << "cbPrivate"
                                          << "1";
        QTest::newRow("no file, deleted") << ""
                                          << "cbDeleted"
                                          << "0";
        QTest::newRow("no file, alarms") << ""
                                         << "cbAlarmsEnabled"
                                         << "1";
        QTest::newRow("no file, start") << ""
                                        << "eStartTime"
                                        << "9";
        QTest::newRow("no file, end") << ""
                                      << "eEndTime"
                                      << "17";
        QTest::newRow("no file, sound file") << ""
                                             << "eAlarmWAV"
                                             << "ding.wav";
        QTest::newRow("no file, sound") << ""
                                        << "chSounds"
                                        << "1";
        QTest::newRow("no file, time format") << ""
                                              << "rgTimeFormat"
                                              << "0";
        QTest::newRow("address path") << "[ADDRESSBOOK]\nAddressBookFile=/d/a.dat\n"
                                      << "beABFile"
                                      << "/d/a.dat";
        QTest::newRow("date book path, other case") << "[datebook]\ndatebookfile=/d/db.dat\n"
                                                    << "beDBFile"
                                                    << "/d/db.dat";
        QTest::newRow("to-do path, section spelt ToDoList") << "[ToDoList]\nToDoListFile=/d/t.dat\n"
                                                            << "beTDFile"
                                                            << "/d/t.dat";
        // A switch is read as a number, and any value but 0 ticks the box; this row uses 2 to tell
        // that apart from a test for 1.
        QTest::newRow("deleted 2 is true") << "[SETTINGS]\nShowDeleted=2\n"
                                           << "cbDeleted"
                                           << "1";
        // "yes" is not a number, so the default stands. ShowPrivate suits the row because its
        // default is 1: had the text been read as 0, the box would be empty and the row would
        // fail.
        QTest::newRow("private yes is default") << "[SETTINGS]\nShowPrivate=yes\n"
                                                << "cbPrivate"
                                                << "1";
        QTest::newRow("Monday") << "[DATEBOOK]\nWeekStartDay=1\n"
                                << "cbWeekDay"
                                << "1";
        QTest::newRow("toggle") << "[SETTINGS]\nTrayClickMode=1\n"
                                << "cgClickMode"
                                << "1";
        // The group has buttons for 0 and 1 alone. A 2 must tick neither rather than fall back to
        // the first, since the value is to survive an OK, as carriesUnshownValues() checks.
        QTest::newRow("tray mode 2 ticks none") << "[SETTINGS]\nTrayClickMode=2\n"
                                                << "cgClickMode"
                                                << "none";
        QTest::newRow("company") << "[ADDRESSBOOK]\nSortOrder=1\n"
                                 << "rgAddressSort"
                                 << "1";
        QTest::newRow("alpha") << "[MEMOPAD]\nAlphaMemos=1\n"
                               << "cbAlpha"
                               << "1";
        QTest::newRow("24 hour") << "[DATEBOOK]\nMilitaryTime=1\n"
                                 << "rgTimeFormat"
                                 << "1";
        QTest::newRow("start 7") << "[DATEBOOK]\nStartTime=7\n"
                                 << "eStartTime"
                                 << "7";
        QTest::newRow("start abc shows 9") << "[DATEBOOK]\nStartTime=abc\n"
                                           << "eStartTime"
                                           << "9";
        // A number that can be read but lies outside the box's range goes to the nearest end, so
        // 30 becomes 23. Text that is no number takes the default instead, as "abc" does in the
        // row for the start hour, which shows 9.
        QTest::newRow("end 30 shows 23") << "[DATEBOOK]\nEndTime=30\n"
                                         << "eEndTime"
                                         << "23";
        QTest::newRow("missed days") << "[DATEBOOK]\nMissedAlarmDays=12\n"
                                     << "RzSEDays"
                                     << "12";
        QTest::newRow("missed days 45 at the end") << "[DATEBOOK]\nMissedAlarmDays=45\n"
                                                   << "RzSEDays"
                                                   << "30";
        QTest::newRow("timed off") << "[DATEBOOK]\nShowTimed=0\n"
                                   << "cbShowTimed"
                                   << "0";
        QTest::newRow("untimed off") << "[DATEBOOK]\nShowUntimed=0\n"
                                     << "cbShowUntimed"
                                     << "0";
        QTest::newRow("sound file") << "[DATEBOOK]\nAlarmWAV=bell.wav\n"
                                    << "eAlarmWAV"
                                    << "bell.wav";
    }
    void read() {
        QFETCH(QString, ini);
        QFETCH(QString, control);
        QFETCH(QString, expected);
        Run run(ini.toStdString());
        // Creating the Run is not enough, because the boxes are filled when the dialog is shown
        // and are still empty before.
        run.Open();
        QObject* c = run.Dialog().findChild<QObject*>(control);
        QVERIFY(c);
        QString actual;
        // The control's class decides how its state becomes text. None of the classes tried is
        // derived from another one in the chain, so the order of the casts does not affect the
        // result.
        if (auto* e = qobject_cast<QLineEdit*>(c))
            actual = e->text();
        else if (auto* b = qobject_cast<QCheckBox*>(c))
            actual = b->isChecked() ? "1" : "0";
        else if (auto* s = qobject_cast<QSpinBox*>(c))
            actual = QString::number(s->value());
        else if (auto* cb = qobject_cast<QComboBox*>(c))
            actual = QString::number(cb->currentIndex());
        else if (auto* g = qobject_cast<RadioGroup*>(c)) {
            // Stays "none" if no button of the group is ticked, which is the expected answer for
            // TrayClickMode=2.
            actual = "none";
            for (int i = 0; i < g->Count(); ++i)
                if (g->Button(i)->isChecked()) actual = QString::number(i);
        }
        QCOMPARE(actual, expected);
    }

    void readsWindow_data() {
        QTest::addColumn<int>("filterMode");
        QTest::addColumn<QString>("ticked");
        QTest::newRow("0") << 0 << "rbNoFilter";
        QTest::newRow("1") << 1 << "rbHilight";
        QTest::newRow("2") << 2 << "rbShowonly";
        // No button stands for 7, so the opening must leave the ticks as they are. The test ticks
        // rbHilight beforehand, and that tick has to be found again.
        QTest::newRow("7 leaves them") << 7 << "rbHilight";
    }
    void readsWindow() {
        QFETCH(int, filterMode);
        QFETCH(QString, ticked);
        // There is no settings file in this test, so the filter and the font shown can come from
        // the window alone. They are the values the dialog takes from there and not from the file.
        Run run;
        TfPrefs& prefs = run.Dialog();
        // The window holds code-page bytes; its settings the UTF-8 text.
        run.Window().ChangeSettings([](Settings& s) { s.FindString = "SM\xc3\x89TH"; });
        run.Window().SetFontName(QStringLiteral("Liberation Mono"));
        FramePart<QRadioButton>(&prefs, "rbHilight")->setChecked(true);  // from an earlier opening
        run.Window().ChangeSettings([&](Settings& s) { s.FilterType = filterMode; });
        run.Open();
        // The two bytes C3 89 set above are one letter in UTF-8, É. The box must show five
        // characters; reading the bytes one by one would give six.
        QCOMPARE(FramePart<QLineEdit>(&prefs, "FindStr")->text(), QString::fromUtf8("SM\u00c9TH"));
        QVERIFY(prefs.findChild<QRadioButton*>(ticked)->isChecked());
        QCOMPARE(FramePart<QFontComboBox>(&prefs, "RzFontComboBox1")->currentText(),
                 QStringLiteral("Liberation Mono"));
        // Choosing a font in the box changes the window at once, so filling the box on opening
        // could do so too. The window must still have the font it had before.
        QCOMPARE(run.Window().FontName(), QStringLiteral("Liberation Mono"));
    }

    // ---- OK: the dialog write -------------------------------------------------------------

    void writesEveryKey_data() {
        // The expected values have two sources: most rows hold the dialog's defaults, while
        // FindString, FilterType and FontName hold what the test puts into the window before
        // opening.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("MemoPadFile") << "MEMOPAD"
                                     << "MemoPadFile"
                                     << "~/Organizer/YourName/memopad/memopad.dat";
        QTest::newRow("AddressBookFile") << "ADDRESSBOOK"
                                         << "AddressBookFile"
                                         << "~/Organizer/YourName/address/address.dat";
        QTest::newRow("DateBookFile") << "DATEBOOK"
                                      << "DateBookFile"
                                      << "~/Organizer/YourName/datebook/datebook.dat";
        QTest::newRow("ToDoListFile") << "TODOLIST"
                                      << "ToDoListFile"
                                      << "~/Organizer/YourName/todo/todo.dat";
        QTest::newRow("ShowPrivate") << "SETTINGS"
                                     << "ShowPrivate"
                                     << "1";
        QTest::newRow("ShowDeleted") << "SETTINGS"
                                     << "ShowDeleted"
                                     << "0";
        QTest::newRow("FindString") << "SETTINGS"
                                    << "FindString"
                                    << "JONES";
        QTest::newRow("FilterType") << "SETTINGS"
                                    << "FilterType"
                                    << "2";
        QTest::newRow("WeekStartDay") << "DATEBOOK"
                                      << "WeekStartDay"
                                      << "0";
        QTest::newRow("TrayClickMode") << "SETTINGS"
                                       << "TrayClickMode"
                                       << "0";
        QTest::newRow("SortOrder") << "ADDRESSBOOK"
                                   << "SortOrder"
                                   << "0";
        QTest::newRow("AlarmsEnabled") << "DATEBOOK"
                                       << "AlarmsEnabled"
                                       << "1";
        QTest::newRow("ShowTimed") << "DATEBOOK"
                                   << "ShowTimed"
                                   << "1";
        QTest::newRow("ShowUntimed") << "DATEBOOK"
                                     << "ShowUntimed"
                                     << "1";
        // This is the one key that an untouched OK must not write. An empty value would make a
        // settings file without a password look like one whose password was removed.
        QTest::newRow("Password absent") << "SETTINGS"
                                         << "Password"
                                         << "<absent>";
        QTest::newRow("AlphaMemos") << "MEMOPAD"
                                    << "AlphaMemos"
                                    << "0";
        QTest::newRow("FontName") << "SETTINGS"
                                  << "FontName"
                                  << "Liberation Mono";
        QTest::newRow("ShowMissedAlarms") << "DATEBOOK"
                                          << "ShowMissedAlarms"
                                          << "0";
        QTest::newRow("MissedAlarmDays") << "DATEBOOK"
                                         << "MissedAlarmDays"
                                         << "0";
        QTest::newRow("AlarmWAV") << "DATEBOOK"
                                  << "AlarmWAV"
                                  << "ding.wav";
        QTest::newRow("AlarmSound") << "DATEBOOK"
                                    << "AlarmSound"
                                    << "1";
        QTest::newRow("StartTime") << "DATEBOOK"
                                   << "StartTime"
                                   << "9";
        QTest::newRow("EndTime") << "DATEBOOK"
                                 << "EndTime"
                                 << "17";
        QTest::newRow("MilitaryTime") << "DATEBOOK"
                                      << "MilitaryTime"
                                      << "0";
    }
    void writesEveryKey() {
        // No settings file at all: OK, untouched, writes every key of the batch with the
        // dialog defaults and the window's values.
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        Run run;
        // Proves that the start alone writes no file, so whatever is read at the end was written
        // by OK.
        QVERIFY(!QFile::exists(QString::fromStdString(run.Settings())));
        // Set after the start and before the opening: the dialog picks up the find text and the
        // filter from the window as it is shown, and OK then writes them to the file.
        run.Window().ChangeSettings([](Settings& s) {
            s.FindString = "JONES";
            s.FilterType = 2;
        });
        run.Window().SetFontName(QStringLiteral("Liberation Mono"));
        run.Open();
        run.Ok();
        QVERIFY(!run.Dialog().isVisible());
        QCOMPARE(
            QString::fromStdString(ReadKey(run.Settings(), qPrintable(section), qPrintable(key))),
            expected);
    }

    void writeOrder() {
        Run run;
        run.Open();
        FramePart<QLineEdit>(&run.Dialog(), "ePassword")->setFocus();
        // The password has to be typed, because an untouched box leaves its key out. The file
        // would then hold 23 keys, and inOrder() would fail to find "Password".
        QTest::keyClicks(FramePart<QLineEdit>(&run.Dialog(), "ePassword"), "pw");
        run.Ok();
        // The keys of each section come in the order OK writes them.
        QFile f(QString::fromStdString(run.Settings()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList keys;
        // The file is read as raw lines, since IniFile answers by name and would not reveal the
        // order. The text before the first "=" is the key, so a value may contain further "="
        // signs. Section headings and blank lines have none and drop out.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.contains('=')) keys << QString::fromLatin1(line.left(line.indexOf('=')));
        const QStringList settingsKeys = {"ShowPrivate", "ShowDeleted",   "FindString",
                                          "FilterType",  "TrayClickMode", "Password",
                                          "FontName"};
        const QStringList dateBookKeys = {"DateBookFile",    "WeekStartDay", "AlarmsEnabled",
                                          "ShowTimed",       "ShowUntimed",  "ShowMissedAlarms",
                                          "MissedAlarmDays", "AlarmWAV",     "AlarmSound",
                                          "StartTime",       "EndTime",      "MilitaryTime"};
        // Checks the relative order, so keys of another list may stand in between. A key that is
        // not there has the position -1, which is not above `last`, so it fails the test as a
        // misplaced one does. Positions 0, 3, 2, for example, stop at the third. One flat list is
        // enough because no key name occurs in two sections.
        auto inOrder = [&](const QStringList& wanted) {
            qsizetype last = -1;
            for (const QString& k : wanted) {
                const qsizetype at = keys.indexOf(k);
                if (at <= last) return false;
                last = at;
            }
            return true;
        };
        QVERIFY2(inOrder(settingsKeys), qPrintable(keys.join(',')));
        QVERIFY2(inOrder(dateBookKeys), qPrintable(keys.join(',')));
        QCOMPARE(keys.size(), 24);
    }

    // The rows name a control and the key its edit must reach. The test makes one edit that suits
    // the kind of control: second entry of a group or list, one step up for a number, one click on
    // a box. Most results are therefore 1, and the start hour goes from its default 9 to 10.
    void writesEdits_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("24 Hour") << "rgTimeFormat"
                                 << "DATEBOOK"
                                 << "MilitaryTime"
                                 << "1";
        QTest::newRow("Monday") << "cbWeekDay"
                                << "DATEBOOK"
                                << "WeekStartDay"
                                << "1";
        QTest::newRow("toggle") << "cgClickMode"
                                << "SETTINGS"
                                << "TrayClickMode"
                                << "1";
        QTest::newRow("company") << "rgAddressSort"
                                 << "ADDRESSBOOK"
                                 << "SortOrder"
                                 << "1";
        QTest::newRow("start hour up") << "eStartTime"
                                       << "DATEBOOK"
                                       << "StartTime"
                                       << "10";
        QTest::newRow("end hour up at 23 stays") << "eEndTime"
                                                 << "DATEBOOK"
                                                 << "EndTime"
                                                 << "23";
        QTest::newRow("deleted") << "cbDeleted"
                                 << "SETTINGS"
                                 << "ShowDeleted"
                                 << "1";
        QTest::newRow("alphabetic") << "cbAlpha"
                                    << "MEMOPAD"
                                    << "AlphaMemos"
                                    << "1";
        QTest::newRow("highlight") << "rbHilight"
                                   << "SETTINGS"
                                   << "FilterType"
                                   << "1";
    }
    void writesEdits() {
        QFETCH(QString, control);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The end hour starts on the last value allowed, so that the step up has nowhere to go.
        // Every other control starts on its default.
        Run run("[DATEBOOK]\nEndTime=23\n");
        run.Open();
        QObject* c = run.Dialog().findChild<QObject*>(control);
        // A radio group is not itself a button, so it is handled by clicking its second button.
        // The last branch takes the check boxes and the single radio button of the filter page.
        if (auto* g = qobject_cast<RadioGroup*>(c))
            ClickBox(g->Button(1));
        else if (auto* cb = qobject_cast<QComboBox*>(c))
            cb->setCurrentIndex(1);
        else if (auto* s = qobject_cast<QSpinBox*>(c))
            s->stepUp();
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            ClickBox(b);
        run.Ok();
        QCOMPARE(
            QString::fromStdString(ReadKey(run.Settings(), qPrintable(section), qPrintable(key))),
            expected);
    }

    void carriesUnshownValues() {
        // Values the dialog cannot show, and the hidden alarm controls, pass from read to write.
        Run run(
            "[SETTINGS]\nTrayClickMode=2\n[DATEBOOK]\nWeekStartDay=5\nShowMissedAlarms=1\n"
            "MissedAlarmDays=12\nAlarmWAV=bell.wav\nAlarmSound=0\n");
        run.Open();
        // With ShowMissedAlarms=1 the days box is enabled, and with AlarmSound=0 the sound file
        // box is not. Being disabled or hidden must not keep a box from being written, which the
        // checks on MissedAlarmDays and AlarmWAV below confirm.
        QVERIFY(FramePart<QSpinBox>(&run.Dialog(), "RzSEDays")->isEnabled());
        QVERIFY(!FramePart<QLineEdit>(&run.Dialog(), "eAlarmWAV")->isEnabled());
        run.Ok();
        const std::string p = run.Settings();
        // No entry of the dialog stands for these two values, so there is no selection to turn
        // into a number. The value that was read must be written back as long as the user picks
        // nothing else; otherwise opening the dialog and pressing OK would damage a setting.
        QCOMPARE(ReadKey(p, "SETTINGS", "TrayClickMode"), std::string("2"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "WeekStartDay"), std::string("5"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "ShowMissedAlarms"), std::string("1"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "MissedAlarmDays"), std::string("12"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "AlarmWAV"), std::string("bell.wav"));
        QCOMPARE(ReadKey(p, "DATEBOOK", "AlarmSound"), std::string("0"));
        // The same values must also reach the window and not just the file, since OK hands over
        // its settings to both.
        QCOMPARE(run.Window().CurrentSettings().TrayClickMode, 2);
        QCOMPARE(run.Window().View().WeekStartDay, 5);
    }

    void filterBoxCapitals() {
        Run run;
        TfPrefs& prefs = run.Dialog();
        run.Open();
        FramePart<QTabWidget>(&prefs, "PrefPages")->setCurrentIndex(TfPrefs::kFilters);
        // The page is turned to and the box given the focus first, as a user would do it, so that
        // the keys arrive in a visible line edit.
        FramePart<QLineEdit>(&prefs, "FindStr")->setFocus();
        QTest::keyClicks(FramePart<QLineEdit>(&prefs, "FindStr"), "smith & co 1a");
        // The letters are changed to capitals while they are typed, before any OK; digits, blanks
        // and "&" pass as they are. Thus the file, the window and the lists all get the same text.
        QCOMPARE(FramePart<QLineEdit>(&prefs, "FindStr")->text(), QStringLiteral("SMITH & CO 1A"));
        ClickBox(FramePart<QRadioButton>(&prefs, "rbShowonly"));
        run.Ok();
        QCOMPARE(ReadKey(run.Settings(), "SETTINGS", "FindString"), std::string("SMITH & CO 1A"));
        QCOMPARE(ReadKey(run.Settings(), "SETTINGS", "FilterType"), std::string("2"));
        QCOMPARE(run.Window().View().FindString, std::string("SMITH & CO 1A"));
        QCOMPARE(run.Window().View().FilterType, FilterMode::Filter);
        // Looks past the window's settings into the date book itself, to prove that the new find
        // text was handed on to the loaded data.
        QCOMPARE(run.Window().Work().DateBook().FindString(), std::string("SMITH & CO 1A"));
    }

    // "Show Entries Containing" with the find text emptied: the lists filter nothing and show
    // every record again, while the page menu keeps its filter entries disabled.
    void emptiedFindTextShowsEveryRecord() {
        // This Run is there for its folder, where the data files live. It is declared first and so
        // destroyed last, which keeps the files in place for as long as the second Run needs them.
        Run seed;
        const QStringList files = seed.WriteFiles(2, 2);
        // Mode 2 shows the matching entries alone. "MEMO 1" matches "Memo 1" without regard to
        // case, so one memo of two is left; neither "Item 1" nor "Item 2" contains it, so the
        // to-do list is empty.
        Run again(Run::PathsIni(files) + "[SETTINGS]\nFilterType=2\nFindString=MEMO 1\n");
        TfMemViewer& w = again.Window();
        QVERIFY(again.Started());
        QCOMPARE(w.PageOf<MemoPage>().memoList->count(), 1);
        QCOMPARE(w.PageOf<ToDoPages>().TDListBox->count(), 0);
        TfPrefs& prefs = again.Dialog();
        again.Open();
        FramePart<QTabWidget>(&prefs, "PrefPages")->setCurrentIndex(TfPrefs::kFilters);
        QVERIFY(FramePart<QRadioButton>(&prefs, "rbShowonly")->isChecked());
        FramePart<QLineEdit>(&prefs, "FindStr")->clear();
        again.Ok();
        // The mode itself stays on filtering; it is the empty find text that lets everything
        // through. Code that asks whether a filter is at work therefore has to look at both
        // values.
        QCOMPARE(w.View().FilterType, FilterMode::Filter);
        QCOMPARE(w.View().FindString, std::string());
        QCOMPARE(w.PageOf<MemoPage>().memoList->count(), 2);
        QCOMPARE(w.PageOf<ToDoPages>().TDListBox->count(), 2);
        // Brings the menu entries up to date. It is called directly because no menu is opened in
        // this test.
        w.PreparePageMenu();
        for (QAction* a :
             {MenuEntry(&w, "ABPopup", "Filter2"), MenuEntry(&w, "ABPopup", "Highlight1"),
              MenuEntry(&w, "ABPopup", "NoFilter1")})
            QVERIFY(!a->isEnabled());
    }

    void appliesToWindow() {
        Run run(
            "[SETTINGS]\nShowPrivate=0\nShowDeleted=1\n[MEMOPAD]\nAlphaMemos=1\n"
            "[ADDRESSBOOK]\nSortOrder=1\n[DATEBOOK]\nShowTimed=0\n"
            "StartTime=6\nEndTime=20\nMilitaryTime=1\nWeekStartDay=1\n"
            "[TODOLIST]\nToDoListFile=/x/todo.dat\n");
        TfMemViewer& w = run.Window();
        // The window starts on other values: OK pushes the dialog's.
        w.ChangeSettings([](Settings& s) {
            // The window has already read the same file at its start, so without these changes the
            // checks below would hold before OK did anything. Here nearly every value is set
            // against the one in the file. TrayClickMode has no key in the file, so its 1 must
            // give way to the default 0.
            s.ShowPrivate = true;
            s.ShowDeleted = false;
            s.AlphaMemos = false;
            s.SortOrder = 0;
            s.ShowTimed = true;
            s.StartTime = 9;
            s.EndTime = 17;
            s.MilitaryTime = false;
            s.WeekStartDay = 0;
            s.TrayClickMode = 1;
            s.ToDoListFile.clear();
        });
        run.Open();
        // The file has no AlarmsEnabled key, so the box opens ticked and a single click turns it
        // off.
        ClickBox(FramePart<QCheckBox>(&run.Dialog(), "cbAlarmsEnabled"));  // off
        run.Ok();
        QVERIFY(!w.View().ShowPrivate);
        QVERIFY(w.View().ShowDeleted);
        QVERIFY(w.View().AlphaMemos);
        QCOMPARE(w.View().SortOrder, 1);
        QVERIFY(!w.View().AlarmsEnabled);
        // The timer has to stop along with the setting. The check after the second OK proves the
        // other direction.
        QVERIFY(!FramePart<QTimer>(&w, "Timer1")->isActive());
        QVERIFY(!w.View().ShowTimed);
        // Neither the file nor the changes above name this value, so it must come through OK at
        // its default.
        QVERIFY(w.View().ShowUntimed);
        QCOMPARE(w.View().StartTime, 6);
        QCOMPARE(w.View().EndTime, 20);
        QVERIFY(w.View().MilitaryTime);
        QCOMPARE(w.CurrentSettings().ToDoListFile, std::string("/x/todo.dat"));
        QCOMPARE(w.View().WeekStartDay, 1);
        QCOMPARE(w.CurrentSettings().TrayClickMode, 0);
        QVERIFY(w.InFirstRunState());  // the files are missing: no load
        // Alarms back on start the timer again.
        run.Open();
        // This opening reads the 0 that the OK before has just written, so the box is empty and
        // one click ticks it.
        ClickBox(FramePart<QCheckBox>(&run.Dialog(), "cbAlarmsEnabled"));
        run.Ok();
        QVERIFY(FramePart<QTimer>(&w, "Timer1")->isActive());
    }

    // ---- The password ---------------------------------------------------------------------

    void passwordBox_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("absent") << "<absent>" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("legacy of blanks") << "@@@" << false;
        QTest::newRow("legacy") << "legacy" << true;
        QTest::newRow("current") << "current" << true;
    }
    void passwordBox() {
        QFETCH(QString, stored);
        QFETCH(bool, placeholder);
        Run run;  // started without a password, so the gate asks nothing
        // The file is written after the window has started and before the opening, so the dialog
        // meets a password that the start knew nothing of.
        if (stored != "<absent>") {
            const std::string value = stored == "current"  ? MakeStoredPassword("Secret")
                                      : stored == "legacy" ? std::string("\xa6\xca\xc6")  // Sec
                                                           : stored.toStdString();
            WriteText(QString::fromStdString(run.Settings()),
                      "[SETTINGS]\nPassword=" + value + "\n");
        }
        run.Open();
        QCOMPARE(FramePart<QLineEdit>(&run.Dialog(), "ePassword")->text(),
                 placeholder ? TfPrefs::PasswordPlaceholder() : QString());
        // Filling the box must not count as an edit. If it did, an OK without any typing would
        // store the placeholder as the new password.
        QVERIFY(!run.Dialog().PasswordEdited());
        // Whatever it holds shows as one "*" a character, typed text too.
        QCOMPARE(FramePart<QLineEdit>(&run.Dialog(), "ePassword")->displayText(),
                 QString(FramePart<QLineEdit>(&run.Dialog(), "ePassword")->text().size(), '*'));
        FramePart<QLineEdit>(&run.Dialog(), "ePassword")->clear();
        // Four characters are typed, a blank among them, and four signs must appear. The box is
        // cleared first, so the count does not depend on whether a placeholder stood there.
        QTest::keyClicks(FramePart<QLineEdit>(&run.Dialog(), "ePassword"), "Ab 7");
        QCOMPARE(FramePart<QLineEdit>(&run.Dialog(), "ePassword")->displayText(), QString("****"));
    }

    void passwordStore_data() {
        QTest::addColumn<QString>("stored");    // "legacy", "current" or "none"
        QTest::addColumn<QString>("action");    // "untouched", "emptied" or a new password
        QTest::addColumn<QString>("expected");  // "unchanged", "absent", "empty", "current:<pw>"
        QTest::newRow("legacy untouched stays legacy") << "legacy"
                                                       << "untouched"
                                                       << "unchanged";
        QTest::newRow("current untouched") << "current"
                                           << "untouched"
                                           << "unchanged";
        QTest::newRow("none untouched stays absent") << "none"
                                                     << "untouched"
                                                     << "absent";
        QTest::newRow("legacy emptied") << "legacy"
                                        << "emptied"
                                        << "empty";
        QTest::newRow("current emptied") << "current"
                                         << "emptied"
                                         << "empty";
        QTest::newRow("new on none") << "none"
                                     << "New Pass"
                                     << "current:New Pass";
        QTest::newRow("new replaces legacy") << "legacy"
                                             << "Other"
                                             << "current:Other";
        // Blanks at both ends are cut before the password is stored, while the one inside "New
        // Pass" is kept, as that row shows.
        QTest::newRow("blanks around are trimmed") << "none"
                                                   << "  Pad  "
                                                   << "current:Pad";
        QTest::newRow("a letter beyond ASCII") << "none"
                                               << "Caf\u00e9"
                                               << "current:Caf\u00e9";
        // After the cut nothing is left, so this has the same effect as emptying the box: the old
        // password goes, and the key stays with an empty value.
        QTest::newRow("only blanks removes") << "legacy"
                                             << "   "
                                             << "empty";
    }
    void passwordStore() {
        QFETCH(QString, stored);
        QFETCH(QString, action);
        QFETCH(QString, expected);
        Run run;
        // Stays empty when nothing is stored. No row combines "none" with "unchanged", so the
        // comparison with it is made just where a password was written.
        std::string before;
        if (stored == "legacy") before = "\xa6\xca\xc6";  // "Sec" in the legacy form
        if (stored == "current") before = MakeStoredPassword("Secret");
        if (stored != "none")
            WriteText(QString::fromStdString(run.Settings()),
                      "[SETTINGS]\nPassword=" + before + "\n");
        TfPrefs& prefs = run.Dialog();
        run.Open();
        FramePart<QTabWidget>(&prefs, "PrefPages")->setCurrentIndex(TfPrefs::kDisplay);
        // The box gets the focus, and waiting events are handled, before the first key. What is
        // typed has to take the place of the placeholder; if it were added to it, the stored
        // password would be a mixture of both.
        FramePart<QLineEdit>(&prefs, "ePassword")->setFocus();
        QCoreApplication::processEvents();
        if (action == "emptied") {
            FramePart<QLineEdit>(&prefs, "ePassword")->selectAll();
            QTest::keyClick(FramePart<QLineEdit>(&prefs, "ePassword"), Qt::Key_Delete);
        } else if (action != "untouched") {
            TypeText(FramePart<QLineEdit>(&prefs, "ePassword"),
                     action);  // typing replaces the placeholder
        }
        run.Ok();
        const std::string after = ReadKey(run.Settings(), "SETTINGS", "Password");
        if (expected == "unchanged") {
            // Compares the stored text itself, not merely what it accepts. An untouched password
            // in the old form must not be converted on the way.
            QCOMPARE(after, before);
        } else if (expected == "absent") {
            QCOMPARE(after, std::string("<absent>"));
        } else if (expected == "empty") {
            QCOMPARE(after, std::string());
            QVERIFY(!PasswordIsSet(after));
        } else {
            // "current:" has eight characters, so the rest from position 8 is the password:
            // "current:New Pass" gives "New Pass". It is passed on as UTF-8, which matters for the
            // row with "é".
            const std::string password = expected.mid(8).toStdString();
            QVERIFY(IsCurrentPasswordForm(after));
            QVERIFY(CheckPassword(after, password));
            // A check that accepted anything would satisfy the line above, so a wrong password is
            // tried as well.
            QVERIFY(!CheckPassword(after, "other"));
            // The password must not be readable inside the stored text.
            QVERIFY(after.find(password) == std::string::npos);
        }
    }

    // ---- Paths, picks and reloads ---------------------------------------------------------

    void pathChangedFlag() {
        // The flag is raised when the text of a path box changes, by typing, by a pick or by the
        // filling on opening, and an OK that goes through clears it. OK uses it to decide whether
        // to read the data files again, so its life over several openings decides when a reload
        // happens.
        Run run;
        TfPrefs& prefs = run.Dialog();
        QVERIFY(!prefs.PathChanged());
        run.Open();
        QVERIFY(prefs.PathChanged());  // the boxes were empty before the first opening
        run.Ok();
        QVERIFY(!prefs.PathChanged());
        run.Open();
        QVERIFY(!prefs.PathChanged());  // the same texts again
        FramePart<QLineEdit>(&prefs, "beMPFile")->setFocus();
        QTest::keyClicks(FramePart<QLineEdit>(&prefs, "beMPFile"), "x");
        QVERIFY(prefs.PathChanged());
        QTest::mouseClick(FramePart<QPushButton>(&prefs, "Button2"),
                          Qt::LeftButton);  // Cancel keeps it
        QVERIFY(prefs.PathChanged());
        run.Open();  // refilled, and the flag still set from before
        QVERIFY(prefs.PathChanged());
        // The typed letter is gone because the boxes were filled from the file again. The flag
        // does not follow the text back: it records that something changed, not that the boxes
        // differ from the file now.
        QVERIFY(!FramePart<QLineEdit>(&prefs, "beMPFile")->text().endsWith('x'));
    }

    // An empty answer stands for a cancelled file dialog. That row must keep the default path, as
    // clearing the box would lose a setting by merely looking.
    void filePick_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("answer");  // what the file dialog returns
        QTest::addColumn<QString>("expected");
        QTest::newRow("memo chosen") << "beMPFile"
                                     << "/data/m.dat"
                                     << "/data/m.dat";
        QTest::newRow("address chosen") << "beABFile"
                                        << "/data/a.dat"
                                        << "/data/a.dat";
        QTest::newRow("date book chosen") << "beDBFile"
                                          << "/data/d.dat"
                                          << "/data/d.dat";
        QTest::newRow("to-do chosen") << "beTDFile"
                                      << "/data/t.dat"
                                      << "/data/t.dat";
        QTest::newRow("cancelled keeps the text") << "beTDFile"
                                                  << ""
                                                  << "~/Organizer/YourName/todo/todo.dat";
    }
    void filePick() {
        QFETCH(QString, box);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        FileOpenRequest seen;
        int asked = 0;
        // Takes the place of the file dialog, keeping the request for the checks below and
        // counting the calls, so that a click which asks twice is noticed.
        SetFileOpenDialog([&](QWidget*, const FileOpenRequest& r) {
            seen = r;
            ++asked;
            return answer;
        });
        Run run;
        run.Open();
        TfPrefs& prefs = run.Dialog();
        auto* edit = prefs.findChild<QLineEdit*>(box);
        // Taken before the click, because the answer may replace the text and the starting place
        // is worked out from the old one.
        const QString before = edit->text();
        // The button beside a path box carries the name of the box with "Button" added, for
        // example "beTDFileButton". Renaming one of the two breaks this lookup.
        QTest::mouseClick(prefs.findChild<QToolButton*>(box + "Button"), Qt::LeftButton);
        QCOMPARE(asked, 1);
        // The dialog starts where the box points, "~/" being the home folder.
        QCOMPARE(seen.startPath, QString::fromStdString(ExpandHome(before.toStdString())));
        // This is the converted form of the first row in qtFilter_data(), here seen on its way to
        // the dialog.
        QCOMPARE(seen.filter, QStringLiteral("Data files (*.DAT *.dat);;All files (*)"));
        QCOMPARE(seen.defaultSuffix, QStringLiteral("dat"));
        QCOMPARE(edit->text(), expected);
    }

    // The input lists descriptions and patterns in turn, parted by "|". A pattern list in brackets
    // within the description is replaced by the real one. Each pattern comes out as written and
    // then in the other letter case, so "*.txt;*.LOG" becomes "*.txt *.TXT *.LOG *.log". "*.*"
    // turns into "*", which also takes names without a dot. A description with no patterns after
    // it yields nothing.
    void qtFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("data files") << "Data files (*.DAT)|*.DAT|All files (*.*)|*.*"
                                    << "Data files (*.DAT *.dat);;All files (*)";
        QTest::newRow("several patterns") << "Texts|*.txt;*.LOG"
                                          << "Texts (*.txt *.TXT *.LOG *.log)";
        QTest::newRow("a lone description") << "Data files"
                                            << "";
    }
    void qtFilter() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(QtFileFilter(filter.toStdString()), expected);
    }

    // One row has all the files and four rows lack one each, so a test for existence that skips
    // any of the four boxes is caught.
    void okReloadsWhenAllExist_data() {
        QTest::addColumn<int>("missing");  // which of the four files is left out, -1 none
        QTest::addColumn<bool>("loaded");
        QTest::newRow("all four") << -1 << true;
        QTest::newRow("no memo pad") << 0 << false;
        QTest::newRow("no address book") << 1 << false;
        QTest::newRow("no date book") << 2 << false;
        QTest::newRow("no to-do list") << 3 << false;
    }
    void okReloadsWhenAllExist() {
        QFETCH(int, missing);
        QFETCH(bool, loaded);
        Run run;  // the first-run state: no files at the default paths
        QVERIFY(run.Window().InFirstRunState());
        // Two memos now and three later let the count tell which reading of the files the window
        // has.
        const QStringList files = run.WriteFiles(2);
        if (missing >= 0) QFile::remove(files[missing]);
        TfPrefs& prefs = run.Dialog();
        run.Open();
        FramePart<QLineEdit>(&prefs, "beMPFile")->setText(files[0]);
        FramePart<QLineEdit>(&prefs, "beABFile")->setText(files[1]);
        FramePart<QLineEdit>(&prefs, "beDBFile")->setText(files[2]);
        FramePart<QLineEdit>(&prefs, "beTDFile")->setText(files[3]);
        run.Ok();
        // The files are read if all four exist, and otherwise not at all: with one missing the
        // window stays in the first-run state and has no memos, although the others could have
        // been read.
        QCOMPARE(!run.Window().InFirstRunState(), loaded);
        QCOMPARE(run.MemoCount(), loaded ? size_t(2) : size_t(0));
        // OK clears the flag even when a missing file kept it from loading anything.
        QVERIFY(!prefs.PathChanged());
        // "Reload" tests the same four boxes, and reads the files again.
        run.WriteFiles(3);
        // WriteFiles() has just made all four again, so the missing one has to be removed a second
        // time.
        if (missing >= 0) QFile::remove(files[missing]);
        run.Open();
        QTest::mouseClick(FramePart<QPushButton>(&prefs, "Button3"), Qt::LeftButton);
        // Read while the dialog is still open, so the button acts at once and does not wait for
        // OK.
        QCOMPARE(run.MemoCount(), loaded ? size_t(3) : size_t(0));
        QTest::mouseClick(FramePart<QPushButton>(&prefs, "Button2"), Qt::LeftButton);
    }

    // The rows differ in what the folder holds and in what the user is told. A missing drawing
    // database is reported and nothing more, since it has no box here; a missing data file also
    // leaves its box empty.
    void folderButtonFillsTheFour_data() {
        QTest::addColumn<int>("missing");  // which of the four files is left out, -1 none
        QTest::addColumn<bool>("drawings");
        QTest::addColumn<QString>("message");  // %1: the folder
        QTest::newRow("all five") << -1 << true << QString();
        QTest::newRow("no drawing database")
            << -1 << false << "Not found in %1: the drawing database (MemoPlusDrawingDB.PDB).";
        QTest::newRow("no to-do list")
            << 3 << true
            << "Not found in %1: the to-do list (Todo/todo.dat or ToDoDB.pdb). The boxes of the "
               "files not found are left empty.";
    }
    void folderButtonFillsTheFour() {
        // A user folder: each file in its sub-folder, named in other letter cases than usual.
        QFETCH(int, missing);
        QFETCH(bool, drawings);
        QFETCH(QString, message);
        Run run;  // the first-run state
        const QStringList files = run.WriteFiles(2);
        if (missing >= 0) QFile::remove(files[missing]);
        // The folder of the run itself is the one chosen. WriteFiles() has put the four files in
        // sub-folders of it, where the button has to find them.
        const QString folder = QFileInfo(run.Path("Wayfinder.ini")).absolutePath();
        if (drawings) {
            // The drawing database is put one level down, in Backup, so that the search has to
            // look there too.
            QDir(folder).mkpath("Backup");
            fixtures::WriteFile(run.Path("Backup/MemoPlusDrawingDB.PDB").toStdString(),
                                fixtures::DrawingDbBuilder().Build());
        }
        FileOpenRequest asked;
        SetFileOpenDialog([&](QWidget*, const FileOpenRequest& r) {
            asked = r;
            return folder;
        });
        TfPrefs& prefs = run.Dialog();
        run.Open();
        QTest::mouseClick(FramePart<QPushButton>(&prefs, "bFolder"), Qt::LeftButton);
        QCOMPARE(asked.mode, FileDialogMode::Folder);
        const char* const boxes[] = {"beMPFile", "beABFile", "beDBFile", "beTDFile"};
        // The box of a file not found must end up empty. Its earlier text, the default path, would
        // point to a place outside the folder just chosen.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(FramePart<QLineEdit>(&prefs, boxes[i])->text(),
                     i == missing ? QString() : files[i]);
        // Compares the whole list: one message at most, with the folder filled in for %1, and none
        // when everything was found.
        QCOMPARE(Messages(), message.isEmpty() ? QStringList() : QStringList{message.arg(folder)});
        run.Ok();
        // The missing drawing database does not hold back the load: that row has all four data
        // files, so the window leaves the first-run state with two memos.
        QCOMPARE(run.Window().InFirstRunState(), missing >= 0);
        QCOMPARE(run.MemoCount(), missing >= 0 ? size_t(0) : size_t(2));
        // The emptied box is stored as an empty value. ReadKey() would return "<absent>" if the
        // key had been left out, so this also proves that it was written.
        QCOMPARE(ReadKey(run.Settings(), "TODOLIST", "ToDoListFile"),
                 missing == 3 ? std::string() : files[3].toStdString());
    }

    void changedToDoPathReloadsAllFour() {
        // Started on four files; a new to-do file picked and OK: all four are read again.
        Run seed;
        const QStringList files = seed.WriteFiles(1, 1);
        Run run(Run::PathsIni(files));
        QVERIFY(run.Started());
        QVERIFY(!run.Window().InFirstRunState());
        QCOMPARE(run.MemoCount(), size_t(1));
        QCOMPARE(run.Window().Work().ToDoList().Count(), size_t(1));
        run.Open();
        // The first opening fills empty boxes and so raises the flag. This OK clears it, which
        // makes sure that the reload further down is caused by the new path.
        run.Ok();  // the first OK of a run, with nothing new on disk
        QVERIFY(!run.Dialog().PathChanged());
        // A newer memo pad on disk, and another to-do file with three items.
        const QStringList newer = seed.WriteFiles(2, 3, "other/todo.dat");
        seed.WriteFiles(2, 1);  // the old to-do file keeps one item
        SetFileOpenDialog([&](QWidget*, const FileOpenRequest&) { return newer[3]; });
        run.Open();
        QVERIFY(!run.Dialog().PathChanged());
        QTest::mouseClick(FramePart<QToolButton>(&run.Dialog(), "beTDFileButton"), Qt::LeftButton);
        QVERIFY(run.Dialog().PathChanged());
        run.Ok();
        QCOMPARE(ReadKey(run.Settings(), "TODOLIST", "ToDoListFile"), newer[3].toStdString());
        QCOMPARE(run.Window().CurrentSettings().ToDoListFile, newer[3].toStdString());
        QCOMPARE(run.Window().Work().ToDoList().Count(), size_t(3));
        // The path of the memo pad did not change, yet the second memo is there: one changed path
        // reads all four files again. The three to-do items above can come from the new file
        // alone, as the old one holds one.
        QCOMPARE(run.MemoCount(), size_t(2));
    }

    void pathToAFileOfAnotherKindIsShownInTheErrorBox() {
        // The date book picked as the address book: refused by name, as any load error.
        Run seed;
        const QStringList files = seed.WriteFiles(1, 1);
        Run run(Run::PathsIni(files));
        QVERIFY(run.Started());
        SetFileOpenDialog([&](QWidget*, const FileOpenRequest&) { return files[2]; });
        run.Open();
        QTest::mouseClick(FramePart<QToolButton>(&run.Dialog(), "beABFileButton"), Qt::LeftButton);
        run.Ok();
        // The list must hold this one message, so the other three files cause none. The address
        // book is left empty rather than filled with records read from the wrong kind of file.
        QCOMPARE(Messages(), QStringList{files[2] + " is a date book, not an address book"});
        QCOMPARE(run.Window().Work().AddressBook().Count(), size_t(0));
    }

    void okWithoutPathChangeDoesNotReload() {
        Run seed;
        const QStringList files = seed.WriteFiles(1);
        Run run(Run::PathsIni(files));
        QCOMPARE(run.MemoCount(), size_t(1));
        // The window still has the one memo from its start. The files go through 1, 2 and 3 memos,
        // so the count after an OK tells which state on disk was read last.
        seed.WriteFiles(2);
        run.Open();
        run.Ok();
        QCOMPARE(run.MemoCount(), size_t(2));  // the first OK of a run reloads
        seed.WriteFiles(3);
        run.Open();
        run.Ok();
        QCOMPARE(run.MemoCount(), size_t(2));  // nothing changed since
    }

    void writeFailureStopsOk_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("reason");
        // Both rows make the settings path impossible to write in their own way: in the first, a
        // plain file stands where the folder should be; in the second, the path itself is a
        // folder. The reasons are the system's own error texts.
        QTest::newRow("under a file") << "blocker/Wayfinder.ini"
                                      << "Not a directory";
        QTest::newRow("a folder") << "folder.ini"
                                  << "Is a directory";
    }
    void writeFailureStopsOk() {
        QFETCH(QString, settings);
        QFETCH(QString, reason);
        // Started before the obstacles below exist, so the start finds no settings file and
        // nothing in its way. The obstacle is met for the first time when OK writes.
        Run run({}, settings);
        TfMemViewer& w = run.Window();
        WriteText(run.Path("blocker"), "not a folder");
        QDir().mkpath(run.Path("folder.ini"));
        const QStringList files = run.WriteFiles();
        TfPrefs& prefs = run.Dialog();
        run.Open();
        // The four paths name files that do exist, so an OK that went on after the failed write
        // would load them. The first-run state checked below therefore proves that it stopped.
        FramePart<QLineEdit>(&prefs, "beMPFile")->setText(files[0]);
        FramePart<QLineEdit>(&prefs, "beABFile")->setText(files[1]);
        FramePart<QLineEdit>(&prefs, "beDBFile")->setText(files[2]);
        FramePart<QLineEdit>(&prefs, "beTDFile")->setText(files[3]);
        ClickBox(FramePart<QRadioButton>(&prefs, "rbShowonly"));
        FramePart<QLineEdit>(&prefs, "FindStr")->setText(QStringLiteral("X"));
        run.Ok();
        QCOMPARE(Messages(), QStringList{QStringLiteral("Unable to write to ") +
                                         QString::fromStdString(w.SettingsPath()) + ": " + reason});
        // Nothing reached the window.
        QCOMPARE(w.View().FilterType, FilterMode::None);
        QCOMPARE(w.View().FindString, std::string());
        QVERIFY(w.CurrentSettings().MemoPadFile != files[0].toStdString());
        QVERIFY(w.InFirstRunState());
        // The flag has to survive the failure, so that a later OK that can write still reads the
        // files.
        QVERIFY(prefs.PathChanged());
        QVERIFY(prefs.isVisible());  // still open, for Cancel or another try
        // Holds for both rows: below a plain file nothing can be created, and a folder is not a
        // file.
        QVERIFY(!QFileInfo(QString::fromStdString(w.SettingsPath())).isFile());
        QTest::mouseClick(FramePart<QPushButton>(&prefs, "Button2"), Qt::LeftButton);
    }

    // ---- Cancel and the font --------------------------------------------------------------

    void cancelStoresNothingButKeepsFont() {
        const std::string ini = "[SETTINGS]\nFontName=Arial\n";
        {
            Run run(ini);
            TfPrefs& prefs = run.Dialog();
            QCOMPARE(run.Window().FontName(), QStringLiteral("Arial"));
            run.Open();
            FramePart<QTabWidget>(&prefs, "PrefPages")->setCurrentIndex(TfPrefs::kDisplay);
            ClickBox(FramePart<QCheckBox>(&prefs, "cbDeleted"));
            const int other = FramePart<QFontComboBox>(&prefs, "RzFontComboBox1")
                                  ->findText(QStringLiteral("Liberation Mono"));
            // findText() returns -1 for a font that is not installed, so the test needs Liberation
            // Mono on the machine and stops here without it.
            QVERIFY(other >= 0);
            FramePart<QFontComboBox>(&prefs, "RzFontComboBox1")->setCurrentIndex(other);
            QCOMPARE(run.Window().FontName(), QStringLiteral("Liberation Mono"));  // at once
            QTest::keyClick(&prefs, Qt::Key_Escape);
            QVERIFY(!prefs.isVisible());
            QCOMPARE(run.Window().FontName(), QStringLiteral("Liberation Mono"));  // kept
            QVERIFY(!run.Window().View().ShowDeleted);
            QFile f(QString::fromStdString(run.Settings()));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Compares the file byte for byte with the text written at the start, so neither the
            // tick nor the font may have touched it.
            QCOMPARE(f.readAll().toStdString(), ini);
            // The next opening shows the window's font again, the rest from the file.
            run.Open();
            QVERIFY(!FramePart<QCheckBox>(&prefs, "cbDeleted")->isChecked());
            QCOMPARE(FramePart<QFontComboBox>(&prefs, "RzFontComboBox1")->currentText(),
                     QStringLiteral("Liberation Mono"));
            QTest::mouseClick(FramePart<QPushButton>(&prefs, "Button2"), Qt::LeftButton);
            // The next start: the stored font again.
            TfMemViewer next(QStringList{QString::fromStdString(run.Settings())}, false);
            // A second window starts on the same file while the first is still alive. The font
            // chosen before was kept in the first window alone, so this one reads Arial.
            QVERIFY(next.FormCreate());
            QCOMPARE(next.FontName(), QStringLiteral("Arial"));
        }
    }

    void defaultFont() {
        Run run;
        // The window is moved off the default first; otherwise the button would have nothing to
        // change and the checks would pass without it.
        run.Window().SetFontName(QStringLiteral("Liberation Mono"));
        run.Open();
        QTest::mouseClick(FramePart<QPushButton>(&run.Dialog(), "Button4"), Qt::LeftButton);
        QCOMPARE(run.Window().FontName(), QStringLiteral("Arial"));
        QCOMPARE(FramePart<QFontComboBox>(&run.Dialog(), "RzFontComboBox1")->currentText(),
                 QStringLiteral("Arial"));
        run.Ok();
        QCOMPARE(ReadKey(run.Settings(), "SETTINGS", "FontName"), std::string("Arial"));
    }

    // ---- Pages: the three ways in ---------------------------------------------------------

    void pages_data() {
        // g the green button, f "Set Filter...", d "Display..."
        QTest::addColumn<QString>("ways");
        // The page seen at each opening, one entry for each letter of `ways`. An "a" opens with
        // the green button and turns to About afterwards, so its own entry is still Files and the
        // next opening shows About. The menu entries choose their page, while the green button
        // shows the page left last: "dfg" gives Display, Filters, Filters.
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("green first time: Files") << "g" << QList<int>{TfPrefs::kFiles};
        QTest::newRow("Set Filter: Filters") << "f" << QList<int>{TfPrefs::kFilters};
        QTest::newRow("Display: Display") << "d" << QList<int>{TfPrefs::kDisplay};
        QTest::newRow("filter, then green keeps Filters")
            << "fg" << QList<int>{TfPrefs::kFilters, TfPrefs::kFilters};
        QTest::newRow("display, then green keeps Display")
            << "dg" << QList<int>{TfPrefs::kDisplay, TfPrefs::kDisplay};
        QTest::newRow("green after a turn to About")
            << "ag" << QList<int>{TfPrefs::kFiles, TfPrefs::kAbout};
        QTest::newRow("display, filter, green")
            << "dfg" << QList<int>{TfPrefs::kDisplay, TfPrefs::kFilters, TfPrefs::kFilters};
    }
    void pages() {
        QFETCH(QString, ways);
        QFETCH(QList<int>, shown);
        Run run;
        TfPrefs& prefs = run.Dialog();
        TfMemViewer& w = run.Window();
        QList<int> seen;
        // Every opening, the first and each later one, is centred on the screen.
        QRect centred(QPoint(), QSize(419, 278));
        // Centred on the part of the screen that is free for windows, with the fixed size that
        // form() checks.
        centred.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        QList<QRect> placed;
        for (QChar way : ways) {
            // The ways in below are modal and return when the dialog closes. The timer is
            // therefore set beforehand and fires inside the dialog's own event loop, where it
            // notes page and place and then closes it. Without reject() the loop would wait for
            // ever. `way` is captured by reference, which holds as the opening returns within the
            // same turn.
            QTimer::singleShot(0, &prefs, [&] {
                seen << prefs.CurrentPage();
                placed << prefs.geometry();
                // Done after the page has been noted, so that it affects the next opening and not
                // this one.
                if (way == 'a')
                    FramePart<QTabWidget>(&prefs, "PrefPages")->setCurrentIndex(TfPrefs::kAbout);
                prefs.reject();
            });
            if (way == 'f')
                MenuEntry(&w, "ABPopup", "Filter1")->trigger();
            else if (way == 'd')
                MenuEntry(&w, "ABPopup", "Display1")->trigger();
            else
                w.OpenPreferencesDialog();
        }
        QCOMPARE(seen, shown);
        QCOMPARE(placed, QList<QRect>(shown.size(), centred));
        QVERIFY(Messages().isEmpty());
    }

    void firstRunLeftAfterChoosingFour() {
        Run run;
        TfMemViewer& w = run.Window();
        QVERIFY(w.InFirstRunState());
        QVERIFY(!FramePart<QToolButton>(&w, "SpeedButton4")->isEnabled());
        // The list has two rows although no memo is loaded. Three memos are written next, so the
        // counts at the end cannot be mistaken for these rows.
        QCOMPARE(w.PageOf<MemoPage>().memoList->count(), 2);
        const QStringList files = run.WriteFiles(3);
        QStringList answers = files;
        // Hands out the paths from the front, one a question. The buttons below must therefore be
        // clicked in the order of `files`: memo pad, address book, date book, to-do list.
        SetFileOpenDialog([&](QWidget*, const FileOpenRequest&) { return answers.takeFirst(); });
        TfPrefs& prefs = run.Dialog();
        // OpenPreferencesDialog() does not return before the dialog closes, so the clicks are
        // queued first and run while it is open. The last of them is OK, which ends the wait.
        QTimer::singleShot(0, &prefs, [&] {
            QCOMPARE(prefs.CurrentPage(), TfPrefs::kFiles);
            for (QToolButton* b : {FramePart<QToolButton>(&prefs, "beMPFileButton"),
                                   FramePart<QToolButton>(&prefs, "beABFileButton"),
                                   FramePart<QToolButton>(&prefs, "beDBFileButton"),
                                   FramePart<QToolButton>(&prefs, "beTDFileButton")})
                QTest::mouseClick(b, Qt::LeftButton);
            QTest::mouseClick(FramePart<QPushButton>(&prefs, "Button1"), Qt::LeftButton);
        });
        w.OpenPreferencesDialog();  // the green button, modal until OK
        QVERIFY(!prefs.isVisible());
        QVERIFY(!w.InFirstRunState());
        // The four comparisons also prove that each button filled its own box, as the answers came
        // in one fixed order.
        QCOMPARE(w.CurrentSettings().MemoPadFile, files[0].toStdString());
        QCOMPARE(w.CurrentSettings().AddressBookFile, files[1].toStdString());
        QCOMPARE(w.CurrentSettings().DateBookFile, files[2].toStdString());
        QCOMPARE(w.CurrentSettings().ToDoListFile, files[3].toStdString());
        QCOMPARE(run.MemoCount(), size_t(3));
        // Leaving the first-run state has to give back what it had switched off, here the list and
        // below the page buttons, without a new start of the program.
        QVERIFY(w.PageOf<MemoPage>().memoList->isEnabled());
        QCOMPARE(w.PageOf<MemoPage>().memoList->count(), 3);
        for (QToolButton* b : {FramePart<QToolButton>(&w, "SpeedButton1"),
                               FramePart<QToolButton>(&w, "SpeedButton2"),
                               FramePart<QToolButton>(&w, "SpeedButton3"),
                               FramePart<QToolButton>(&w, "SpeedButton4")})
            QVERIFY(b->isEnabled());
        QCOMPARE(ReadKey(run.Settings(), "MEMOPAD", "MemoPadFile"), files[0].toStdString());
    }

    // ---- About ----------------------------------------------------------------------------

    void aboutLink() {
        Run run;
        TfPrefs& prefs = run.Dialog();
        run.Open();
        FramePart<QTabWidget>(&prefs, "PrefPages")->setCurrentIndex(TfPrefs::kAbout);
        QUrl opened;
        // Takes the place of opening a browser and keeps the address. The function refers to the
        // local `opened`, which is why cleanup() removes it.
        UrlLabel::SetOpener([&](const QUrl& url) { opened = url; });
        QTest::mouseClick(FramePart<UrlLabel>(&prefs, "UrlLabel1"), Qt::LeftButton);
        QCOMPARE(opened, QUrl(QString::fromLatin1(TfPrefs::kWebAddress)));
        // Emptied so that a text left on the clipboard cannot pass for the copied address.
        QApplication::clipboard()->clear();
        QMenu* menu = FramePart<UrlLabel>(&prefs, "UrlLabel1")->PopupMenu();
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().front()->text(), QStringLiteral("Copy"));
        // The entry is triggered directly, as an opened menu would wait for the user.
        menu->actions().front()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(TfPrefs::kWebAddress));
    }
};

// Supplies main(), with an application object that widgets need. The include after it brings in
// the generated code for the Q_OBJECT class, which is necessary because the class is defined in
// this source file and not in a header.
QTEST_MAIN(TestPrefs)
#include "test_prefs.moc"
