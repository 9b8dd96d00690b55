// The pages in other font families at the default size: the day view's times, the to-do due
// dates, the look-up and to-do detail captions and the title captions lie inside their cells,
// measured in the font in use; a font family that is not installed gives the window the desktop's
// font.

#include <QLabel>
#include <QLineEdit>
#include <array>

#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/DayPage.h"
#include "viewer/ui/MonthPage.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/ToDoPages.h"
#include "viewer/ui/Widgets.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

// Today (the fixed clock's 14 March 2026) has events at the widest times of both forms and one
// in the morning; the hour rows run through the whole day.
fixtures::DateBookBuilder DayOfWideTimes() {
    fixtures::DateBookBuilder book;
    // Each event lasts one minute. With the minutes used here m0 + 1 reaches 59 at most, so the
    // end never needs to carry into the next hour; a new event at minute 59 would.
    auto event = [&](int h0, int m0, std::string description) {
        fixtures::DateBookEvent e;
        e.start = fixtures::UtcSeconds(2026, 3, 14, h0, m0);
        e.end = fixtures::UtcSeconds(2026, 3, 14, h0, m0 + 1);
        e.description = std::move(description);
        book.Event(e);
    };
    event(0, 0, "Midnight");        // 12:00 and 00:00
    event(10, 58, "Late morning");  // 10:58
    event(12, 48, "Lunch");         // 12:48
    event(22, 58, "Night");         // 22:58 and 10:58
    return book;
}

// Writes the files, then opens the window on them, so everything the viewer should read has to be
// in `data` before this returns. The date book goes in after WriteFiles, so the wide times are
// what the viewer finds there. `keys` is a copy, which leaves the caller's settings without the
// font name. Callers check the result for null, and declare `data` before the viewer so that the
// window is destroyed first.
std::unique_ptr<TfMemViewer> Start(DataFolder& data, const QString& family, Keys keys,
                                   const std::string& activePage,
                                   const fixtures::MemoPadBuilder& memos = {}) {
    data.WriteFiles(memos);
    DayOfWideTimes().WriteTo(data.DateBook());
    keys.emplace(std::make_pair("SETTINGS", "FontName"), family.toStdString());
    return StartOnPage(data, keys, activePage, /*show=*/true);
}

// One row per family, shared by the tests that vary nothing else. The tests compare the font in
// use with the family asked for, so on a machine without one of these fonts its rows fail instead
// of measuring a substitute.
void AddFonts() {
    QTest::addColumn<QString>("family");
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans"})
        QTest::newRow(family) << QString(family);
}

}  // namespace

// Two ways of measuring are used. For lists that draw their own rows, the test calls the page's
// draw function and checks the positions in the operations it returns; for labels and buttons it
// compares widget geometry with text widths or size hints. Each test first makes sure that the
// font is the expected one, since the widths mean nothing otherwise.
class TestFonts : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each data row, so the fixed clock is in place before any window is
    // made.
    void init() { SetFixedSeams(); }

    // Qt Test pairs a test with its rows by name, the test's own name plus "_data", so the two
    // have to be renamed together.
    void dayViewTimesLieInTheirColumn_data();
    void dayViewTimesLieInTheirColumn();
    void toDoDueDatesLieInTheirCell_data() { AddFonts(); }
    void toDoDueDatesLieInTheirCell();
    void captionsAreNotCovered_data();
    void captionsAreNotCovered();
    void titlesFitTheirButtons_data() { AddFonts(); }
    void titlesFitTheirButtons();
    void missingFamilyFallsBackToTheDesktopFont();
};

void TestFonts::dayViewTimesLieInTheirColumn_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("militaryTime");
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans"}) {
        QTest::newRow(qPrintable(QString("%1, 12-hour").arg(family))) << QString(family) << false;
        QTest::newRow(qPrintable(QString("%1, 24-hour").arg(family))) << QString(family) << true;
    }
}

