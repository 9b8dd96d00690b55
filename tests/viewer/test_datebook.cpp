// The date book pages on a fixture date book: the month calendar (caption, arrows, Today, the
// clicks on its cells, the painted marks and bold today, repainting only the cells that
// change), the day view (rows, week buttons, Today, the note strip), the event details and
// note pages, the date book page button and the filter modes of the page menu.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <cmath>

#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/DayPage.h"
#include "viewer/ui/EventPages.h"
#include "viewer/ui/MonthPage.h"
#include "viewer/ui/OrganizerControls.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/Widgets.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {
using fixtures::DateBookEvent;
using fixtures::UtcSeconds;

// The fixed clock stands at Saturday 14 March 2026, 10:20:30, in UTC.
DateBookEvent Event(int day, int h0, int m0, int h1, int m1, std::string description) {
    // Both times fall on the same day of March 2026. The other fields keep their defaults, so
    // callers set the alarm, note, repeat rule, status and the untimed and private flags on the
    // returned event before they add it.
    DateBookEvent e;
    e.start = UtcSeconds(2026, 3, day, h0, m0);
    e.end = UtcSeconds(2026, 3, day, h1, m1);
    e.description = std::move(description);
    return e;
}

// Record numbers in the comments. Today has timed, untimed, private, deleted and repeating
// events with notes and alarms; other days of March carry one mark each.
fixtures::DateBookBuilder DateBook() {
    // A record's number is its place in the order of the b.Event calls, counted from 1, and the
    // tests look rows up by it. An event put in the middle would shift the later numbers in the
    // expected rows, so new ones belong at the end. The reload test relies on this: the event it
    // appends to these twelve becomes record 13.
    fixtures::DateBookBuilder b;
    DateBookEvent meeting = Event(14, 9, 0, 10, 0, "Team meeting");  // 1
    meeting.alarm = true;
    b.Event(meeting);
    DateBookEvent lunch = Event(14, 12, 30, 13, 30, "Lunch with Sam");  // 2
    // The tab on the first line is what the tab stop check in notePage measures, so the text
    // before and after it has to stay on that line.
    lunch.note = "Corner bistro\tMain Street\r\nSam pays this time.";
    b.Event(lunch);
    // An untimed event still carries a time, here midnight, which is why the expected day rows
    // show it first, as "12:00 #3".
    DateBookEvent bill = Event(14, 0, 0, 0, 0, "Pay the electricity bill");  // 3
    bill.untimed = true;
    b.Event(bill);
    DateBookEvent dentist = Event(14, 15, 0, 16, 30, "Dentist");  // 4
    dentist.isPrivate = true;
    dentist.note = "Bring the insurance card.";
    b.Event(dentist);
    DateBookEvent squash = Event(14, 17, 0, 18, 0, "Squash (cancelled)");  // 5
    squash.status = 128;
    b.Event(squash);
    // 1 March 2026 is a Sunday, so the start date itself is not one of the Mondays. The calendar
    // test looks for the mark on Monday 16 March, and the details test for the occurrence on 28
    // December, the last Monday before the rule ends on the 31st.
    DateBookEvent standup = Event(1, 8, 0, 8, 30, "Stand-up");  // 6: every Monday
    standup.repeat = fixtures::Rule(2, 1, UtcSeconds(2026, 12, 31), 1 << 1);
    b.Event(standup);
    // A single mark on an otherwise empty day: the calendar test reads a black morning bar and a
    // white midday place here. The description has no "lunch" in it, so the filter test expects
    // the mark to go.
    b.Event(Event(5, 9, 0, 10, 0, "Dentist check"));                 // 7: morning
    DateBookEvent old = Event(10, 14, 0, 15, 0, "Old appointment");  // 8: deleted
    old.status = 4;
    b.Event(old);
    DateBookEvent holiday = Event(12, 0, 0, 0, 0, "Holiday");  // 9: untimed
    holiday.untimed = true;
    b.Event(holiday);
    b.Event(Event(20, 11, 45, 12, 15, "Lunch meeting"));  // 10: midday
    DateBookEvent rent = Event(3, 10, 0, 11, 0, "Rent");  // 11: monthly by date
    rent.repeat = fixtures::Rule(4, 1, UtcSeconds(2026, 12, 31), 3);
    rent.alarm = true;
    b.Event(rent);
    // The long description serves two tests: it wraps to a second line in the day list, and it is
    // cut with "..." in the header of the note page.
    DateBookEvent flight = Event(14, 10, 30, 11, 0,  // 12: two lines in the list
                                 "Call the office about the quarterly figures");
    flight.note = "Ask for Chris.\r\nRoom:\t4.12\r\nPhone:\t555 0100";
    flight.alarm = true;
    // The rule repeats by days with a step of seven, so the event comes back on 21 March, a
    // Saturday again, while the details page still names the repeat "Daily".
    flight.repeat = fixtures::Rule(1, 7, UtcSeconds(2026, 12, 31));
    b.Event(flight);
    return b;
}

// A running viewer together with the folder that holds its files. Members are destroyed in reverse
// order, so the viewer goes before the folder; swapping the two would take the folder away from a
// viewer that still exists.
struct Started {
    DataFolder data;
    std::unique_ptr<TfMemViewer> viewer;
    MonthPage& Month() const { return viewer->PageOf<MonthPage>(); }
    DayPage& Day() const { return viewer->PageOf<DayPage>(); }
    EventPages& Events() const { return viewer->PageOf<EventPages>(); }
};

// Writes the fixture files, starts a visible viewer on the given page with the given settings and
// hands both over as one object. The result is null when the viewer does not start, so each test
// checks it with QVERIFY before using it.
std::unique_ptr<Started> Start(const Keys& keys = {}, const std::string& activePage = "MonthView",
                               const fixtures::DateBookBuilder& book = DateBook()) {
    auto s = std::make_unique<Started>();
    s->data.WriteFiles(fixtures::MemoPadBuilder());
    // The book has to be in the folder before the viewer starts, because the tests expect its
    // events to be loaded as soon as Start returns.
    book.WriteTo(s->data.DateBook());
    s->viewer = StartOnPage(s->data, keys, activePage, /*show=*/true);
    return s->viewer ? std::move(s) : nullptr;
}

// The day rows as "time text" for blank rows and "time #record" for events ("<> #r" untimed).
QStringList DayRows(const DayPage& day) {
    // Times are on a 12-hour clock without AM or PM, so midnight and noon both read "12:00" and
    // 14:00 reads "2:00". In an expected list the position of a row tells which half of the day is
    // meant.
    QStringList out;
    for (const DayRow& r : day.Rows()) {
        QString time = QString::fromStdString(DayTimeText(r.time, false));
        out << (r.IsEvent() ? time + " #" + QString::number(r.record) : time);
    }
    return out;
}

