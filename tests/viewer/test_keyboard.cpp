// The window from the keyboard alone: the Tab order of every page and its first focus, Enter and
// Escape, the month calendar's keys, the day view's week keys; the names of the controls
// without a caption; the locale's weekday letters; the focus drawn on the owner-drawn controls.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/DayPage.h"
#include "viewer/ui/EventPages.h"
#include "viewer/ui/MonthPage.h"
#include "viewer/ui/OrganizerControls.h"
#include "viewer/ui/ToDoPages.h"
#include "viewer/ui/Widgets.h"

using namespace lodestar;
using namespace lodestar::testing;

// Builds a small data folder, starts the real window on a chosen page, sends it key events and
// compares the focus, the page, the shown date or the pixels with what is expected. Start makes
// the folder and the window, Open then goes on to a sub-page, and the test reads the outcome from
// the viewer it gets through Started. Most tests are a pair: the slot ending in _data fills a
// table and its partner runs once per row, fetching columns by name. Page is declared a metatype
// here, outside the anonymous namespace, so that it can be such a column.
Q_DECLARE_METATYPE(lodestar::Page)

namespace {

// The fixed clock stands at Saturday 14 March 2026, in UTC.
void WriteData(DataFolder& data) {
    // Each list gets few entries, so that row 0 can be selected without a search. Only the day
    // list needs one, see EventRow.
    data.WriteFiles(fixtures::MemoPadBuilder().Memo(11, "Groceries\r\nBuy milk").Memo(12, "Note"));
    // The drawing carries the number 11 of the first memo. Open relies on that when it selects row
    // 0 and clicks bDrawing.
    data.WriteDrawings(
        fixtures::DrawingDbBuilder("G010G201").G010(11, "d", fixtures::FilledDrawing(0)));
    fixtures::AddressRecord smith;
    smith.lastName = "Smith";
    fixtures::AddressBookBuilder().Add(smith).WriteTo(data.Address());
    fixtures::ToDoItem item;
    item.description = "Buy stamps";
    // The note gives the to-do note page some text, as meeting.note does for the event's.
    item.note = "At the post office";
    fixtures::ToDoBuilder().Add(item).WriteTo(data.ToDo());
    fixtures::DateBookEvent meeting;
    // The event lies on the day of the fixed clock, 10:00 to 11:00 UTC, so the day view has it on
    // its starting date and EventRow can find it.
    meeting.start = fixtures::UtcSeconds(2026, 3, 14, 10, 0);
    meeting.end = fixtures::UtcSeconds(2026, 3, 14, 11, 0);
    meeting.description = "Team meeting";
    meeting.note = "Room 4";
    fixtures::DateBookBuilder().Event(meeting).WriteTo(data.DateBook());
}

// Keeps the folder and the window together for one test. Members are destroyed in reverse order,
// so the viewer goes first and its files are still there while it closes; keep data declared above
// viewer.
struct Started {
    DataFolder data;
    std::unique_ptr<TfMemViewer> viewer;
    // Needs a viewer that exists. Start returns no object at all when there is none, so a caller
    // that has checked its result may call this freely.
    TfMemViewer& V() { return *viewer; }
};

// The window shown and active on the page of `activePage`.
std::unique_ptr<Started> Start(const std::string& activePage) {
    auto s = std::make_unique<Started>();
    // The files have to be written before the viewer starts on them.
    WriteData(s->data);
    s->viewer = StartOnPage(s->data, {}, activePage, /*show=*/true);
    // QVERIFY returns without a value and so can't be used here. A null result carries the failure
    // to the caller, whose own QVERIFY(s) reports it.
    if (!s->viewer) return nullptr;
    s->viewer->activateWindow();
    // Without an active window QApplication::focusWidget() gives null, and the tests read the
    // focus from it right after this.
    if (!QTest::qWaitForWindowActive(s->viewer.get())) return nullptr;
    return s;
}

// Finds the first row that stands for an event, which is one whose RowIndex is 0 or more; the day
// list has other rows too. Returns -1 when no row qualifies.
int EventRow(DayPage& day) {
    for (int r = 0; r < day.lbDayView->count(); ++r)
        if (day.lbDayView->RowIndex(r) >= 0) return r;
    return -1;
}

// Brings one of the pages forward as a user does, from the page the window started on.
void Open(TfMemViewer& v, const QString& how) {
    // An empty `how` matches none of these branches and leaves the page and its first focus as
    // they started. "row" isn't known here either: enterAndEscape deals with it itself.
    if (how == "memo") v.PageOf<MemoPage>().memoList->setCurrentRow(0);
    // The drawing is reached through its memo, so the memo is opened first and the button clicked
    // after.
    if (how == "drawing") {
        v.PageOf<MemoPage>().memoList->setCurrentRow(0);
        v.PageOf<MemoPage>().bDrawing->click();
    }
    if (how == "card") v.PageOf<AddressPage>().ABListBox->setCurrentRow(0);
    auto& todo = v.PageOf<ToDoPages>();
    if (how == "options") todo.bTDShow->click();
    // The note page is reached only by way of the details page, so "item note" takes the steps of
    // "item details" and one click more. The event branch below works alike.
    if (how == "item details" || how == "item note") {
        todo.TDListBox->setCurrentRow(0);
        todo.bTDDetails->click();
        if (how == "item note") todo.bTDNote->click();
    }
    if (how == "event details" || how == "event note") {
        DayPage& day = v.PageOf<DayPage>();
        // The event's row is looked up, since it need not be the first in the day list.
        day.lbDayView->setCurrentRow(EventRow(day));
        day.bDBDetails->click();
        if (how == "event note") v.PageOf<EventPages>().bDBDNote->click();
    }
}

// The frame's controls, after every page's own.
const QStringList kFrame{"Image1", "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"};

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each row of data, not just once per function, so the seams are set
    // anew before each Start.
    void init() { SetFixedSeams(); }