void TestFonts::dayViewTimesLieInTheirColumn() {
    QFETCH(QString, family);
    QFETCH(bool, militaryTime);
    DataFolder data;
    auto viewer = Start(data, family,
                        {{{"DATEBOOK", "MilitaryTime"}, militaryTime ? "1" : "0"},
                         {{"DATEBOOK", "StartTime"}, "0"},
                         {{"DATEBOOK", "EndTime"}, "23"}},
                        "DayView");
    QVERIFY(viewer);
    DayPage& day = viewer->PageOf<DayPage>();
    QCOMPARE(day.lbDayView->font().family(), family);
    const TextWidthFunction width = TextWidthIn(day.lbDayView->font());
    // Hours 0 to 23 take 24 rows, so a higher count means there are rows beyond one per hour.
    // Without them the description check below might never have two texts to compare.
    QVERIFY(day.lbDayView->count() > 24);
    for (int row = 0; row < day.lbDayView->count(); ++row) {
        const QRect r = day.lbDayView->RowRect(row);
        // The right and bottom edges are exclusive here, while QRect::right() is the last pixel
        // inside: a row at 0 that is 200 wide gives 200, not 199.
        const Rect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        const DrawOps ops = day.lbDayViewDrawItem(row, rect, {});
        // The time is the first text of the row, the description (of an event) the second.
        std::vector<const DrawOp*> texts;
        // The pointers refer into `ops`, which has to stay alive and unchanged while `texts` is in
        // use.
        for (const DrawOp& op : ops)
            if (op.kind == DrawOp::Text || op.kind == DrawOp::WrappedText) texts.push_back(&op);
        QVERIFY(!texts.empty());
        const DrawOp& time = *texts.front();
        // A plain text is placed by its x, a wrapped one by its rectangle, so the left edge comes
        // from a different field for each.
        const int left = time.kind == DrawOp::Text ? time.x : time.rect.left;
        const QString what = RecordText(time.text);
        QVERIFY2(left >= rect.left, qPrintable(what + " starts left of the row"));
        // A row with a single text has no description to run into, so only its left edge is
        // checked.
        if (texts.size() > 1)
            QVERIFY2(left + width(time.text) <= texts[1]->rect.left,
                     qPrintable(what + " runs into the description"));
    }
}

void TestFonts::toDoDueDatesLieInTheirCell() {
    QFETCH(QString, family);
    DataFolder data;
    // Start() is not used because it opens the window at once, and the to-do file below has to be
    // written before that.
    data.WriteFiles({});
    DayOfWideTimes().WriteTo(data.DateBook());
    // Due dates of the widest month and day numbers, one of them overdue ("!" after it).
    fixtures::ToDoBuilder toDo;
    int id = 1;
    for (auto [y, m, d] : {std::array{2026, 12, 28}, std::array{2026, 10, 30},
                           std::array{2026, 11, 11}, std::array{2025, 12, 20}}) {
        fixtures::ToDoItem item;
        item.id = id++;
        item.description = "Item";
        // Against the fixed date of 14 March 2026 only 20 December 2025 lies in the past; the
        // other three are still to come.
        item.due = fixtures::UtcSeconds(y, m, d, 0, 0);
        toDo.Add(item);
    }
    toDo.WriteTo(data.ToDo());
    auto viewer = StartOnPage(data,
                              {{{"SETTINGS", "FontName"}, family.toStdString()},
                               {{"TODOLIST", "ShowDueDates"}, "1"},
                               {{"TODOLIST", "ShowPriorities"}, "1"}},
                              "ToDoList", /*show=*/true);
    QVERIFY(viewer);
    ToDoPages& page = viewer->PageOf<ToDoPages>();
    QCOMPARE(page.TDListBox->font().family(), family);
    QCOMPARE(page.TDListBox->count(), 4);
    const TextWidthFunction width = TextWidthIn(page.TDListBox->font());
    for (int row = 0; row < page.TDListBox->count(); ++row) {
        const QRect r = page.TDListBox->RowRect(row);
        const Rect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        int dates = 0;
        for (const DrawOp& op : page.TDListBoxDrawItem(row, rect, {})) {
            // The due date is the one clipped text, drawn up to its cell's right edge.
            if (op.kind != DrawOp::Text || !op.clip) continue;
            // The text must end exactly at the cell's right edge, so one that is too wide shows up
            // on the left: with the edge at 200 and a width of 60 it starts at 140, which fits
            // only if the cell starts at 140 or before.
            QCOMPARE(op.x + width(op.text), op.rect.right);
            ++dates;
            QVERIFY2(op.x >= op.rect.left, qPrintable(RecordText(op.text) + " is cut at the left"));
        }
        // Without this count a row that drew no clipped text would pass with nothing measured.
        QCOMPARE(dates, 1);
    }
}