// Gives the first row that shows the record, or -1 when the day has none, for instance because a
// setting hides it. Callers that go on to use the row's rectangle need a record that is shown.
int RowOfRecord(const DayPage& day, int record) {
    for (size_t i = 0; i < day.Rows().size(); ++i)
        if (day.Rows()[i].record == record) return static_cast<int>(i);
    return -1;
}

QImage Grab(QWidget* w) {
    return w->grab().toImage();
}

QColor PixelAt(TPMVCalendar* calendar, const QImage& image, int day, int dx, int dy, bool fromRight,
               bool fromBottom) {
    // The cell is found with the calendar's own week start, so the lookup holds for any start day.
    // From the right or bottom, the offset counts from one past the last pixel: in a cell with
    // left 0 and width 32, dx = -5 reads x = 27, the fifth pixel from the right. Offsets from
    // those sides must therefore be negative to stay inside the cell.
    GridCell cell =
        CalendarCellOf(calendar->Year(), calendar->Month(), calendar->StartOfWeek(), day);
    QRect r = calendar->CellRect(cell.column, cell.row);
    int x = fromRight ? r.left() + r.width() + dx : r.left() + dx;
    int y = fromBottom ? r.top() + r.height() + dy : r.top() + dy;
    return image.pixelColor(x, y);
}

// Counts the cells a calendar draws.
class CountingCalendar : public TPMVCalendar {
  public:
    using TPMVCalendar::TPMVCalendar;
    // Grows by one for each DrawCell call. The test sets it back to zero before each step it
    // measures, so a count covers that step alone.
    int drawn = 0;

  protected:
    void DrawCell(QPainter& painter, int column, int row, const QRect& rect,
                  bool selected) override {
        // Counting per cell rather than per paint event is what shows how much of the grid a
        // change repaints; the base class then draws as usual, so the repaint logic under test is
        // unchanged.
        ++drawn;
        TPMVCalendar::DrawCell(painter, column, row, rect, selected);
    }
};
}  // namespace

// Lets a page be stored in a test data column and fetched again, as noteStrip does. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace
// above.
Q_DECLARE_METATYPE(lodestar::Page)

class TestDateBook : public QObject {
    Q_OBJECT
  private slots:
    // QTest runs this before each test function and before each row of its data. A clock replaced
    // by one test, as in calendarBoldToday, is thereby put back for the next.
    void init() { SetFixedSeams(); }

    void monthCaptionAndArrows_data();
    void monthCaptionAndArrows();
    void monthTodayStaysOnTheMonthPage();
    void calendarClicks_data();
    void calendarClicks();
    void calendarMarks_data();
    void calendarMarks();
    void calendarRepaintsOnlyChangedCells();
    void calendarBoldToday();
    void calendarFollowsTheFilterAndTheWeekStart();
    void dayRows_data();
    void dayRows();
    void dayRowHeightsFollowTheDescription();
    void weekButtons_data();
    void weekButtons();
    void shownDateAndSelectionAreShared();
    void noteStrip_data();
    void noteStrip();
    void details_data();
    void details();
    void notePage();
    void datebookPageButton();
    void reloadKeepsDateAndPage();

    void rebuiltDayShowsItsTop_data();
    void rebuiltDayShowsItsTop();
    void noteGlyphInsideTheViewport_data();
    void noteGlyphInsideTheViewport();
    void detailsOfAnOccurrence_data();
    void detailsOfAnOccurrence();
    void noteHeaderIsOnePlainLine_data();
    void noteHeaderIsOnePlainLine();
    void screenshots();
};

// ---- The month page ----------------------------------------------------------------------

void TestDateBook::monthCaptionAndArrows_data() {
    // Stepping a month keeps the day of the month where the target month has it and otherwise
    // falls to that month's last day: 31 January goes to 28 February, or to the 29th in 2024,
    // while 15 January goes back to 15 December of the year before.
    QTest::addColumn<QDate>("from");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("caption");
    QTest::newRow("next from 31 January")
        << QDate(2026, 1, 31) << true << QDate(2026, 2, 28) << "February 2026";
    QTest::newRow("next from 31 January, leap year")
        << QDate(2024, 1, 31) << true << QDate(2024, 2, 29) << "February 2024";
    QTest::newRow("previous from 31 March")
        << QDate(2026, 3, 31) << false << QDate(2026, 2, 28) << "February 2026";
    QTest::newRow("previous from 31 March, leap year")
        << QDate(2024, 3, 31) << false << QDate(2024, 2, 29) << "February 2024";
    QTest::newRow("previous from January")
        << QDate(2026, 1, 15) << false << QDate(2025, 12, 15) << "December 2025";
}

void TestDateBook::monthCaptionAndArrows() {
    QFETCH(QDate, from);
    QFETCH(bool, next);
    QFETCH(QDate, to);
    QFETCH(QString, caption);
    auto s = Start();
    QVERIFY(s);
    MonthPage& m = s->Month();
    QCOMPARE(m.bDBLabel->text(), "March 2026");
    // The caption was checked before this, on the date of the fixed clock. Setting the date here
    // makes the arrow start from the row's own date, so the clamping at the end of a month can be
    // tried.
    m.SetShownDate(EncodeDate(from.year(), from.month(), from.day()));
    QTest::mouseClick(next ? m.bMVRight : m.bMVLeft, Qt::LeftButton);
    QCOMPARE(m.ShownDate(), EncodeDate(to.year(), to.month(), to.day()));
    QCOMPARE(m.bDBLabel->text(), caption);
    QCOMPARE(s->viewer->CurrentPage(), Page::MonthView);
}

void TestDateBook::monthTodayStaysOnTheMonthPage() {
    auto s = Start();
    QVERIFY(s);
    MonthPage& m = s->Month();
    // A date in another year and month, so that the Today button has to change the year, the month
    // and the day to reach 14 March 2026.
    m.SetShownDate(EncodeDate(2025, 7, 4));
    QCOMPARE(m.bDBLabel->text(), "July 2025");
    QTest::mouseClick(m.bDBGoTo, Qt::LeftButton);
    QCOMPARE(m.ShownDate(), EncodeDate(2026, 3, 14));
    QCOMPARE(m.bDBLabel->text(), "March 2026");
    QCOMPARE(s->viewer->CurrentPage(), Page::MonthView);
    QVERIFY(m.bMonthView->isChecked());
    QVERIFY(!m.bWeekView->isEnabled());
}

