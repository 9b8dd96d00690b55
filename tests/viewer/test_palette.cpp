// The pages under a dark desktop palette: the owner-drawn rows, the calendar's days and marks
// and the glyphs stand on the palette's base and read against it (a contrast of at least 3:1),
// the red of a highlighted match and the marks included.

#include <QPalette>
#include <QStackedWidget>
#include <algorithm>
#include <map>

#include "tests/viewer/ViewerSupport.h"
#include "viewer/model/MonthView.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/DayPage.h"
#include "viewer/ui/MonthPage.h"
#include "viewer/ui/OrganizerControls.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/ToDoPages.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

// A dark palette as a dark desktop theme gives it.
QPalette DarkPalette() {
    QPalette p;
    const QColor base(30, 30, 30), text(235, 235, 235);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, QColor(45, 45, 45));
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, QColor(40, 40, 40));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, QColor(50, 50, 50));
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(140, 140, 140));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(140, 140, 140));
    return p;
}

// The colour most pixels of an image have.
QColor Ground(const QImage& image) {
    std::map<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y)];
    return QColor(std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

// The strongest contrast of a pixel of the image against `ground`, among the pixels `take`
// accepts.
template <typename Take>
double StrongestInk(const QImage& image, const QColor& ground, Take take) {
    double strongest = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); take(c))
                strongest = std::max(strongest, ContrastRatio(c, ground));
    return strongest;
}

bool Reddish(const QColor& c) {
    return c.red() - std::max(c.green(), c.blue()) > 80;
}

const QColor kBase(30, 30, 30);

struct Started {
    DataFolder data;
    std::unique_ptr<TfMemViewer> viewer;
};

// Every list has a plain record, one the find text SMITH matches (drawn in red in highlight
// mode) and a deleted one (grey); the day has events with glyphs; other days carry marks.
std::unique_ptr<Started> Start(const std::string& activePage) {
    auto s = std::make_unique<Started>();
    fixtures::MemoPadBuilder memos;
    memos.Memo(1, "Plain memo").Memo(2, "Call Smith");
    fixtures::MemoRecord deleted;
    deleted.recordId = 3;
    deleted.status = 4;
    deleted.text = "Old memo";
    memos.Memo(deleted);
    s->data.WriteFiles(memos);

    fixtures::AddressBookBuilder addresses;
    fixtures::AddressRecord a;
    a.lastName = "Brown";
    addresses.Add(a);
    a.id = 2;
    a.lastName = "Smith";
    addresses.Add(a);
    a.id = 3;
    a.lastName = "Gone";
    a.status = 4;
    addresses.Add(a);
    addresses.WriteTo(s->data.Address());

    fixtures::ToDoBuilder toDo;
    fixtures::ToDoItem item;
    item.description = "Plain item";
    toDo.Add(item);
    item.id = 2;
    item.description = "Ring Smith";
    item.note = "About the fence.";
    toDo.Add(item);
    item.id = 3;
    item.description = "Old item";
    item.note.clear();
    item.status = 4;
    toDo.Add(item);
    toDo.WriteTo(s->data.ToDo());

    fixtures::DateBookBuilder book;
    auto event = [](int day, int hour, std::string description) {
        fixtures::DateBookEvent e;
        e.start = fixtures::UtcSeconds(2026, 3, day, hour, 0);
        e.end = fixtures::UtcSeconds(2026, 3, day, hour + 1, 0);
        e.description = std::move(description);
        return e;
    };
    fixtures::DateBookEvent meeting = event(14, 9, "Team meeting");
    meeting.alarm = true;
    meeting.note = "Room 4";
    book.Event(meeting);
    book.Event(event(14, 12, "Lunch with Smith"));
    fixtures::DateBookEvent untimed = event(14, 0, "Pay the bill");
    untimed.untimed = true;
    book.Event(untimed);
    book.Event(event(5, 8, "Early"));
    book.Event(event(20, 13, "Afternoon"));
    book.WriteTo(s->data.DateBook());

    s->viewer = StartOnPage(s->data,
                            {{{"SETTINGS", "FindString"}, "SMITH"},
                             {{"SETTINGS", "FilterType"}, "1"},
                             {{"SETTINGS", "ShowDeleted"}, "1"},
                             {{"TODOLIST", "ShowPriorities"}, "1"}},
                            activePage, /*show=*/true);
    return s->viewer ? std::move(s) : nullptr;
}