    // From the page's first focus, Tab visits these controls and comes back; each is on screen,
    // none lies hidden under another.
    void tabOrder_data() {
        // The values of each row below must follow the order and types of these columns.
        QTest::addColumn<QString>("activePage");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("page");    // the first focus first
        QTest::addColumn<QStringList>("before");  // the page's controls after the frame's
        // Tab wraps round, so controls that precede the first focus are visited last. Here the
        // expected walk is ListBox1, then Image1 and the four page buttons, then Label1 and
        // CatCombo: 1 + 5 + 2 = 8 stops.
        QTest::newRow("memo list")
            << "MemoPad"
            << "" << QStringList{"ListBox1"} << QStringList{"Label1", "CatCombo"};
        QTest::newRow("memo text")
            << "MemoPad"
            << "memo" << QStringList{"Memo1", "Button1", "bDrawing"} << QStringList{"Label1"};
        QTest::newRow("drawing") << "MemoPad"
                                 << "drawing" << QStringList{"bDrawDone", "BitBtn1"}
                                 << QStringList{};
        // The look-up field has the first focus although the list and the category box come
        // earlier in the order, which puts those two at the end of the walk.
        QTest::newRow("address list")
            << "AddressBook"
            << "" << QStringList{"ABLookUp"} << QStringList{"Label2", "ABCatCombo", "ABListBox"};
        QTest::newRow("address card")
            << "AddressBook"
            << "card" << QStringList{"ABMemo", "Button2"} << QStringList{"Label2"};
        // A group of buttons of which one is down is one stop; the arrows move within it.
        QTest::newRow("month") << "MonthView"
                               << "" << QStringList{"PMVCalendar", "bDayView", "bDBGoTo"}
                               << QStringList{"bDBLabel", "bMVLeft", "bMVRight"};
        QTest::newRow("day") << "DayView"
                             << "" << QStringList{"lbDayView", "bDayView2", "bDBDetails", "Button6"}
                             << QStringList{"bbDayView", "SpeedButton12", "sbDOW1",
                                            "SpeedButton11"};
        QTest::newRow("event details")
            << "DayView"
            << "event details" << QStringList{"Button9", "Button10", "bDBDNote"}
            << QStringList{"chDBDAlarm", "chDBDPrivate"};
        QTest::newRow("event note")
            << "DayView"
            << "event note" << QStringList{"DBNote", "Button7"} << QStringList{};
        QTest::newRow("to-do list") << "ToDoList"
                                    << "" << QStringList{"TDListBox", "bTDDetails", "bTDShow"}
                                    << QStringList{"bTBLabel", "TDCatCombo"};
        // The longest page of its own: 8 controls and the frame's 5 make 13 stops, well below the
        // limit of 40 in the loop.
        QTest::newRow("to-do options")
            << "ToDoList"
            << "options"
            << QStringList{"cbTDSortCombo",    "cbTDShowCompleted",  "cbTDShowOnlyDue",
                           "cbTDShowDueDates", "cbTDShowPriorities", "cbTDShowCategories",
                           "TDShowOK",         "TDShowCancel"}
            << QStringList{};
        QTest::newRow("to-do details")
            << "ToDoList"
            << "item details" << QStringList{"Button3", "Button4", "bTDNote"}
            << QStringList{"cbTDPrivate"};
        QTest::newRow("to-do note")
            << "ToDoList"
            << "item note" << QStringList{"TDNote", "bTDNoteDone"} << QStringList{};
    }
    void tabOrder() {
        QFETCH(QString, activePage);
        QFETCH(QString, how);
        QFETCH(QStringList, page);
        QFETCH(QStringList, before);
        auto s = Start(activePage.toStdString());
        QVERIFY(s);
        TfMemViewer& v = s->V();
        Open(v, how);
        // Taken after Open, since the sub-page sets the focus when it comes forward. It is both
        // the start of the walk and the mark that ends it.
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first);
        QStringList visited;
        QWidget* w = first;
        // The body runs before the test because w equals first at the start. The limit of 40 ends
        // a walk that falls into a circle without first, and a lost focus ends it too; either way
        // the comparison below then fails.
        do {
            QString name = w->objectName();
            // The control itself is what lies at its centre, not one that covers it.
            QWidget* top = v.childAt(w->mapTo(&v, w->rect().center()));
            // A child of the control at its centre, such as the viewport of a list, counts as the
            // control itself. A failure is added to the name, so the comparison shows which
            // control was covered or hidden.
            if (!w->isVisible() || !top || (top != w && !w->isAncestorOf(top)))
                name += " (not on screen)";
            visited << name;
            // The key goes to the control itself. A text field that kept Tab for its text would
            // still have the focus: for Memo1 as first, the walk would end after one name.
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        } while (w && w != first && visited.size() < 40);
        QCOMPARE(visited, page + kFrame + before);
    }

    // Enter presses the focused button, else the page's default one; Escape its cancel button.
    void enterAndEscape_data() {
        QTest::addColumn<QString>("activePage");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("focus");  // empty: the page's first focus
        // The key travels as an int. The unary plus in the rows turns the Qt::Key enumerator into
        // one, as the column type demands, and the test casts it back.
        QTest::addColumn<int>("key");
        QTest::addColumn<Page>("then");
        QTest::newRow("to-do options: Escape") << "ToDoList"
                                               << "options"
                                               << "" << +Qt::Key_Escape << Page::ToDo;
        QTest::newRow("to-do options: Enter") << "ToDoList"
                                              << "options"
                                              << "" << +Qt::Key_Return << Page::ToDo;
        // Enter must run Cancel here and not the default OK. Both lead back to the list, so the
        // page alone can't tell them apart; the check box edited in the test does.
        QTest::newRow("to-do options: Enter on Cancel")
            << "ToDoList"
            << "options"
            << "TDShowCancel" << +Qt::Key_Return << Page::ToDo;
        QTest::newRow("to-do details: Escape") << "ToDoList"
                                               << "item details"
                                               << "" << +Qt::Key_Escape << Page::ToDo;
        // Uses the keypad's Enter, where the other rows send Return.
        QTest::newRow("to-do details: Enter on Note")
            << "ToDoList"
            << "item details"
            << "bTDNote" << +Qt::Key_Enter << Page::TDNote;
        QTest::newRow("to-do note: Escape") << "ToDoList"
                                            << "item note"
                                            << "" << +Qt::Key_Escape << Page::ToDo;
        QTest::newRow("to-do note: Enter") << "ToDoList"
                                           << "item note"
                                           << "" << +Qt::Key_Return << Page::ToDo;
        // "row" selects the entry without opening it, so that Enter is what brings up the details.
        QTest::newRow("to-do list: Enter on a row") << "ToDoList"
                                                    << "row"
                                                    << "" << +Qt::Key_Return << Page::TDDetail;
        QTest::newRow("to-do list: Enter on Show...")
            << "ToDoList"
            << ""
            << "bTDShow" << +Qt::Key_Return << Page::TDShow;
        QTest::newRow("event details: Escape") << "DayView"
                                               << "event details"
                                               << "" << +Qt::Key_Escape << Page::DayView;
        QTest::newRow("event details: Enter") << "DayView"
                                              << "event details"
                                              << "" << +Qt::Key_Return << Page::DayView;
        QTest::newRow("event details: Enter on Note")
            << "DayView"
            << "event details"
            << "bDBDNote" << +Qt::Key_Return << Page::DBNote;
        QTest::newRow("event note: Escape") << "DayView"
                                            << "event note"
                                            << "" << +Qt::Key_Escape << Page::DayView;
        QTest::newRow("day list: Enter on an event") << "DayView"
                                                     << "row"
                                                     << "" << +Qt::Key_Return << Page::DBDetails;
        QTest::newRow("drawing: Escape") << "MemoPad"
                                         << "drawing"
                                         << "" << +Qt::Key_Escape << Page::MemoPad;
        QTest::newRow("address card: Escape") << "AddressBook"
                                              << "card"
                                              << "" << +Qt::Key_Escape << Page::AddBook;
        QTest::newRow("page button: Enter") << "MemoPad"
                                            << ""
                                            << "SpeedButton3" << +Qt::Key_Return << Page::ToDo;
        // The page doesn't change in this row, so the test also looks at whether the preferences
        // opener was called.
        QTest::newRow("green button: Space opens the preferences")
            << "MemoPad"
            << ""
            << "Image1" << +Qt::Key_Space << Page::MemoPad;
    }
    void enterAndEscape() {
        QFETCH(QString, activePage);
        QFETCH(QString, how);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Page, then);
        auto s = Start(activePage.toStdString());
        QVERIFY(s);
        TfMemViewer& v = s->V();
        auto& todo = v.PageOf<ToDoPages>();
        // Only the current row is set; Open would go on to the details page and leave Enter
        // nothing to do.
        if (how == "row") {
            if (activePage == "ToDoList") {
                todo.TDListBox->setCurrentRow(0);
            } else {
                DayPage& day = v.PageOf<DayPage>();
                day.lbDayView->setCurrentRow(EventRow(day));
            }
        } else {
            Open(v, how);
        }
        // On the options page an edit shows which of OK and Cancel ran.
        const bool options = v.CurrentPage() == Page::TDShow;
        // Space turns the box on. keyClick delivers the key without moving the focus, so the
        // page's first focus is still in place for the lookup below.
        if (options) QTest::keyClick(todo.cbTDShowCompleted, Qt::Key_Space);
        bool opened = false;
        // The opener only sets a flag, so no preferences window comes up during the test. It has
        // to be set before the key is sent.
        v.SetPreferencesOpener([&](PrefsPage) { opened = true; });
        QWidget* target = focus.isEmpty() ? QApplication::focusWidget()
                                          : FramePart<QWidget>(&v, focus.toLatin1().constData());
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(v.CurrentPage(), then);
        // The box stays on only if OK ran: Return with the first focus gives true, Escape gives
        // false, and Return on TDShowCancel gives false because `focus` isn't empty.
        if (options)
            QCOMPARE(todo.cbTDShowCompleted->isChecked(), key != Qt::Key_Escape && focus.isEmpty());
        if (focus == "Image1") QVERIFY(opened);
        // The card and the list belong to one AddressPage, so the look-up field is checked as
        // well: it is a stop on the list and not on the card.
        if (then == Page::AddBook) QVERIFY(!v.PageOf<AddressPage>().ABLookUp->isHidden());
        // The page that came forward has the focus on it.
        QWidget* now = QApplication::focusWidget();
        // A focus left on a control of the page just closed would be null or invisible here, and
        // the next key would go nowhere.
        QVERIFY(now);
        QVERIFY(now->isVisible());
    }

    // The calendar with the focus: the arrows move a day or a week, Page Up and Page Down a
    // month, Enter opens the day view.
    void calendarKeys_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<Page>("then");
        const QDate sat(2026, 3, 14);
        QTest::newRow("Left") << sat << +Qt::Key_Left << QDate(2026, 3, 13) << Page::MonthView;
        QTest::newRow("Right") << sat << +Qt::Key_Right << QDate(2026, 3, 15) << Page::MonthView;
        QTest::newRow("Up") << sat << +Qt::Key_Up << QDate(2026, 3, 7) << Page::MonthView;
        QTest::newRow("Down") << sat << +Qt::Key_Down << QDate(2026, 3, 21) << Page::MonthView;
        // The step crosses the month's end, so the label has to change from March to April along
        // with the date.
        QTest::newRow("Right into the next month")
            << QDate(2026, 3, 31) << +Qt::Key_Right << QDate(2026, 4, 1) << Page::MonthView;
        QTest::newRow("Page Up") << sat << +Qt::Key_PageUp << QDate(2026, 2, 14) << Page::MonthView;
        // April has 30 days, so the day is held to the last one instead of running over into 1
        // May.
        QTest::newRow("Page Down from the 31st")
            << QDate(2026, 3, 31) << +Qt::Key_PageDown << QDate(2026, 4, 30) << Page::MonthView;
        // The date stays as it is and only the page changes.
        QTest::newRow("Enter") << sat << +Qt::Key_Return << sat << Page::DayView;
    }
    void calendarKeys() {
        QFETCH(QDate, from);
        QFETCH(int, key);
        QFETCH(QDate, to);
        QFETCH(Page, then);
        auto s = Start("MonthView");
        QVERIFY(s);
        TfMemViewer& v = s->V();
        MonthPage& month = v.PageOf<MonthPage>();
        month.SetShownDate(EncodeDate(from.year(), from.month(), from.day()));
        // The calendar must have the focus by itself, and setting the date must not take it away.
        QCOMPARE(QApplication::focusWidget(), month.PMVCalendar);
        QTest::keyClick(month.PMVCalendar, Qt::Key(key));
        // The date is read from the viewer's shared state rather than from the calendar, so the
        // key must have reached that state.
        QCOMPARE(v.Work().ShownDate(), EncodeDate(to.year(), to.month(), to.day()));
        QCOMPARE(v.CurrentPage(), then);
        // The expected caption is in English, from the C locale: "April 2026" for the step from 31
        // March.
        QCOMPARE(month.bDBLabel->text(), QLocale::c().toString(to, "MMMM yyyy"));
    }

    // Alt with the arrows steps a week, Alt with 1 to 7 picks Sunday to Saturday of the week.
    void weekKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("to");
        // The rows start from Wednesday 11 March, in the week from Sunday the 8th to Saturday the
        // 14th. The arrows keep the weekday: 11 - 7 = 4 and 11 + 7 = 18.
        QTest::newRow("Alt+Left") << +Qt::Key_Left << QDate(2026, 3, 4);
        QTest::newRow("Alt+Right") << +Qt::Key_Right << QDate(2026, 3, 18);
        QTest::newRow("Alt+1") << +Qt::Key_1 << QDate(2026, 3, 8);
        QTest::newRow("Alt+7") << +Qt::Key_7 << QDate(2026, 3, 14);
    }
    void weekKeys() {
        QFETCH(int, key);
        QFETCH(QDate, to);
        auto s = Start("DayView");
        QVERIFY(s);
        TfMemViewer& v = s->V();
        DayPage& day = v.PageOf<DayPage>();
        // The date is set through the month page, so the day page has to be built again afterwards
        // to show it.
        v.PageOf<MonthPage>().SetShownDate(EncodeDate(2026, 3, 11));  // a Wednesday
        day.BuildDayView();
        QCOMPARE(QApplication::focusWidget(), day.lbDayView);
        QTest::keyClick(day.lbDayView, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(v.Work().ShownDate(), EncodeDate(to.year(), to.month(), to.day()));
        // QDate counts Monday as 1 and Sunday as 7, while sbDOW starts with Sunday at 0. Modulo 7
        // maps one to the other: Sunday the 8th gives 7 % 7 = 0, Saturday the 14th gives 6.
        QVERIFY(day.sbDOW[static_cast<size_t>(to.dayOfWeek() % 7)]->isChecked());
        // The week keys move the focus from the list to todayButton.
        QCOMPARE(QApplication::focusWidget(), day.todayButton);
    }

    // Every control without a caption of its own has a name and a tooltip.
    void namedControls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        const std::pair<const char*, const char*> rows[] = {
            {"SpeedButton1", "Date Book"},  {"SpeedButton2", "Address Book"},
            {"SpeedButton3", "To Do List"}, {"SpeedButton4", "Memo Pad"},
            {"Image1", "Preferences"},      {"bMVLeft", "Previous Month"},
            {"bMVRight", "Next Month"},     {"SpeedButton12", "Previous Week"},
            {"SpeedButton11", "Next Week"}, {"bDayView", "Day View"},
            {"bWeekView2", "Week View"},    {"bMonthView2", "Month View"},
            {"sbDOW1", "Sunday"},           {"sbDOW4", "Wednesday"},
            {"chDBDAlarm", "Alarm"},        {"chDBDPrivate", "Private"},
            {"cbTDPrivate", "Private"}};
        // The control's object name also names the row, so a failure says which control it was.
        for (const auto& [name, said] : rows) QTest::newRow(name) << name << said;
    }
    void namedControls() {
        QFETCH(QString, name);
        QFETCH(QString, said);
        // One start page serves the whole table, although many of the controls sit on other pages:
        // they must exist and have their names before their page is first shown.
        auto s = Start("DayView");
        QVERIFY(s);
        auto* control = FramePart<QWidget>(s->viewer.get(), name.toLatin1().constData());
        QCOMPARE(control->accessibleName(), said);
        QCOMPARE(control->toolTip(), said);
    }

    // The day view's letters, its caption and the month's come from the locale's names.
    void germanLetters() {
        // Has to come before Start, so that the window is built with the German names.
        SetFormatSettings(FormatSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany)));
        auto s = Start("DayView");
        QVERIFY(s);
        DayPage& day = s->V().PageOf<DayPage>();
        QString letters;
        for (QToolButton* b : day.sbDOW) letters += b->text();
        // Sunday first: Sonntag, Montag, Dienstag, Mittwoch, Donnerstag, Freitag, Samstag. Several
        // days share a letter, so the full name of index 2 is checked as well.
        QCOMPARE(letters, QString("SMDMDFS"));
        QCOMPARE(day.sbDOW[2]->accessibleName(), QString("Dienstag"));
        QVERIFY(day.bbDayView->text().startsWith(QString::fromUtf8("März")));
        QCOMPARE(s->V().PageOf<MonthPage>().bDBLabel->text(), QString::fromUtf8("März 2026"));
    }

    // A control with the focus looks other than without it, the owner-drawn ones too.
    void focusIsDrawn_data() {
        QTest::addColumn<QString>("activePage");
        QTest::addColumn<QString>("name");
        QTest::newRow("calendar") << "MonthView"
                                  << "PMVCalendar";
        QTest::newRow("green button") << "MonthView"
                                      << "Image1";
        // No row is selected in this case, so the list can't rely on a highlighted row to show its
        // focus.
        QTest::newRow("memo list without a current row") << "MemoPad"
                                                         << "ListBox1";
        QTest::newRow("page button") << "MemoPad"
                                     << "SpeedButton2";
        QTest::newRow("weekday button") << "DayView"
                                        << "sbDOW3";
    }
    void focusIsDrawn() {
        QFETCH(QString, activePage);
        QFETCH(QString, name);
        auto s = Start(activePage.toStdString());
        QVERIFY(s);
        TfMemViewer& v = s->V();
        auto* control = FramePart<QWidget>(&v, name.toLatin1().constData());
        // The control and the pixels around it, as the window shows them.
        const QRect around =
            QRect(control->mapTo(&v, QPoint(0, 0)), control->size()).adjusted(-2, -2, 2, 2);
        // The focus is set explicitly, as the control need not be the page's first focus.
        control->setFocus(Qt::OtherFocusReason);
        QVERIFY(control->hasFocus());
        // The window is grabbed rather than the control, so that a frame drawn just outside it
        // counts too. The margin is 2 pixels on each side: a control of 20 by 20 gives an image of
        // 24 by 24.
        const QImage focused = v.grab(around).toImage();
        control->clearFocus();
        QVERIFY(!control->hasFocus());
        // The same area is grabbed again, so the two images have equal size and differ only by
        // what the loss of focus changed.
        QVERIFY(v.grab(around).toImage() != focused);
    }
};

// Supplies a main() with a QApplication, which widgets need. The class is defined in this source
// file, so its moc output is included below it.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