void TestDateBook::calendarClicks_data() {
    // Row 0 of the grid holds the weekday names and the days start in row 1. With the 1st in
    // column 0, day d stands at index d - 1: the 10th has index 9, so row 1 + 9 / 7 = 2 and column
    // 9 % 7 = 2. Column 6 of row 5 would be day 35, so it is empty.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QDate>("shown");
    // March 2026 starts on a Sunday: row 1, column 0.
    QTest::newRow("a day cell") << 2 << 2 << QDate(2026, 3, 10);
    // A click on a cell without a day keeps the shown date, the 14th of the fixed clock, yet it
    // still opens the day view.
    QTest::newRow("the header row") << 3 << 0 << QDate(2026, 3, 14);
    QTest::newRow("an empty cell") << 6 << 5 << QDate(2026, 3, 14);
    QTest::newRow("the last day") << 2 << 5 << QDate(2026, 3, 31);
}

void TestDateBook::calendarClicks() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QDate, shown);
    auto s = Start();
    QVERIFY(s);
    TPMVCalendar* calendar = s->Month().PMVCalendar;
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->CellRect(column, row).center());
    // Any release opens the day view of the shown date.
    QCOMPARE(s->Month().ShownDate(), EncodeDate(shown.year(), shown.month(), shown.day()));
    QCOMPARE(s->viewer->CurrentPage(), Page::DayView);
    QCOMPARE(s->Day().bbDayView->text(), QLocale::c().toString(shown, "MMM d, yy"));
    // The month page and the day page each have their own view buttons. Each page must keep its
    // own view's button checked after a switch, or it would show the wrong one when the user comes
    // back.
    QVERIFY(s->Day().bDayView2->isChecked());
    QVERIFY(s->Month().bMonthView->isChecked());
}

void TestDateBook::calendarMarks_data() {
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<int>("day");
    QTest::addColumn<QPoint>("offset");  // from the cell's right edge (x < 0) or left edge
    QTest::addColumn<bool>("fromBottom");
    QTest::addColumn<QColor>("colour");
    const QColor black(0, 0, 0), red(255, 0, 0), white(255, 255, 255);
    // The expected grey is read from the palette at run time, since it depends on the style. That
    // needs an application object, which QTEST_MAIN creates before the data functions run.
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    // The bars stand at x = R - 5 (pen 2: R - 6 and R - 5); the cross at the lower left.
    QTest::newRow("morning bar") << Keys{} << 5 << QPoint(-5, 5) << false << black;
    // The bars stand one above the other: offsets of 5, 11 and 17 from the top probe morning,
    // midday and afternoon. Record 7 runs from 9:00 to 10:00, so 5 is black and 11 stays white;
    // record 10, from 11:45 to 12:15, marks 11.
    QTest::newRow("no midday bar") << Keys{} << 5 << QPoint(-5, 11) << false << white;
    QTest::newRow("midday bar") << Keys{} << 20 << QPoint(-6, 11) << false << black;
    QTest::newRow("untimed cross") << Keys{} << 12 << QPoint(4, -6) << true << black;
    QTest::newRow("untimed hidden")
        << Keys{{{"DATEBOOK", "ShowUntimed"}, "0"}} << 12 << QPoint(4, -6) << true << white;
    // Record 8 is the one event of the 10th, at 14:00. The same pixel is read twice, white while
    // deleted events are hidden and grey once ShowDeleted is on.
    QTest::newRow("deleted hidden") << Keys{} << 10 << QPoint(-5, 17) << false << white;
    QTest::newRow("deleted in grey")
        << Keys{{{"SETTINGS", "ShowDeleted"}, "1"}} << 10 << QPoint(-5, 17) << false << grey;
    // FilterType 1 marks matches and 2 drops what does not match. "LUNCH" finds "Lunch meeting",
    // so the search ignores case, and "Dentist check" on the 5th vanishes under the filter.
    QTest::newRow("match in red") << Keys{{{"SETTINGS", "FilterType"}, "1"},
                                          {{"SETTINGS", "FindString"}, "LUNCH"}}
                                  << 20 << QPoint(-5, 11) << false << red;
    QTest::newRow("filter hides the rest")
        << Keys{{{"SETTINGS", "FilterType"}, "2"}, {{"SETTINGS", "FindString"}, "LUNCH"}} << 5
        << QPoint(-5, 5) << false << white;
    // 16 March is a Monday after the first occurrence of record 6, so this mark comes from the
    // repeat rule and not from the event's own start date.
    QTest::newRow("repeating event") << Keys{} << 16 << QPoint(-5, 5) << false << black;
}

void TestDateBook::calendarMarks() {
    QFETCH(Keys, keys);
    QFETCH(int, day);
    QFETCH(QPoint, offset);
    QFETCH(bool, fromBottom);
    QFETCH(QColor, colour);
    auto s = Start(keys);
    QVERIFY(s);
    TPMVCalendar* calendar = s->Month().PMVCalendar;
    QImage image = Grab(calendar);
    // The sign of the x offset picks the side it counts from. Comparing rgb() values keeps the
    // check to the 8-bit channels; QColor's own equality also takes in the colour model and the
    // finer channel values.
    QCOMPARE(
        PixelAt(calendar, image, day, offset.x(), offset.y(), offset.x() < 0, fromBottom).rgb(),
        colour.rgb());
}

void TestDateBook::calendarRepaintsOnlyChangedCells() {
    SetFixedSeams();
    DataFolder data;
    DateBook().WriteTo(data.DateBook());
    // The calendar is tried without a viewer, so its book is loaded by hand. The calendar keeps
    // working with this book through a pointer, and the book is declared before the host widget so
    // that the host and its child calendar are destroyed first.
    TPDateBook book;
    book.SetInputFile(data.DateBook());
    book.LoadFromInputFile();
    QWidget host;
    host.resize(226, 172);
    auto* calendar = new CountingCalendar(&host);
    calendar->setGeometry(0, 0, 226, 172);
    calendar->SetPDateBook(&book);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The grid has 7 columns and 7 rows with the header, 49 cells in all. The first showing may
    // paint more than once, hence "at least"; the exact counts start after the reset that follows.
    QTRY_VERIFY(calendar->drawn >= 49);
    calendar->drawn = 0;
    calendar->SetCalendarDate(EncodeDate(2026, 3, 15));
    QTRY_VERIFY(calendar->drawn > 0);
    // The wait above ends at the first cell drawn. Handling the remaining events lets any later
    // repaint add to the count, so that the exact comparison would catch it.
    QCoreApplication::processEvents();
    QCOMPARE(calendar->drawn, 2);  // the old and the new selected day
    calendar->drawn = 0;
    // Moving on a month changes the whole grid, so here each of the 49 cells is expected to be
    // drawn once.
    calendar->NextMonth();
    QTRY_COMPARE(calendar->drawn, 49);
}