// The lists by their object names: the page they are on and its stack page.
struct ListPage {
    const char* list;
    const char* activePage;
    const char* sheet;
};
constexpr ListPage kLists[] = {{"ListBox1", "MemoPad", "tsMemoPad"},
                               {"ABListBox", "AddressBook", "tsAddBook"},
                               {"TDListBox", "ToDoList", "tsToDo"},
                               {"lbDayView", "DayView", "tsDayView"}};

// The window on the list's page, and the picture of the list's first row whose key text holds
// `rowText`, with no row selected or current (a null picture when there is none).
std::pair<std::unique_ptr<Started>, QImage> RowPicture(const QString& list,
                                                       const QString& rowText) {
    const ListPage* page = std::find_if(std::begin(kLists), std::end(kLists),
                                        [&](const ListPage& p) { return list == p.list; });
    auto s = Start(page->activePage);
    if (!s) return {};
    auto* rows = FramePart<RowList>(FramePart<QWidget>(&*s->viewer, page->sheet), page->list);
    rows->clearSelection();
    rows->setCurrentIndex({});
    for (int i = 0; i < rows->count(); ++i)
        if (rows->itemText(i).contains(rowText, Qt::CaseInsensitive)) {
            QImage image = RenderedRow(rows, i);
            return {std::move(s), image};
        }
    qWarning("no row %s among %s", qPrintable(rowText), qPrintable(RowTexts(rows).join(" | ")));
    return {std::move(s), QImage()};
}

}  // namespace

class TestPalette : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        SetFixedSeams();
        QApplication::setPalette(DarkPalette());
    }
    void init() { SetFixedSeams(); }

    void fixedColoursStayLegible_data();
    void fixedColoursStayLegible();
    void rowsReadOnTheDarkBase_data();
    void rowsReadOnTheDarkBase();
    void glyphsReadOnTheDarkBase_data();
    void glyphsReadOnTheDarkBase();
    void calendarReadsOnTheDarkBase();
};

void TestPalette::fixedColoursStayLegible_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("red on white stays pure red") << QColor(255, 0, 0) << QColor(Qt::white) << true;
    QTest::newRow("black on white stays black") << QColor(Qt::black) << QColor(Qt::white) << true;
    QTest::newRow("red on black stays pure red") << QColor(255, 0, 0) << QColor(Qt::black) << true;
    QTest::newRow("red on a mid grey base") << QColor(255, 0, 0) << QColor(90, 90, 90) << false;
    QTest::newRow("black on a dark base") << QColor(Qt::black) << kBase << false;
    QTest::newRow("black on a mid grey base") << QColor(Qt::black) << QColor(85, 85, 85) << false;
}

void TestPalette::fixedColoursStayLegible() {
    QFETCH(QColor, colour);
    QFETCH(QColor, ground);
    QFETCH(bool, unchanged);
    const QColor legible = LegibleOn(colour, ground);
    QVERIFY2(ContrastRatio(legible, ground) >= 3.0, qPrintable(legible.name()));
    QCOMPARE(legible == colour, unchanged);
    // A red stays a red.
    if (Reddish(colour)) QVERIFY2(Reddish(legible), qPrintable(legible.name()));
}

void TestPalette::rowsReadOnTheDarkBase_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("rowText");  // a part of the row's key text
    QTest::addColumn<bool>("red");
    QTest::newRow("memo") << "ListBox1"
                          << "Plain" << false;
    QTest::newRow("memo match") << "ListBox1"
                                << "Smith" << true;
    QTest::newRow("memo deleted") << "ListBox1"
                                  << "Old" << false;
    QTest::newRow("address") << "ABListBox"
                             << "Brown" << false;
    QTest::newRow("address match") << "ABListBox"
                                   << "Smith" << true;
    QTest::newRow("address deleted") << "ABListBox"
                                     << "Gone" << false;
    // The to-do keys end in the record index, the day view's in the record number (0 for a
    // blank hour row).
    QTest::newRow("to-do") << "TDListBox"
                           << "QQ0" << false;
    QTest::newRow("to-do match") << "TDListBox"
                                 << "QQ1" << true;
    QTest::newRow("to-do deleted") << "TDListBox"
                                   << "QQ2" << false;
    QTest::newRow("day event") << "lbDayView"
                               << "QQ1" << false;
    QTest::newRow("day match") << "lbDayView"
                               << "QQ2" << true;
    QTest::newRow("day blank hour") << "lbDayView"
                                    << "QQ0" << false;
}