void TestFonts::captionsAreNotCovered_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("activePage");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("after");  // the control right of the caption
    struct Row {
        const char* page;
        const char* caption;
        const char* after;
    } rows[] = {{"AddressBook", "Look Up:", "ABLookUp"},
                {"ToDoList", "Priority:", "bPriority1"},
                {"ToDoList", "Category:", "lTDCat"},
                {"ToDoList", "Due Date:", "lTDDue"},
                {"ToDoList", "Private:", "cbTDPrivate"}};
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans"})
        for (const Row& r : rows)
            QTest::newRow(qPrintable(QString("%1, %2").arg(family, r.caption)))
                << QString(family) << QString(r.page) << QString(r.caption) << QString(r.after);
}

void TestFonts::captionsAreNotCovered() {
    QFETCH(QString, family);
    QFETCH(QString, activePage);
    QFETCH(QString, caption);
    QFETCH(QString, after);
    DataFolder data;
    auto viewer = Start(data, family, {}, activePage.toStdString());
    QVERIFY(viewer);
    QLabel* label = nullptr;
    // The search covers the whole window, pages not on show included, and matches the caption
    // exactly, colon and all.
    for (QLabel* l : viewer->findChildren<QLabel*>())
        if (l->text() == caption) label = l;
    QVERIFY(label);
    auto* next = FramePart<QWidget>(&*viewer, qPrintable(after));
    QCOMPARE(label->font().family(), family);
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
    QVERIFY2(label->contentsRect().width() >= textWidth, qPrintable(QString::number(textWidth)));
    // Geometry is relative to the parent, so the comparisons below only hold between widgets that
    // share one.
    QCOMPARE(next->parentWidget(), label->parentWidget());
    // QRect::right() is the last pixel inside: a label at 0 that is 60 wide ends at 59, and a
    // control starting at 60 passes.
    QVERIFY(label->geometry().right() < next->geometry().left());
    // A gap between the caption's text and the control, so the two do not read as one.
    const int textEnd = label->x() + label->contentsRect().left() + textWidth;
    // The text is taken to start at the left of the label's contents. With the label at 8, no
    // margin and a text 50 wide, it ends at 58 and the control may start at 61 or later.
    QVERIFY2(textEnd + 3 <= next->x(),
             qPrintable(
                 QString("text ends at %1, the control starts at %2").arg(textEnd).arg(next->x())));
    QVERIFY(next->geometry().right() < next->parentWidget()->width());
}

void TestFonts::titlesFitTheirButtons() {
    QFETCH(QString, family);
    DataFolder data;
    fixtures::MemoPadBuilder memos;
    for (int k = 1; k <= 10000; ++k) memos.Memo(k, "Memo " + std::to_string(k));
    auto viewer = Start(data, family, {}, "MemoPad", memos);
    QVERIFY(viewer);
    // A memo open: the title reads its place among the 10,000.
    auto* list = FramePart<RowList>(&*viewer, "ListBox1");
    QCOMPARE(list->count(), 10000);
    list->setCurrentRow(0);
    // The click is signalled by hand after the row is made current; the title checked next shows
    // that the memo was opened.
    emit list->rowClicked(0);
    auto* memoTitle = FramePart<TitleButton>(&*viewer, "Label1");
    QVERIFY2(memoTitle->text().contains("1") && memoTitle->text().contains("10000"),
             qPrintable(memoTitle->text()));
    // Every title's caption and glyph fit its button, so none is shortened.
    for (const char* name : {"Label1", "Label2", "bDBLabel", "bbDayView"}) {
        auto* title = FramePart<TitleButton>(&*viewer, name);
        QCOMPARE(title->font().family(), family);
        QVERIFY2(title->sizeHint().width() <= title->width(),
                 qPrintable(QString("%1 \"%2\" needs %3 of %4")
                                .arg(name, title->text())
                                .arg(title->sizeHint().width())
                                .arg(title->width())));
    }
}

void TestFonts::missingFamilyFallsBackToTheDesktopFont() {
    DataFolder data;
    auto viewer = Start(data, "No Such Family Anywhere", {}, "MemoPad");
    QVERIFY(viewer);
    const QString desktop = QApplication::font().family();
    QCOMPARE(viewer->font().family(), desktop);
    QCOMPARE(FramePart<RowList>(&*viewer, "ListBox1")->font().family(), desktop);
    // pixelSize() gives -1 for a font sized in points, so this also checks that the fallback font
    // still has its size set in pixels.
    QCOMPARE(viewer->font().pixelSize(), 12);
    // The name stays the one chosen: the settings keep it.
    QCOMPARE(viewer->FontName(), QString("No Such Family Anywhere"));
}

// This supplies main() with a QApplication, which widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