// Dark pixels in the number of a day's cell (left of the bars, above the cross).
int InkOfDay(TPMVCalendar* calendar, int day) {
    // Grabbing renders the calendar afresh, so the count follows the current clock and date. The
    // cell is looked up for a week that starts on Sunday, so the calendar passed in has to use
    // that start. The window of 18 by 14 pixels takes in the number and keeps clear of the marks.
    QImage image = calendar->grab().toImage();
    GridCell cell = CalendarCellOf(calendar->Year(), calendar->Month(), 0, day);
    QRect r = calendar->CellRect(cell.column, cell.row);
    int ink = 0;
    for (int y = r.top(); y < r.top() + 14; ++y)
        for (int x = r.left() + 2; x < r.left() + 20; ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

void TestDateBook::calendarBoldToday() {
    auto s = Start();
    QVERIFY(s);
    TPMVCalendar* calendar = s->Month().PMVCalendar;
    // The 20th is selected so that neither of the two measured days, the 14th and the 24th, is
    // drawn as the selected cell, which would change their pixels.
    calendar->SetCalendarDate(EncodeDate(2026, 3, 20));
    const int today = InkOfDay(calendar, 14), other = InkOfDay(calendar, 24);
    // Today moves from the 14th to the 24th while the selection stays put. The 14th then loses its
    // bold and has less ink than before, and the 24th gains it. Comparing each day with itself
    // avoids comparing the shapes of different digits.
    SetClock([] { return EncodeDateTime(2026, 3, 24, 9, 0, 0); });
    calendar->update();
    QVERIFY(today > InkOfDay(calendar, 14));
    QVERIFY(other < InkOfDay(calendar, 24));
}

void TestDateBook::calendarFollowsTheFilterAndTheWeekStart() {
    auto s = Start({{{"SETTINGS", "FindString"}, "LUNCH"},
                    {{"DATEBOOK", "WeekStartDay"}, "1"},
                    {{"DATEBOOK", "ShowTimed"}, "0"}});
    QVERIFY(s);
    TPMVCalendar* calendar = s->Month().PMVCalendar;
    QCOMPARE(calendar->StartOfWeek(), 1);
    QCOMPARE(calendar->CellText(0, 0), "Mon");
    // With Monday in column 0, a Sunday falls in column 6, so the first week row holds the 1st of
    // March alone, at its end.
    QCOMPARE(calendar->CellDay(6, 1), 1);  // the 1st, a Sunday, ends the first week
    QVERIFY(!calendar->ShowTimed());
    QCOMPARE(calendar->FindString(), "LUNCH");
    // A search text alone switches nothing on: FilterType is not among the settings given, so the
    // mode stays None until a menu entry changes it.
    QCOMPARE(calendar->FilterType(), FilterMode::None);
    MenuEntry(&*s->viewer, "ABPopup", "Highlight1")->trigger();
    QCOMPARE(calendar->FilterType(), FilterMode::Highlight);
    MenuEntry(&*s->viewer, "ABPopup", "Filter2")->trigger();
    QCOMPARE(calendar->FilterType(), FilterMode::Filter);
}

// ---- The day page --------------------------------------------------------------------------

void TestDateBook::dayRows_data() {
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QStringList>("rows");
    // The first "12:00" is the untimed bill at midnight, the later blank one is noon. Record 5 is
    // deleted and so does not appear, while the private record 4 does.
    QTest::newRow("defaults") << Keys{}
                              << QStringList{"12:00 #3", "9:00 #1", "10:00",   "10:30 #12", "12:00",
                                             "12:30 #2", "2:00",    "3:00 #4", "4:30",      "5:00"};
    // ShowTimed acts on the calendar only; the hours, the clock and the record rules act here.
    QTest::newRow("timed hidden in the calendar only, 24-hour times, deleted shown")
        << Keys{{{"DATEBOOK", "ShowTimed"}, "0"},
                {{"DATEBOOK", "StartTime"}, "16"},
                {{"DATEBOOK", "EndTime"}, "18"},
                {{"SETTINGS", "ShowDeleted"}, "1"},
                {{"SETTINGS", "ShowPrivate"}, "0"}}
        << QStringList{"12:00 #3", "9:00 #1", "10:00",   "10:30 #12",
                       "12:30 #2", "4:00",    "5:00 #5", "6:00"};
    // Record 2 is the one event of the 14th that matches. The untimed bill is filtered out too, so
    // the list begins with the blank noon row.
    QTest::newRow("filter") << Keys{{{"SETTINGS", "FilterType"}, "2"},
                                    {{"SETTINGS", "FindString"}, "LUNCH"},
                                    {{"DATEBOOK", "StartTime"}, "12"},
                                    {{"DATEBOOK", "EndTime"}, "13"}}
                            << QStringList{"12:00", "12:30 #2", "1:30"};
}

void TestDateBook::dayRows() {
    QFETCH(Keys, keys);
    QFETCH(QStringList, rows);
    auto s = Start(keys, "DayView");
    QVERIFY(s);
    QCOMPARE(s->viewer->CurrentPage(), Page::DayView);
    QCOMPARE(DayRows(s->Day()), rows);
    QCOMPARE(s->Day().lbDayView->count(), rows.size());
    // The list keeps its rows by key: the record number after "QQ".
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY(s->Day().lbDayView->itemText(i).endsWith(
            "QQ" + QString::number(s->Day().Rows()[static_cast<size_t>(i)].record)));
}

void TestDateBook::dayRowHeightsFollowTheDescription() {
    auto s = Start({}, "DayView");
    QVERIFY(s);
    RowList* list = s->Day().lbDayView;
    // "Team meeting" fits on one line, so its row gives the height of a single line. Record 12
    // must be exactly twice as high, which holds as long as its description wraps once at the
    // list's width.
    const int oneLine = list->RowRect(RowOfRecord(s->Day(), 1)).height();
    QVERIFY(oneLine >= QFontMetrics(list->font()).height());
    QCOMPARE(list->RowRect(RowOfRecord(s->Day(), 12)).height(), 2 * oneLine);
    QImage glyphs = RenderedRow(list, RowOfRecord(s->Day(), 12));
    QVERIFY(HasColour(glyphs, QColor(0x2E, 0x6B, 0xD1)));  // the repeat glyph
}

void TestDateBook::weekButtons_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("to");
    // The day buttons stay within the shown week, which runs from Sunday to Saturday: from
    // Wednesday the 11th, the first goes back to the 8th and the seventh on to the 14th. The week
    // arrows move by seven days, also across a month or a year: 28 December 2026 leads to 4
    // January 2027.
    QTest::newRow("sbDOW1 on a Wednesday") << QDate(2026, 3, 11) << "sbDOW1" << QDate(2026, 3, 8);
    QTest::newRow("sbDOW7 on a Wednesday") << QDate(2026, 3, 11) << "sbDOW7" << QDate(2026, 3, 14);
    QTest::newRow("next week from 28 December")
        << QDate(2026, 12, 28) << "SpeedButton11" << QDate(2027, 1, 4);
    QTest::newRow("previous week") << QDate(2026, 3, 3) << "SpeedButton12" << QDate(2026, 2, 24);
    QTest::newRow("Today") << QDate(2025, 1, 1) << "Button6" << QDate(2026, 3, 14);
}

void TestDateBook::weekButtons() {
    QFETCH(QDate, from);
    QFETCH(QString, button);
    QFETCH(QDate, to);
    auto s = Start({}, "DayView");
    QVERIFY(s);
    DayPage& day = s->Day();
    s->Month().SetShownDate(EncodeDate(from.year(), from.month(), from.day()));
    // The date is set through the month page, and the day view is then built for it, so that the
    // click starts from a day page showing the row's date.
    day.BuildDayView();
    auto* b = s->viewer->findChild<QAbstractButton*>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(s->Month().ShownDate(), EncodeDate(to.year(), to.month(), to.day()));
    QCOMPARE(day.bbDayView->text(), QLocale::c().toString(to, "MMM d, yy"));
    // Qt numbers the weekdays from 1 for Monday to 7 for Sunday, while sbDOW starts with Sunday at
    // index 0. The remainder by 7 converts them: Sunday the 8th gives 7 % 7 = 0 and Saturday the
    // 14th gives 6.
    QVERIFY(day.sbDOW[static_cast<size_t>(to.dayOfWeek() % 7)]->isChecked());
    // The focus ends up on the Today button whichever of the buttons was clicked.
    QCOMPARE(s->viewer->focusWidget(), day.todayButton);
    QCOMPARE(s->viewer->CurrentPage(), Page::DayView);
}

void TestDateBook::shownDateAndSelectionAreShared() {
    auto s = Start({}, "DayView");
    QVERIFY(s);
    const Workspace& work = s->viewer->Work();
    DayPage& day = s->Day();
    // The day view's week arrow moves the date the month calendar shows.
    QTest::mouseClick(day.nextWeekButton, Qt::LeftButton);
    QCOMPARE(work.ShownDate(), EncodeDate(2026, 3, 21));
    QCOMPARE(s->Month().PMVCalendar->CalendarDate(), EncodeDate(2026, 3, 21));
    // Back on the 14th, the selected row is the event of that day.
    QTest::mouseClick(day.previousWeekButton, Qt::LeftButton);
    day.lbDayView->setCurrentRow(RowOfRecord(day, 2));
    QVERIFY(work.SelectedEvent());
    // The selection counts records from 0 and the day rows count them from 1, so the row of record
    // 2 is reported as 1.
    QCOMPARE(work.SelectedEvent()->record, 1);
    QCOMPARE(work.SelectedEvent()->day, EncodeDate(2026, 3, 14));
    // Another day's rows have nothing selected: "Details" opens no event of the day before.
    QTest::mouseClick(day.nextWeekButton, Qt::LeftButton);
    // The selection has to be dropped when the rows are rebuilt for another day. If it were kept,
    // the Details button below would open the lunch of the 14th while the 21st is shown.
    QVERIFY(!work.SelectedEvent());
    QTest::mouseClick(day.bDBDetails, Qt::LeftButton);
    QCOMPARE(s->viewer->CurrentPage(), Page::DayView);
}

void TestDateBook::noteStrip_data() {
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("fromRight");  // the release's distance from the client width
    QTest::addColumn<Page>("page");
    // The rows pin down the edge of the strip: a release 8 pixels in from the client width still
    // opens the note and one at 9 does not. Inside the strip, a row without a note stays on the
    // day view.
    QTest::newRow("in the strip") << 2 << 4 << Page::DBNote;
    QTest::newRow("at the strip's left end") << 2 << 8 << Page::DBNote;
    QTest::newRow("left of the strip") << 2 << 9 << Page::DayView;
    QTest::newRow("an event without a note") << 1 << 4 << Page::DayView;
    QTest::newRow("a blank row") << 0 << 4 << Page::DayView;
}

void TestDateBook::noteStrip() {
    QFETCH(int, record);
    QFETCH(int, fromRight);
    QFETCH(Page, page);
    auto s = Start({}, "DayView");
    QVERIFY(s);
    RowList* list = s->Day().lbDayView;
    // Record 0 stands for a blank row. Index 2 is the blank "10:00" row of the default list, so a
    // change to the fixture's first events can move it.
    const int row = record ? RowOfRecord(s->Day(), record) : 2;
    QRect rect = list->RowRect(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->viewport()->width() - fromRight, rect.center().y()));
    // The click selects the row in each case, also when it goes on to open the note.
    QCOMPARE(list->currentRow(), row);
    QCOMPARE(s->viewer->CurrentPage(), page);
    if (page == Page::DBNote) QCOMPARE(s->Events().DBNoteTop->text(), "Lunch with Sam");
}