void TestPalette::rowsReadOnTheDarkBase() {
    QFETCH(QString, list);
    QFETCH(QString, rowText);
    QFETCH(bool, red);
    const auto [window, image] = RowPicture(list, rowText);
    QVERIFY(window && !image.isNull());
    const QColor ground = Ground(image);
    QCOMPARE(ground.name(), kBase.name());
    if (red) {
        QVERIFY(StrongestInk(image, ground, Reddish) >= 3.0);
    } else {
        QVERIFY(StrongestInk(image, ground, [](const QColor&) { return true; }) >= 3.0);
    }
}

void TestPalette::glyphsReadOnTheDarkBase_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<int>("left");   // the strip of the row that holds the glyphs, from its left
    QTest::addColumn<int>("right");  // edge when not negative, else from its right edge
    // The meeting has a note and an alarm at the right end; the untimed event its diamond.
    QTest::newRow("day note and alarm") << "lbDayView"
                                        << "QQ1" << -30 << 0;
    QTest::newRow("day untimed") << "lbDayView"
                                 << "QQ3" << 8 << 24;
    // The to-do box, and the note glyph of the item with a note.
    QTest::newRow("to-do box") << "TDListBox"
                               << "QQ0" << 0 << 12;
    QTest::newRow("to-do note") << "TDListBox"
                                << "QQ1" << -20 << 0;
}

void TestPalette::glyphsReadOnTheDarkBase() {
    QFETCH(QString, list);
    QFETCH(QString, rowText);
    QFETCH(int, left);
    QFETCH(int, right);
    const auto [window, image] = RowPicture(list, rowText);
    QVERIFY(window && !image.isNull());
    const int x0 = left < 0 ? image.width() + left : left;
    const int x1 = left < 0 ? image.width() - right : right;
    const QImage strip = image.copy(x0, 0, x1 - x0, image.height());
    QCOMPARE(Ground(image).name(), kBase.name());
    // Every ink of the glyphs reads on the base, their outlines as well as their fills.
    int inked = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x) {
            const QColor c = strip.pixelColor(x, y);
            if (c.rgb() == kBase.rgb()) continue;
            ++inked;
            QVERIFY2(ContrastRatio(c, kBase) >= 3.0, qPrintable(c.name()));
        }
    QVERIFY(inked > 0);
}

void TestPalette::calendarReadsOnTheDarkBase() {
    auto s = Start("MonthView");
    QVERIFY(s);
    auto* calendar = s->viewer->PageOf<MonthPage>().PMVCalendar;
    const QImage grid = calendar->grab().toImage();
    const QFontMetrics fm(calendar->font());
    // The 5th and the 20th have one event each; the 13th none.
    for (int day : {5, 13, 20}) {
        const GridCell cell = CalendarCellOf(2026, 3, calendar->StartOfWeek(), day);
        const QRect rect = calendar->CellRect(cell.column, cell.row);
        const QImage image = grid.copy(rect);
        QCOMPARE(Ground(image).name(), kBase.name());
        // The day's number at the top left.
        const QRect number(2, 0, fm.horizontalAdvance(QString::number(day)) + 2, fm.height());
        QVERIFY2(StrongestInk(image.copy(number), kBase, [](const QColor&) { return true; }) >= 3,
                 qPrintable(QString::number(day)));
        // Every pixel of a mark (what is not the base outside the number) reads on the base.
        int markPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (number.contains(x, y)) continue;
                const QColor c = image.pixelColor(x, y);
                if (c.rgb() == kBase.rgb()) continue;
                ++markPixels;
                QVERIFY2(ContrastRatio(c, kBase) >= 3.0,
                         qPrintable(QString("day %1 mark %2").arg(day).arg(c.name())));
            }
        QCOMPARE(markPixels > 0, day != 13);
    }
}

QTEST_MAIN(TestPalette)
#include "test_palette.moc"