void TestDateBook::details_data() {
    QTest::addColumn<int>("record");  // -1: no row selected, 0: a blank row
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<bool>("isPrivate");
    QTest::addColumn<bool>("note");
    QTest::newRow("no row") << -1 << false << ""
                            << ""
                            << "" << false << false << false;
    QTest::newRow("a blank row") << 0 << true << ""
                                 << ""
                                 << "" << false << false << false;
    QTest::newRow("timed with an alarm") << 1 << false << "9:00 AM - 10:00 AM"
                                         << "Sat 3/14/2026"
                                         << "None" << true << false << false;
    QTest::newRow("untimed, by double-click") << 3 << true << "No Time"
                                              << "Sat 3/14/2026"
                                              << "None" << false << false << false;
    QTest::newRow("private with a note") << 4 << false << "3:00 PM - 4:30 PM"
                                         << "Sat 3/14/2026"
                                         << "None" << false << true << true;
    QTest::newRow("daily") << 12 << false << "10:30 AM - 11:00 AM"
                           << "Sat 3/14/2026"
                           << "Daily" << true << false << true;
}

void TestDateBook::details() {
    QFETCH(int, record);
    QFETCH(bool, doubleClick);
    QFETCH(QString, times);
    QFETCH(QString, date);
    QFETCH(QString, repeat);
    QFETCH(bool, alarm);
    QFETCH(bool, isPrivate);
    QFETCH(bool, note);
    auto s = Start({}, "DayView");
    QVERIFY(s);
    DayPage& day = s->Day();
    EventPages& ev = s->Events();
    // The three cases become a row index: -1 leaves the list without a selection by the test, 0
    // picks the blank "10:00" row at index 2, and other numbers are looked up.
    const int row = record < 0 ? -1 : record == 0 ? 2 : RowOfRecord(day, record);
    if (row >= 0) day.lbDayView->setCurrentRow(row);
    if (doubleClick) {
        // A double click as the platform delivers it: a click, then the second press.
        const QPoint at = day.lbDayView->RowRect(row).center();
        QTest::mouseClick(day.lbDayView->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(day.lbDayView->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(day.bDBDetails, Qt::LeftButton);
    }
    // Without an event there are no details to show, so the viewer has to stay on the day view and
    // the remaining checks do not apply.
    if (record <= 0) {
        QCOMPARE(s->viewer->CurrentPage(), Page::DayView);
        return;
    }
    QCOMPARE(s->viewer->CurrentPage(), Page::DBDetails);
    QCOMPARE(ev.DBDTop->text(), "Event Details");
    QCOMPARE(ev.lTimes->text(), times);
    QCOMPARE(ev.lDate->text(), date);
    QCOMPARE(ev.lRepeatType->text(), repeat);
    QCOMPARE(ev.chDBDAlarm->isChecked(), alarm);
    QCOMPARE(ev.chDBDPrivate->isChecked(), isPrivate);
    QCOMPARE(ev.bDBDNote->isEnabled(), note);
    // OK and Cancel alike: back to the day view with its rows and selection.
    const QStringList rows = DayRows(day);
    // Odd records leave by OK and even ones by Cancel, so the rows cover both buttons: 1 and 3 use
    // OK, 4 and 12 use Cancel.
    QTest::mouseClick(record % 2 ? ev.okButton : ev.cancelButton, Qt::LeftButton);
    QCOMPARE(s->viewer->CurrentPage(), Page::DayView);
    QCOMPARE(DayRows(day), rows);
    QCOMPARE(day.lbDayView->currentRow(), row);
}

void TestDateBook::notePage() {
    auto s = Start({}, "DayView");
    QVERIFY(s);
    DayPage& day = s->Day();
    EventPages& ev = s->Events();
    day.lbDayView->setCurrentRow(RowOfRecord(day, 12));
    QTest::mouseClick(day.bDBDetails, Qt::LeftButton);
    QTest::mouseClick(ev.bDBDNote, Qt::LeftButton);
    QCOMPARE(s->viewer->CurrentPage(), Page::DBNote);
    // The fixture's line ends are CR LF and the text edit reports them as a single newline; the
    // tabs come through unchanged.
    QCOMPARE(ev.DBNote->toPlainText(), "Ask for Chris.\nRoom:\t4.12\nPhone:\t555 0100");
    // A description too wide for the panel is cut between characters and ends in "...".
    const QString header = ev.DBNoteTop->text();
    QVERIFY(header.endsWith("..."));
    QVERIFY(QString("Call the office about the quarterly figures").startsWith(header.chopped(3)));
    const QString full = "Call the office about the quarterly figures";
    QFontMetrics fm(ev.DBNoteTop->font());
    // The two width checks together show that the cut is the longest that fits. The header must
    // fit with 10 pixels to spare, and the same text with one more character must not. A header of
    // 20 characters keeps 17 of the description, and left(20 - 2) takes 18.
    QVERIFY(fm.horizontalAdvance(header) + 10 <= ev.DBNoteTop->width());
    QVERIFY(fm.horizontalAdvance(full.left(header.size() - 2) + "...") + 10 >
            ev.DBNoteTop->width());
    // The copy menu opens on a right press.
    QTest::mousePress(ev.DBNote->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(FramePart<QMenu>(&*s->viewer, "PopCopy")->isVisible());
    // An open popup menu takes the mouse input, so it is closed before the test clicks Done.
    FramePart<QMenu>(&*s->viewer, "PopCopy")->close();
    QTest::mouseClick(ev.noteDoneButton, Qt::LeftButton);
    QCOMPARE(s->viewer->CurrentPage(), Page::DayView);

    // A note with a tab: the text after it starts at the first stop, 21 points in.
    day.lbDayView->setCurrentRow(RowOfRecord(day, 2));
    ev.bDBDetailsClick();
    ev.bDBDNoteClick();
    QCOMPARE(ev.DBNoteTop->text(), "Lunch with Sam");
    QTextBlock first = ev.DBNote->document()->firstBlock();
    QTextLine line = first.layout()->lineAt(0);
    const int tab = first.text().indexOf('\t');
    const double stop = 21.0 * ev.DBNote->logicalDpiX() / 72.0;
    const double before = line.cursorToX(tab);
    // The stop is given in points and converted with the screen's resolution: at 96 dpi, 21 points
    // are 28 pixels. If the text before the tab ends at 80 pixels, floor(80 / 28) + 1 = 3, so the
    // text after it starts at 3 * 28 = 84. Rounding both sides absorbs fractions of a pixel.
    QCOMPARE(qRound(line.cursorToX(tab + 1)), qRound((std::floor(before / stop) + 1) * stop));
}

void TestDateBook::datebookPageButton() {
    auto s = Start({}, "MemoPad");
    QVERIFY(s);
    // Coming from another page, the first click opens the month view. Further clicks switch
    // between the month and the day view, so three clicks show both directions.
    QList<Page> seen;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(FramePart<QToolButton>(&*s->viewer, "SpeedButton1"), Qt::LeftButton);
        seen << s->viewer->CurrentPage();
    }
    QCOMPARE(seen, (QList<Page>{Page::MonthView, Page::DayView, Page::MonthView}));
    QVERIFY(s->Month().bMonthView->isChecked());
    QVERIFY(s->Day().bDayView2->isChecked());
    // The month button of the day page goes back to the month view.
    QTest::mouseClick(s->Month().bDayView, Qt::LeftButton);
    QCOMPARE(s->viewer->CurrentPage(), Page::DayView);
    QTest::mouseClick(s->Day().bMonthView2, Qt::LeftButton);
    QCOMPARE(s->viewer->CurrentPage(), Page::MonthView);
    QVERIFY(s->Month().bMonthView->isChecked());
    QVERIFY(s->Day().bDayView2->isChecked());
}

void TestDateBook::reloadKeepsDateAndPage() {
    auto s = Start({}, "MonthView");
    QVERIFY(s);
    // A date other than today, since a reload that fell back to the clock's date would otherwise
    // go unnoticed.
    s->Month().SetShownDate(EncodeDate(2026, 3, 12));
    fixtures::DateBookBuilder more = DateBook();
    more.Event(Event(12, 8, 0, 9, 0, "Added"));
    more.WriteTo(s->data.DateBook());
    MenuEntry(&*s->viewer, "PopupMenu1", "Reload1")->trigger();
    // The checks below need the new file's events, so the load is brought to its end first.
    s->viewer->FinishLoading();
    QCOMPARE(s->viewer->CurrentPage(), Page::MonthView);
    QCOMPARE(s->Month().ShownDate(), EncodeDate(2026, 3, 12));
    QCOMPARE(s->Day().bbDayView->text(), "Mar 12, 26");
    // The day rows are checked without opening the day page: they must already hold the reloaded
    // 12th, with the untimed holiday first and the added event as record 13.
    QCOMPARE(DayRows(s->Day()).first(), "12:00 #9");
    QVERIFY(DayRows(s->Day()).contains("8:00 #13"));
    QVERIFY(Messages().empty());
}

// ---- Pictures of the pages for the documentation ------------------------------------------
// ---- Scroll position, note glyph, occurrence date, note header ---------------------------

void TestDateBook::rebuiltDayShowsItsTop_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("next week") << "SpeedButton11";
    QTest::newRow("previous week") << "SpeedButton12";
    QTest::newRow("another day of the week") << "sbDOW2";
    QTest::newRow("Today") << "Button6";
}

// A day scrolled to its end, then another day shown: the new day starts at its top, where
// its untimed events stand, as a day shown for the first time does.
void TestDateBook::rebuiltDayShowsItsTop() {
    QFETCH(QString, button);
    // Working hours from 0 to 23 add enough blank rows to make the list higher than its viewport,
    // which gives the test something to scroll.
    auto s = Start({{{"DATEBOOK", "StartTime"}, "0"}, {{"DATEBOOK", "EndTime"}, "23"}}, "DayView");
    QVERIFY(s);
    RowList* list = s->Day().lbDayView;
    QScrollBar* bar = list->verticalScrollBar();
    // The scroll range is known once the list has been laid out, so the test waits for it. Setting
    // the bar to a maximum of 0 would scroll nothing and the test would prove nothing.
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    bar->setValue(bar->maximum());
    auto* b = s->viewer->findChild<QAbstractButton*>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The rebuilt list must be scrollable again before its position counts: with an empty range
    // the value would be 0 whatever the page did.
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    QVERIFY(list->indexAt(QPoint(1, 1)).row() == 0);
}

void TestDateBook::noteGlyphInsideTheViewport_data() {
    QTest::addColumn<int>("endTime");
    QTest::addColumn<bool>("scrollBar");
    // The hours decide the length of the list: from 12 to 13 it fits, and up to 23 it needs a
    // scroll bar, which makes the viewport narrower and moves the place where the glyph has to go.
    QTest::newRow("without a scroll bar") << 13 << false;
    QTest::newRow("with a scroll bar") << 23 << true;
}

// Every opaque pixel of the note glyph of an event with a note is painted inside its row and
// the list's viewport, and a release on any column of it opens the note.
void TestDateBook::noteGlyphInsideTheViewport() {
    QFETCH(int, endTime);
    QFETCH(bool, scrollBar);
    auto s = Start(
        {{{"DATEBOOK", "StartTime"}, "12"}, {{"DATEBOOK", "EndTime"}, std::to_string(endTime)}},
        "DayView");
    QVERIFY(s);
    DayPage& day = s->Day();
    RowList* list = day.lbDayView;
    QTRY_COMPARE(list->verticalScrollBar()->isVisible(), scrollBar);
    const QImage image = GlyphPixmap(Glyph::Note).toImage();
    for (int record : {2, 12}) {  // a note alone; a note beside the repeat and alarm glyphs
        const int row = RowOfRecord(day, record);
        // The row is scrolled into view first, because its rectangle depends on the scroll
        // position and the picture taken below holds just the visible part.
        list->scrollTo(list->model()->index(row, 0));
        const QRect r = list->RowRect(row);
        const QRect viewport = list->viewport()->rect();
        // The glyph's place is taken from the drawing operations the page produces for the row.
        // QRect's right and bottom are the last pixels inside, hence the + 1 for a rectangle that
        // ends one past them. An origin still at -1 afterwards means that no note glyph was drawn.
        QPoint origin(-1, -1);
        for (const DrawOp& op :
             day.lbDayViewDrawItem(row, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, {}))
            if (op.kind == DrawOp::Image && op.glyph == Glyph::Note) origin = QPoint(op.x, op.y);
        QVERIFY(origin.x() >= 0);
        const QImage picture = list->viewport()->grab().toImage();
        int painted = 0;
        QRect ink;  // the opaque pixels, in the viewport
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).alpha() == 0) continue;
                const QPoint at = origin + QPoint(x, y);
                QVERIFY2(viewport.contains(at) && r.contains(at),
                         qPrintable(QString("pixel %1,%2 at %3,%4; row %5..%6, viewport width %7")
                                        .arg(x)
                                        .arg(y)
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(r.left())
                                        .arg(r.right())
                                        .arg(viewport.width())));
                // Being inside the bounds is not enough: the pixel in the grabbed viewport must
                // also have the glyph's colour, so nothing painted later may cover it.
                QCOMPARE(picture.pixelColor(at).rgb(), image.pixelColor(x, y).rgb());
                ink |= QRect(at, QSize(1, 1));
                ++painted;
            }
        // Guards the loops above, which would pass without checking anything if the glyph's image
        // were empty or fully transparent.
        QVERIFY(painted > 50);
        for (int x = ink.left(); x <= ink.right(); ++x) {
            // The click before this one opened the note page, so each column starts from the day
            // view again.
            s->viewer->ShowPage(Page::DayView);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, ink.center().y()));
            QVERIFY2(s->viewer->CurrentPage() == Page::DBNote, qPrintable(QString::number(x)));
        }
    }
}

void TestDateBook::detailsOfAnOccurrence_data() {
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("date");
    // Record 12 steps by seven days from the 14th, so the 21st is its second occurrence. The
    // expected date differs from the event's stored start in the rows for later occurrences; the
    // row for the 14th covers the case where the two agree.
    QTest::newRow("weekly, a week after the first") << QDate(2026, 3, 21) << 12 << "Sat 3/21/2026";
    QTest::newRow("weekly, the first") << QDate(2026, 3, 14) << 12 << "Sat 3/14/2026";
    QTest::newRow("monthly, a month on") << QDate(2026, 4, 3) << 11 << "Fri 4/3/2026";
    QTest::newRow("weekly on Mondays") << QDate(2026, 12, 28) << 6 << "Mon 12/28/2026";
}

// The details of a repeating event show the date of the occurrence the day view shows.
void TestDateBook::detailsOfAnOccurrence() {
    QFETCH(QDate, shown);
    QFETCH(int, record);
    QFETCH(QString, date);
    auto s = Start({}, "DayView");
    QVERIFY(s);
    DayPage& day = s->Day();
    s->Month().SetShownDate(EncodeDate(shown.year(), shown.month(), shown.day()));
    day.BuildDayView();
    const int row = RowOfRecord(day, record);
    // Fails here when the rule gives no occurrence on that day, before an invalid row is selected.
    QVERIFY(row >= 0);
    day.lbDayView->setCurrentRow(row);
    QTest::mouseClick(day.bDBDetails, Qt::LeftButton);
    QCOMPARE(s->viewer->CurrentPage(), Page::DBDetails);
    QCOMPARE(s->Events().lDate->text(), date);
}

void TestDateBook::noteHeaderIsOnePlainLine_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("header");
    QTest::newRow("markup") << "A <b>b</b> <br>c"
                            << "A <b>b</b> <br>c";
    QTest::newRow("an entity") << "Tom &amp; Jerry"
                               << "Tom &amp; Jerry";
    // CR LF counts as one line break and becomes one space, as a lone LF does; two spaces would
    // mean that each character was replaced by itself.
    QTest::newRow("CR LF") << "First\r\nsecond"
                           << "First second";
    QTest::newRow("a lone LF") << "First\nsecond"
                               << "First second";
}

void TestDateBook::noteHeaderIsOnePlainLine() {
    QFETCH(QString, description);
    QFETCH(QString, header);
    // A book with this one event, so its record number is 1 whatever the shared fixture holds.
    fixtures::DateBookBuilder b;
    DateBookEvent e = Event(14, 9, 0, 10, 0, description.toStdString());
    e.note = "The note";
    b.Event(e);
    auto s = Start({}, "DayView", b);
    QVERIFY(s);
    EventPages& ev = s->Events();
    s->Day().lbDayView->setCurrentRow(RowOfRecord(s->Day(), 1));
    ev.bDBDetailsClick();
    ev.bDBDNoteClick();
    QCOMPARE(s->viewer->CurrentPage(), Page::DBNote);
    QCOMPARE(ev.DBNoteTop->text(), header);
    QCOMPARE(ev.DBNoteTop->textFormat(), Qt::PlainText);
    // Laid out as one line of the bar's font, the markup's characters included.
    const QFontMetrics fm(ev.DBNoteTop->font());
    // If "<br>" were taken as markup, the label would need two lines, and hidden tags would make
    // it narrower than the text as written. The height and the width together rule out both.
    QVERIFY(ev.DBNoteTop->sizeHint().height() < 2 * fm.lineSpacing());
    QVERIFY(ev.DBNoteTop->sizeHint().width() >= fm.horizontalAdvance(header));
}

// Made with: LODESTAR_SCREENSHOTS=docs/screenshots QT_QPA_PLATFORM=offscreen
//     build/release/tests/viewer/test_datebook screenshots

void TestDateBook::screenshots() {
    const QByteArray out = qgetenv("LODESTAR_SCREENSHOTS");
    if (out.isEmpty()) QSKIP("set LODESTAR_SCREENSHOTS to a folder to write the pictures");
    // Deleted events in grey and the matches of LUNCH in red.
    auto s = Start({{{"SETTINGS", "ShowDeleted"}, "1"},
                    {{"SETTINGS", "FilterType"}, "1"},
                    {{"SETTINGS", "FindString"}, "LUNCH"}});
    QVERIFY(s);
    // Pending events are handled first so that the grab shows the page as it stands after the last
    // step. The lambda holds s by reference and so follows it to the viewers started later. A
    // failed QVERIFY inside it returns from the lambda alone, and the test function runs on.
    auto save = [&](const char* name) {
        QCoreApplication::processEvents();
        const QString file = QDir(QString::fromLocal8Bit(out)).filePath(name + QString(".png"));
        QVERIFY(s->viewer->grab().save(file));
    };
    // Today in bold on white, another day selected.
    s->Month().SetShownDate(EncodeDate(2026, 3, 17));
    save("month");
    s->Month().SetShownDate(EncodeDate(2026, 3, 14));
    s->Day().bDayViewClick();
    save("day");
    s->Day().lbDayView->setCurrentRow(RowOfRecord(s->Day(), 12));
    s->Events().bDBDetailsClick();
    save("event-details");
    s->Events().bDBDNoteClick();
    save("event-note");

    // The working day from 7:00 to 20:00 needs the scroll bar; the note glyphs stay whole
    // beside it. Then the header of a note whose description looks like markup.
    s = Start({{{"DATEBOOK", "StartTime"}, "7"}, {{"DATEBOOK", "EndTime"}, "20"}}, "DayView");
    QVERIFY(s);
    QTRY_VERIFY(s->Day().lbDayView->verticalScrollBar()->isVisible());
    s->Day().lbDayView->scrollTo(s->Day().lbDayView->model()->index(RowOfRecord(s->Day(), 2), 0));
    save("day-scroll-bar");
    fixtures::DateBookBuilder course;
    DateBookEvent e = Event(14, 18, 0, 20, 0, "HTML <b>table</b> course <br>notes\r\nroom 4");
    e.note = "Bring the laptop.";
    course.Event(e);
    // The new viewer is built before the assignment destroys the previous one, so both exist for a
    // moment, each with its own folder.
    s = Start({}, "DayView", course);
    QVERIFY(s);
    s->Day().lbDayView->setCurrentRow(RowOfRecord(s->Day(), 1));
    s->Events().bDBDetailsClick();
    s->Events().bDBDNoteClick();
    save("event-note-plain-header");
}

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestDateBook)
#include "test_datebook.moc"
