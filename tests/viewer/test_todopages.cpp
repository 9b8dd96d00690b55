// The to-do pages on fixture files: the list in its four orders and under the display options
// and the shared filter, the painted rows (glyphs, columns, colours, heights), the options page
// against the settings file, the details and the note page, the page button.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

#include "settings/IniFile.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/model/ToDoRows.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/ToDoPages.h"
#include "viewer/ui/Widgets.h"

using namespace lodestar;
using namespace lodestar::testing;
using fixtures::ToDoItem;

// Starts a fresh viewer on generated record files and settings for nearly each case, then drives
// its widgets and compares lists, drawn rows, pages and stored settings with the expected ones.
// Start writes the files, fills in the category setting and opens the to-do page; Started keeps
// the data folder and the viewer together. The _data functions hand their rows to the tests
// through QFETCH, which is why the item vector has to be a Qt metatype. Tests name rows by
// description, so Listed and RowOf translate between list rows and records, and doing so moves the
// viewer's shared to-do position. Tests that click, measure or render rows pass show=true.
Q_DECLARE_METATYPE(std::vector<lodestar::fixtures::ToDoItem>)

namespace {

// The clock of the seams: 2026-03-14.
const DateTime kToday = EncodeDate(2026, 3, 14);

ToDoItem Item(const char* description, int priority, std::optional<DateTime> due,
              std::int32_t category = 0) {
    ToDoItem t;
    t.description = description;
    t.priority = priority;
    t.category = category;
    if (due) t.due = fixtures::DueSeconds(*due);
    return t;
}

// Categories "Unfiled", A, A1, then "All" in the box.
fixtures::ToDoBuilder ToDoFile(const std::vector<ToDoItem>& items) {
    // Items are stored in the order given, so their position in the vector is their record order;
    // several expected lists depend on it where sort keys tie.
    fixtures::ToDoBuilder b;
    // With Unfiled at 0, these two fill entries 1 and 2 of the box, which puts "All" at index 3.
    // Start and the category cases count on that position.
    b.Category(1, "A").Category(2, "A1");
    for (const ToDoItem& item : items) b.Add(item);
    return b;
}

// yesterday, today, tomorrow, undated; a completed, a private and a deleted item.
std::vector<ToDoItem> DayItems() {
    // Due on March 12, so once completed items are shown this one sorts before "yesterday".
    ToDoItem done = Item("done", 1, kToday - 2, 1);
    done.completed = 1;
    ToDoItem secret = Item("secret", 1, std::nullopt, 2);
    secret.isPrivate = 1;
    // Holds the word "rent" as "pay rent" does, so the filter and colour tests can tell a deleted
    // match from a live one.
    ToDoItem gone = Item("gone rent", 1, std::nullopt);
    gone.status = 128;
    // The item for today is due at noon, not at midnight. The ShowOnlyDue case still expects it,
    // so a later hour of the current day must not count as a future date.
    return {Item("yesterday", 1, kToday - 1, 1),
            Item("today", 1, kToday + 0.5, 1),
            Item("tomorrow", 1, kToday + 1),
            Item("pay rent", 1, std::nullopt),
            done,
            secret,
            gone};
}

// Members are destroyed in reverse order, so the viewer goes first, while its data folder still
// exists. Keep data declared before viewer.
struct Started {
    DataFolder data;
    std::unique_ptr<TfMemViewer> viewer;
    ToDoPages& Page() const { return viewer->PageOf<ToDoPages>(); }
};

// Returns null when the viewer could not be started; the tests that show the window check for that
// before they use it. Keys are settings by section and name, merged with the default category
// below.
std::unique_ptr<Started> Start(const std::vector<ToDoItem>& items, const Keys& keys = {},
                               bool show = false) {
    auto s = std::make_unique<Started>();
    s->data.WriteFiles(fixtures::MemoPadBuilder());
    ToDoFile(items).WriteTo(s->data.ToDo());
    Keys all = keys;
    // emplace leaves a key that is already there alone. A test that passes Category "1" keeps it,
    // and the others get "3", which is "All", so that no category narrows their list.
    all.emplace(std::make_pair("TODOLIST", "Category"), "3");
    s->viewer = StartOnPage(s->data, all, "ToDoList", show);
    return s->viewer ? std::move(s) : nullptr;
}

// The descriptions of the list's rows, in list order.
QStringList Listed(Started& s) {
    QStringList out;
    RowList* list = s.Page().TDListBox;
    for (int row = 0; row < list->count(); ++row) {
        // A list row is not a record number once sorting or filtering applies: RowIndex gives the
        // entry behind the row, and Description reads whichever entry was set last. Calling Listed
        // therefore leaves the to-do position somewhere else than before.
        s.viewer->Work().ToDoList().SetEntryIndex(list->RowIndex(row));
        out << QString::fromStdString(std::string(s.viewer->Work().ToDoList().Description()));
    }
    return out;
}

// Gives -1 when the description is not listed, and the first row when several share it. Rows shift
// with sorting and filtering, so look them up again after a change.
int RowOf(Started& s, const QString& description) {
    return Listed(s).indexOf(description);
}

QString IniValue(const std::string& path, const char* section, const char* key) {
    // A new IniFile per call reads what is stored now, not what the viewer holds in memory. The
    // fallback text tells a missing key from one stored with an empty value.
    return QString::fromStdString(IniFile(path).ReadString(section, key, "<absent>"));
}

bool IsBlack(const QImage& image, int x, int y) {
    // Only pure black counts, so a grey edge pixel from smoothing is not black. rgb() reports full
    // opacity on both sides, which keeps the image's alpha out of the comparison.
    return image.pixelColor(x, y).rgb() == QColor(Qt::black).rgb();
}
}  // namespace

// Qt Test runs the private slots in turn; a slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class TestToDoPages : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls init before each data row, not just once per function, so a case cannot
    // inherit changed seams from the one before it.
    void init() { SetFixedSeams(); }

    void order_data();
    void order();
    void listed_data();
    void listed();
    void completedGlyph();
    void rowColours_data();
    void rowColours();
    void cellsWithEveryColumn();
    void rowHeights();
    void displayOptions_data();
    void displayOptions();
    void details_data();
    void details();
    void detailsNeedsARow();
    void noteHeader_data();
    void noteHeader();
    void noteMark_data();
    void noteMark();
    void pageButton();
    void screenshots();
};

// ---------------------------------------------------------------------------------------------
// Which rows, in which order

void TestToDoPages::order_data() {
    // Column names and types must match the QFETCH calls in order(), or the test aborts at run
    // time.
    QTest::addColumn<std::vector<ToDoItem>>("items");
    QTest::addColumn<QString>("sortBy");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("priority, due date: the undated item after the dated one")
        << std::vector<ToDoItem>{Item("p2 Mar", 2, EncodeDate(2000, 3, 1)),
                                 Item("p1 none", 1, std::nullopt),
                                 Item("p1 Feb", 1, EncodeDate(2000, 2, 1))}
        << "0" << QStringList{"p1 Feb", "p1 none", "p2 Mar"};
    // The items are added in the wrong order, so keeping the record order would fail here.
    QTest::newRow("due date, priority: the same day by priority")
        << std::vector<ToDoItem>{Item("p3", 3, EncodeDate(2000, 3, 1)),
                                 Item("p1", 1, EncodeDate(2000, 3, 1))}
        << "1" << QStringList{"p1", "p3"};
    // Eleven items tie on priority and date, and each is named after its position in the file. The
    // expected order is that of text, in which "10" comes before "2", and not that of numbers.
    std::vector<ToDoItem> alike;
    QStringList byText;
    for (const char* n : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
        alike.push_back(Item(n, 2, EncodeDate(2000, 1, 1)));
    QTest::newRow("record 10 before record 9")
        << alike << "0" << QStringList{"0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The expected order is neither that of the category numbers (1, 2) nor of the priorities (1,
    // 2), nor a plain comparison of the two names. A change to how the sort key is built can
    // easily flip this row.
    QTest::newRow("category, priority: A1 before A")
        << std::vector<ToDoItem>{Item("in A", 1, std::nullopt, 1),
                                 Item("in A1", 2, std::nullopt, 2)}
        << "2" << QStringList{"in A1", "in A"};
    // Priority plays no part: "A early" leads with priority 5. Categories go by name and not by
    // number, since Unfiled has number 0 and the earliest date and still comes last.
    QTest::newRow("category, due date")
        << std::vector<ToDoItem>{Item("A late", 1, EncodeDate(2000, 5, 1), 1),
                                 Item("Unfiled", 1, EncodeDate(2000, 1, 1)),
                                 Item("A early", 5, EncodeDate(2000, 4, 1), 1)}
        << "3" << QStringList{"A early", "A late", "Unfiled"};
    // The dates run against the priorities, so sorting by due date would put p2 first and the test
    // would notice a wrong fallback.
    QTest::newRow("a stored SortBy of 7 is the first order")
        << std::vector<ToDoItem>{Item("p2", 2, EncodeDate(2000, 1, 1)),
                                 Item("p1", 1, EncodeDate(2000, 6, 1))}
        << "7" << QStringList{"p1", "p2"};
}

void TestToDoPages::order() {
    QFETCH(std::vector<ToDoItem>, items);
    QFETCH(QString, sortBy);
    QFETCH(QStringList, listed);
    auto s = Start(items, {{{"TODOLIST", "SortBy"}, sortBy.toStdString()}});
    QCOMPARE(s->viewer->CurrentPage(), Page::ToDo);
    QCOMPARE(Listed(*s), listed);
    // Maps the stored number to an entry of the sort box. For the stored 7 that is entry 0,
    // matching the order the rows come in.
    const int entry = ToDoSortEntry(sortBy.toInt());
    QCOMPARE(s->Page().cbTDSortCombo->currentIndex(), entry);
    QCOMPARE(s->Page().cbTDSortCombo->currentText(), QString(kToDoSortEntries[entry]));
    QVERIFY(!s->Page().cbTDSortCombo->isEditable());
    // A SortBy outside the range is put right silently; no case may bring up a message.
    QVERIFY(Messages().empty());
}

void TestToDoPages::listed_data() {
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("listed");
    // Sorted by priority and due day; all are priority 1.
    QTest::newRow("All: neither completed nor deleted")
        << Keys{} << "All" << QStringList{"yesterday", "today", "tomorrow", "pay rent", "secret"};
    // Only "tomorrow" drops out. Items without a date count as due and stay.
    QTest::newRow("only due items against today")
        << Keys{{{"TODOLIST", "ShowOnlyDue"}, "1"}} << "All"
        << QStringList{"yesterday", "today", "pay rent", "secret"};
    QTest::newRow("completed items when asked")
        << Keys{{{"TODOLIST", "Category"}, "1"}, {{"TODOLIST", "ShowCompleted"}, "1"}} << "A"
        << QStringList{"done", "yesterday", "today"};
    QTest::newRow("one category") << Keys{{{"TODOLIST", "Category"}, "1"}} << "A"
                                  << QStringList{"yesterday", "today"};
    // The box has entries 0 to 3, so 4 is the first index past its end. It must fall back to "All"
    // and not leave the box without a choice.
    QTest::newRow("a category equal to the entry count is All")
        << Keys{{{"TODOLIST", "Category"}, "4"}} << "All"
        << QStringList{"yesterday", "today", "tomorrow", "pay rent", "secret"};
    QTest::newRow("a negative category is All")
        << Keys{{{"TODOLIST", "Category"}, "-1"}} << "All"
        << QStringList{"yesterday", "today", "tomorrow", "pay rent", "secret"};
    QTest::newRow("private hidden") << Keys{{{"SETTINGS", "ShowPrivate"}, "0"}} << "All"
                                    << QStringList{"yesterday", "today", "tomorrow", "pay rent"};
    // Category 0 narrows the list to the unfiled items. "pay rent" and "gone rent" tie on priority
    // and have no date, so they keep their record order.
    QTest::newRow("deleted shown")
        << Keys{{{"SETTINGS", "ShowDeleted"}, "1"}, {{"TODOLIST", "Category"}, "0"}} << "Unfiled"
        << QStringList{"tomorrow", "pay rent", "gone rent"};
    QTest::newRow("filter with an empty text: everything")
        << Keys{{{"SETTINGS", "FilterType"}, "2"}} << "All"
        << QStringList{"yesterday", "today", "tomorrow", "pay rent", "secret"};
    // The search ignores case, as "RENT" finds "pay rent". "gone rent" contains the word too, but
    // it is deleted and ShowDeleted is not set, so the filter does not bring it back.
    QTest::newRow("filter with a text: the matches")
        << Keys{{{"SETTINGS", "FilterType"}, "2"}, {{"SETTINGS", "FindString"}, "RENT"}} << "All"
        << QStringList{"pay rent"};
    // FilterType 1 marks the matches instead of dropping the other rows; rowColours checks how
    // they are marked.
    QTest::newRow("highlight lists everything")
        << Keys{{{"SETTINGS", "FilterType"}, "1"}, {{"SETTINGS", "FindString"}, "RENT"}} << "All"
        << QStringList{"yesterday", "today", "tomorrow", "pay rent", "secret"};
}

void TestToDoPages::listed() {
    QFETCH(Keys, keys);
    QFETCH(QString, combo);
    QFETCH(QStringList, listed);
    auto s = Start(DayItems(), keys);
    // Unfiled, A, A1 and "All": the stored category, even one out of range, must not change the
    // number of entries.
    QCOMPARE(s->Page().TDCatCombo->count(), 4);
    QCOMPARE(s->Page().TDCatCombo->currentText(), combo);
    QCOMPARE(Listed(*s), listed);
}

// ---------------------------------------------------------------------------------------------
// Painted rows

void TestToDoPages::completedGlyph() {
    // Category A with completed items shown is the smallest list that holds both a ticked and an
    // open item.
    auto s =
        Start(DayItems(), {{{"TODOLIST", "Category"}, "1"}, {{"TODOLIST", "ShowCompleted"}, "1"}},
              /*show=*/true);
    QVERIFY(s);
    RowList* list = s->Page().TDListBox;
    QImage done = RenderedRow(list, RowOf(*s, "done"));
    QImage open = RenderedRow(list, RowOf(*s, "yesterday"));
    // Both boxes have their corner at (1, 1); only the tick rises past the top right corner.
    QVERIFY(IsBlack(done, 1, 1) && IsBlack(open, 1, 1));
    // The corner opposite (1, 1), so the box outline covers 1 to 8 in both directions, and x = 10
    // in the next check lies outside it.
    QVERIFY(IsBlack(done, 8, 8) && IsBlack(open, 8, 8));
    QVERIFY(IsBlack(done, 10, 1));
    QVERIFY(!IsBlack(open, 10, 1));
    QVERIFY(IsBlack(done, 4, 6));  // the tick inside the box
    QVERIFY(!IsBlack(open, 4, 6));
}

void TestToDoPages::rowColours_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("colour");
    QTest::newRow("a match is red") << "pay rent"
                                    << "red";
    QTest::newRow("a deleted match stays grey") << "gone rent"
                                                << "grey";
    QTest::newRow("no match: the text colour") << "tomorrow"
                                               << "text";
}

void TestToDoPages::rowColours() {
    QFETCH(QString, description);
    QFETCH(QString, colour);
    // Highlighting keeps the rows that do not match in the list, and ShowDeleted is needed for
    // "gone rent" to have a row at all.
    auto s = Start(DayItems(),
                   {{{"SETTINGS", "FilterType"}, "1"},
                    {{"SETTINGS", "FindString"}, "RENT"},
                    {{"SETTINGS", "ShowDeleted"}, "1"}},
                   /*show=*/true);
    QVERIFY(s);
    QImage image = RenderedRow(s->Page().TDListBox, RowOf(*s, description));
    // Grey and the text colour are taken from the list's own palette, so the test holds under any
    // desktop theme; the red of a match is fixed.
    const QPalette p = s->Page().TDListBox->palette();
    const QColor red(255, 0, 0);
    const QColor expected = colour == "red"    ? red
                            : colour == "grey" ? RoleColour(p, ColourRole::GrayText)
                                               : RoleColour(p, ColourRole::WindowText);
    QVERIFY2(HasColour(image, expected), qPrintable(expected.name()));
    // For the deleted match this shows that grey replaces the red altogether and is not drawn
    // beside it.
    if (colour != "red") QVERIFY(!HasColour(image, red));
}

void TestToDoPages::cellsWithEveryColumn() {
    ToDoItem item = Item("Call", 3, kToday, 1);
    item.note = "a note";
    auto s = Start({item},
                   {{{"TODOLIST", "ShowDueDates"}, "1"},
                    {{"TODOLIST", "ShowPriorities"}, "1"},
                    {{"TODOLIST", "ShowCategories"}, "1"}},
                   /*show=*/true);
    QVERIFY(s);
    RowList* list = s->Page().TDListBox;
    const QRect r = list->RowRect(0);
    // QRect::right() is one less than left plus width. The drawing code takes an exclusive right
    // edge, so R is computed here, and the bottom passed below gets its 1 added for the same
    // reason.
    const int R = r.left() + r.width();
    // The draw function returns its operations as data, so exact positions can be compared without
    // reading pixels.
    const DrawOps ops =
        s->Page().TDListBoxDrawItem(0, Rect{r.left(), r.top(), R, r.bottom() + 1}, {});
    // Returns the first operation that fits, or null. The pointers lead into ops, and the QVERIFY
    // after the searches must stay ahead of the first use of any of them.
    auto find = [&](auto pred) -> const DrawOp* {
        for (const DrawOp& op : ops)
            if (pred(op)) return &op;
        return nullptr;
    };
    const DrawOp* due = find([](const DrawOp& op) { return op.text == "3/14"; });
    const DrawOp* category = find([](const DrawOp& op) { return op.text == "A"; });
    const DrawOp* mark = find([](const DrawOp& op) { return op.text == "!"; });
    const DrawOp* priority = find([](const DrawOp& op) { return op.text == "3"; });
    const DrawOp* note = find(
        [](const DrawOp& op) { return op.kind == DrawOp::Image && op.glyph == Glyph::ToDoNote; });
    QVERIFY(due && category && mark && priority && note);
    // The columns are measured from the right edge: note mark from 78, date from 71 to 39, "!"
    // from 39, category from 36 to 3. Moving one means checking its neighbours, and noteMark,
    // which clicks by these distances.
    QCOMPARE(due->rect.left, R - 71);
    QCOMPARE(due->rect.right, R - 39);
    QCOMPARE(category->rect.left, R - 36);
    QCOMPARE(category->rect.right, R - 3);
    // A category name can be wider than its 33 pixels; clipping keeps it inside the cell.
    QVERIFY(category->clip);
    QCOMPARE(mark->x, R - 39);
    QVERIFY(mark->bold && priority->bold);
    // On the left side, past the completed box, which ends well before 14.
    QCOMPARE(priority->x, r.left() + 14);
    QCOMPARE(note->x, R - 78);
    QCOMPARE(note->y, r.top() + 1);
    // Painted: the note mark's top left corner, and the "!" right of the date cell.
    QImage image = RenderedRow(list, 0);
    QVERIFY(IsBlack(image, r.width() - 78, 1));
    // Three pixel columns, from 39 to 37 left of the edge, lie between the date and the category.
    // One black pixel there is enough, since the shape of the "!" depends on the font.
    bool markDrawn = false;
    for (int x = r.width() - 39; x < r.width() - 36; ++x)
        for (int y = 0; y < image.height(); ++y) markDrawn = markDrawn || IsBlack(image, x, y);
    QVERIFY(markDrawn);
}

void TestToDoPages::rowHeights() {
    const char* longText = "Prepare the slides for the product launch and rehearse the demo twice";
    ToDoItem withNote = Item(longText, 1, kToday, 1);
    withNote.note = "n";
    // One list of row heights, in text lines, for each pass: index 0 with the columns off, index 1
    // with them on.
    QList<int> lines[2];
    int k = 0;
    for (const char* on : {"0", "1"}) {
        // All three have the same priority and day, so they stay in record order: row 0 short, row
        // 1 long, row 2 long with a note.
        auto s = Start({Item("short", 1, kToday), Item(longText, 1, kToday), withNote},
                       {{{"TODOLIST", "ShowDueDates"}, on},
                        {{"TODOLIST", "ShowPriorities"}, on},
                        {{"TODOLIST", "ShowCategories"}, on}},
                       /*show=*/true);
        QVERIFY(s);
        RowList* list = s->Page().TDListBox;
        const int line = QFontMetrics(list->font()).height();
        for (int row = 0; row < list->count(); ++row) {
            const QRect r = list->RowRect(row);
            // Rows follow each other without a gap, each a whole number of lines high.
            if (row > 0) QCOMPARE(r.top(), list->RowRect(row - 1).bottom() + 1);
            QCOMPARE(r.height() % line, 0);
            lines[k] << r.height() / line;
            // The row is as high as the description's drawn lines: none is cut off.
            int drawn = 0;
            // Counts the text operations that belong to the description: normal weight, in the
            // text colour, starting 14 to 24 pixels from the left. The range allows for the shift
            // the priority column causes; the bold priority and the cells on the right fall
            // outside these conditions.
            for (const DrawOp& op : s->Page().TDListBoxDrawItem(
                     row, Rect{r.left(), r.top(), r.left() + r.width(), r.bottom() + 1}, {}))
                drawn += op.kind == DrawOp::Text && !op.bold &&
                         op.colour == ColourRole::WindowText && op.x <= r.left() + 24 &&
                         op.x >= r.left() + 14;
            QCOMPARE(drawn, r.height() / line);
        }
        ++k;
    }
    // Three rows per pass, checked before the lists are indexed.
    QCOMPARE(lines[0].size(), 3);
    QCOMPARE(lines[0][0], 1);
    // The long text already wraps without columns, so the comparison below is between two wrapped
    // heights.
    QVERIFY(lines[0][1] >= 2);
    QVERIFY(lines[1][1] > lines[0][1]);   // the columns take room from the description
    QVERIFY(lines[1][2] >= lines[1][1]);  // and the note mark some more
}

// ---------------------------------------------------------------------------------------------
// The display options page

void TestToDoPages::displayOptions_data() {
    QTest::addColumn<QString>("storedSortBy");
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK saves and rebuilds") << "1" << true;
    QTest::newRow("Cancel drops the edits") << "1" << false;
    QTest::newRow("a stored SortBy of 7 shows the first entry and OK stores it") << "7" << true;
}

void TestToDoPages::displayOptions() {
    QFETCH(QString, storedSortBy);
    QFETCH(bool, ok);
    // ShowDueDates starts as on and ShowCompleted is not stored, so the test can turn one option
    // off and the other on.
    auto s = Start(DayItems(), {{{"TODOLIST", "SortBy"}, storedSortBy.toStdString()},
                                {{"TODOLIST", "ShowDueDates"}, "1"}});
    ToDoPages& page = s->Page();
    const QByteArray before = s->data.SettingsBytes();
    // The file changed behind the window's back: "Show..." reads it again.
    IniFile edited(s->data.Settings());
    edited.WriteBool("TODOLIST", "ShowPriorities", true);
    edited.Save();
    page.bTDShow->click();
    QCOMPARE(s->viewer->CurrentPage(), Page::TDShow);
    QVERIFY(page.cbTDShowPriorities->isChecked());
    QVERIFY(page.cbTDShowDueDates->isChecked());
    QVERIFY(!page.cbTDShowCompleted->isChecked());
    QCOMPARE(page.cbTDSortCombo->currentIndex(), ToDoSortEntry(storedSortBy.toInt()));
    QCOMPARE(page.cbTDSortCombo->count(), 4);
    // One option is switched on and one off, so both a lost edit and an edit kept after Cancel
    // show up.
    page.cbTDShowCompleted->setChecked(true);
    page.cbTDShowDueDates->setChecked(false);
    (ok ? page.TDShowOK : page.TDShowCancel)->click();
    QCOMPARE(s->viewer->CurrentPage(), Page::ToDo);
    const std::string ini = s->data.Settings();
    if (ok) {
        // The section is written in another case here on purpose of lookup: names are found
        // whatever their case.
        QCOMPARE(IniValue(ini, "ToDoList", "ShowCompleted"), QString("1"));
        QCOMPARE(IniValue(ini, "TODOLIST", "ShowDueDates"), QString("0"));
        // Stays 1 because the page read the file again before OK wrote it; saving older values
        // from memory would have lost the outside change.
        QCOMPARE(IniValue(ini, "TODOLIST", "ShowPriorities"), QString("1"));
        // Neither this key nor ShowCategories was in the file. OK writes the untouched options
        // too, as 0.
        QCOMPARE(IniValue(ini, "TODOLIST", "ShowOnlyDue"), QString("0"));
        QCOMPARE(IniValue(ini, "TODOLIST", "ShowCategories"), QString("0"));
        // A stored 7 comes back as 0, and a stored 1 stays 1.
        QCOMPARE(IniValue(ini, "TODOLIST", "SortBy"),
                 QString::number(ToDoSortEntry(storedSortBy.toInt())));
        QVERIFY(Listed(*s).contains("done"));  // rebuilt with the completed items
    } else {
        // Cancel also puts the boxes back, so the dropped edits do not reappear when the page is
        // opened again.
        QVERIFY(!page.cbTDShowCompleted->isChecked());
        QVERIFY(page.cbTDShowDueDates->isChecked());
        // Still absent, and not "0": Cancel must not write even a default value.
        QCOMPARE(IniValue(ini, "TODOLIST", "ShowCompleted"), QString("<absent>"));
        QVERIFY(!Listed(*s).contains("done"));
    }
    Q_UNUSED(before);
}

// ---------------------------------------------------------------------------------------------
// Details and note

void TestToDoPages::details_data() {
    QTest::addColumn<QStringList>("opened");  // the descriptions opened in turn
    QTest::addColumn<int>("pressed");         // the one button pressed afterwards, 0 for none
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("due");
    QTest::addColumn<bool>("isPrivate");
    QTest::addColumn<bool>("note");
    QTest::newRow("priority 3 with a note") << QStringList{"p3 note"} << 3 << "A"
                                            << "Tue 7/4/2000" << false << true;
    QTest::newRow("no date, private") << QStringList{"p2 undated"} << 2 << "A1"
                                      << "No Date" << true << false;
    QTest::newRow("a note of blanks and line breaks disables Note")
        << QStringList{"p5 blank note"} << 5 << "Unfiled"
        << "Sat 1/1/2000" << false << false;
    // Two items are opened in turn to show that the button of the first is released when the
    // second is shown.
    QTest::newRow("priority 2, then 4: only 4 pressed")
        << QStringList{"p2 undated", "p4"} << 4 << "Unfiled"
        << "Sat 1/1/2000" << false << false;
    // "p3 note" comes first so that button 3 is down beforehand. Opening "p9" must release it
    // without pressing another.
    QTest::newRow("a priority outside 1 to 5 presses none")
        << QStringList{"p3 note", "p9"} << 0 << "Unfiled"
        << "Sat 1/1/2000" << false << false;
}

void TestToDoPages::details() {
    QFETCH(QStringList, opened);
    QFETCH(int, pressed);
    QFETCH(QString, category);
    QFETCH(QString, due);
    QFETCH(bool, isPrivate);
    QFETCH(bool, note);
    ToDoItem withNote = Item("p3 note", 3, EncodeDate(2000, 7, 4), 1);
    withNote.note = "Bring the forms";
    ToDoItem undated = Item("p2 undated", 2, std::nullopt, 2);
    undated.isPrivate = 1;
    ToDoItem blank = Item("p5 blank note", 5, EncodeDate(2000, 1, 1));
    // Only blanks and line breaks: the note field is not empty, yet there is nothing to read, so
    // the Note button has to stay disabled.
    blank.note = " \r\n \r\n";
    auto s = Start({withNote, undated, blank, Item("p4", 4, EncodeDate(2000, 1, 1)),
                    Item("p9", 9, EncodeDate(2000, 1, 1))},
                   {}, /*show=*/true);
    QVERIFY(s);
    ToDoPages& page = s->Page();
    QVERIFY(page.bPriority[0]->isChecked());  // bPriority1 at first
    for (const QString& description : opened) {
        // The previous round ended on the details page, so the list is brought back before the
        // next row is chosen.
        s->viewer->ShowPage(Page::ToDo);
        page.TDListBox->setCurrentRow(RowOf(*s, description));
        page.bTDDetails->click();
        QCOMPARE(s->viewer->CurrentPage(), Page::TDDetail);
    }
    // Buttons are indexed from 0 and priorities from 1. With pressed at 0 no priority equals it,
    // so all five must be up.
    for (int p = 1; p <= 5; ++p) QCOMPARE(page.bPriority[p - 1]->isChecked(), p == pressed);
    QCOMPARE(page.lTDCat->text(), category);
    QCOMPARE(page.lTDDue->text(), due);
    QCOMPARE(page.cbTDPrivate->isChecked(), isPrivate);
    QCOMPARE(page.bTDNote->isEnabled(), note);
    // The page only shows: OK and Cancel go back to the unchanged list.
    page.bPriority[0]->click();
    page.detailsOkButton->click();
    QCOMPARE(s->viewer->CurrentPage(), Page::ToDo);
    QCOMPARE(page.TDListBox->count(), 5);
    // Opens the details again without choosing a row, so the selection must have survived the
    // return to the list.
    page.bTDDetails->click();
    page.detailsCancelButton->click();
    QCOMPARE(s->viewer->CurrentPage(), Page::ToDo);
}

void TestToDoPages::detailsNeedsARow() {
    auto s = Start(DayItems(), {}, /*show=*/true);
    QVERIFY(s);
    ToDoPages& page = s->Page();
    QCOMPARE(page.TDListBox->currentRow(), -1);
    page.bTDDetails->click();
    QCOMPARE(s->viewer->CurrentPage(), Page::ToDo);
    // Nor when the list gained the focus, which makes no row current, nor with a row current
    // that is not selected.
    s->viewer->activateWindow();
    page.TDListBox->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(page.TDListBox->currentRow(), -1);
    // NoUpdate moves the current row without selecting it. The Details button has to ask for a
    // selection, since currentRow() alone would answer 0 here.
    page.TDListBox->selectionModel()->setCurrentIndex(page.TDListBox->model()->index(0, 0),
                                                      QItemSelectionModel::NoUpdate);
    QCOMPARE(page.TDListBox->currentRow(), 0);
    page.bTDDetails->click();
    QCOMPARE(s->viewer->CurrentPage(), Page::ToDo);
    // A double click on a row opens its details.
    RowList* list = page.TDListBox;
    const QPoint at = list->RowRect(RowOf(*s, "tomorrow")).center();
    // A real double click begins with a single one, which must not leave the list by itself:
    // "tomorrow" has no note to open.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(s->viewer->CurrentPage(), Page::TDDetail);
    // The date belongs to "tomorrow", which shows that the row under the pointer was opened and
    // not the one made current before.
    QCOMPARE(page.lTDDue->text(), QString("Sun 3/15/2026"));
}

void TestToDoPages::noteHeader_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits: whole, without the mark") << "Call Ann" << false;
    QTest::newRow("a text that looks like markup is shown as it is") << "<b>Call</b> Ann" << false;
    QTest::newRow("too wide: the longest beginning that fits, with the mark")
        << "Send the quarterly report to the board before the meeting on Friday" << true;
}

void TestToDoPages::noteHeader() {
    QFETCH(QString, description);
    QFETCH(bool, cut);
    // Item takes a C string, so the description from the data row is filled in afterwards.
    ToDoItem item = Item("", 1, std::nullopt);
    item.description = description.toStdString();
    // Has tabs for the tab stop check and a CR LF pair, which the editor must show as a single
    // line break.
    item.note = "Figures\tin\tcolumns\r\nsecond line";
    auto s = Start({item}, {}, /*show=*/true);
    QVERIFY(s);
    ToDoPages& page = s->Page();
    page.TDListBox->setCurrentRow(0);
    page.bTDDetails->click();
    page.bTDNote->click();
    QCOMPARE(s->viewer->CurrentPage(), Page::TDNote);
    QCOMPARE(page.TDNote->toPlainText(), QString("Figures\tin\tcolumns\nsecond line"));
    // The note opens at its beginning, not scrolled to the end of the text.
    QCOMPARE(page.TDNote->textCursor().position(), 0);
    QVERIFY(page.TDNote->isReadOnly());
    // "in" stands at the first stop (every 21 points) past "Figures".
    QTextCursor cursor(page.TDNote->document());
    const int lineStart = page.TDNote->cursorRect(cursor).left();
    // "Figures" has seven letters, so position 7 is where its text ends and position 8 is where
    // "in" begins.
    cursor.setPosition(7);  // the tab
    const int tabStart = page.TDNote->cursorRect(cursor).left() - lineStart;
    cursor.setPosition(8);
    const int drawn = page.TDNote->cursorRect(cursor).left() - lineStart;
    // Points become pixels through the logical resolution: at 96 dots per inch a stop is 21 * 96 /
    // 72 = 28 pixels.
    const double stop = 21 * page.TDNote->logicalDpiX() / 72.0;
    // The expected place is the first stop after the text. With stops of 28 and text ending at 50,
    // floor(50 / 28 + 1) = 2, so "in" starts at 56. One pixel of difference is allowed for
    // rounding.
    QVERIFY2(
        std::abs(drawn - int(std::floor(tabStart / stop + 1) * stop)) <= 1,
        qPrintable(QString("drawn at %1, the text before ends at %2").arg(drawn).arg(tabStart)));
    const QString header = page.TDNoteTop->text();
    const QFontMetrics fm(page.TDNoteTop->font());
    // The header is fitted to the width of the list, not of its own label, with 10 pixels kept
    // free.
    const int width = page.TDListBox->width();
    // Plain text stops Qt from reading "<b>" as formatting, which its automatic detection could
    // do.
    QCOMPARE(page.TDNoteTop->textFormat(), Qt::PlainText);
    if (!cut) {
        QCOMPARE(header, description);
    } else {
        QVERIFY(header.endsWith("..."));
        const QString kept = header.chopped(3);
        QVERIFY(description.startsWith(kept));
        QVERIFY(fm.horizontalAdvance(header) + 10 <= width);
        // One more letter would not fit.
        QVERIFY(fm.horizontalAdvance(description.left(kept.size() + 1) + "...") + 10 > width);
    }
    // The copy menu: a right press opens it, Select All and Copy take the whole note.
    QTest::mousePress(page.TDNote->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    QVERIFY(FramePart<QMenu>(&*s->viewer, "PopCopy")->isVisible());
    FramePart<QMenu>(&*s->viewer, "PopCopy")->close();
    // Copy takes the selection, so Select All has to be triggered first.
    MenuEntry(&*s->viewer, "PopCopy", "SelectAll1")->trigger();
    MenuEntry(&*s->viewer, "PopCopy", "Copy1")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), page.TDNote->toPlainText());
    page.bTDNoteDone->click();
    // Done goes straight to the list, although the note was reached through the details page.
    QCOMPARE(s->viewer->CurrentPage(), Page::ToDo);
}

void TestToDoPages::noteMark_data() {
    QTest::addColumn<bool>("columns");
    QTest::addColumn<int>("fromRight");  // the pointer's x from the list's right edge
    QTest::addColumn<bool>("withNote");
    QTest::addColumn<bool>("opens");
    // Without the columns the mark sits at the right edge: 5 pixels in hits it, while 12 and 1
    // miss it on either side.
    QTest::newRow("on the mark") << false << 5 << true << true;
    // With both columns the mark starts 78 pixels from the right edge, so 75 is 3 pixels inside
    // it.
    QTest::newRow("on the mark with the date and category columns") << true << 75 << true << true;
    QTest::newRow("left of the mark") << false << 12 << true << false;
    QTest::newRow("right of the mark") << false << 1 << true << false;
    QTest::newRow("no note") << false << 5 << false << false;
}

void TestToDoPages::noteMark() {
    QFETCH(bool, columns);
    QFETCH(int, fromRight);
    QFETCH(bool, withNote);
    QFETCH(bool, opens);
    ToDoItem item = Item("Item", 1, kToday);
    if (withNote) item.note = "a note";
    const char* on = columns ? "1" : "0";
    auto s =
        Start({item}, {{{"TODOLIST", "ShowDueDates"}, on}, {{"TODOLIST", "ShowCategories"}, on}},
              /*show=*/true);
    QVERIFY(s);
    RowList* list = s->Page().TDListBox;
    const QRect r = list->RowRect(0);
    // The click goes to the viewport, whose right edge is the one fromRight counts from; a
    // vertical scroll bar or frame would not be part of it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->viewport()->width() - fromRight, r.center().y()));
    // A click on the mark opens the note directly, without the details page. Beside it, or without
    // a note, it leaves the list in place.
    QCOMPARE(s->viewer->CurrentPage(), opens ? Page::TDNote : Page::ToDo);
    if (opens) QCOMPARE(s->Page().TDNote->toPlainText(), QString("a note"));
}

void TestToDoPages::pageButton() {
    auto s = Start(DayItems(), {{{"TODOLIST", "Category"}, "2"}}, /*show=*/true);
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    ToDoPages& page = s->Page();
    // The title button opens the page menu just below itself.
    QCOMPARE(page.bTBLabel->text(), QString("To Do List"));
    QCOMPARE(page.bTBLabel->geometry(), QRect(3, 3, 102, 19));
    QTest::mouseClick(page.bTBLabel, Qt::LeftButton);
    QVERIFY(FramePart<QMenu>(&v, "ABPopup")->isVisible());
    // The button covers y 3 to 21, so y 23 puts the menu just under it. The menu is a window of
    // its own and reports its position on the screen, hence the mapping.
    QCOMPARE(FramePart<QMenu>(&v, "ABPopup")->pos(), v.mapToGlobal(QPoint(3, 23)));
    FramePart<QMenu>(&v, "ABPopup")->close();
    QCOMPARE(page.TDCatCombo->currentText(), QString("A1"));
    // On the list page each click moves to the next category: from A1 (2) to "All" (3), then round
    // to Unfiled (0).
    FramePart<QToolButton>(&v, "SpeedButton3")->click();
    QCOMPARE(page.TDCatCombo->currentText(), QString("All"));
    QCOMPARE(page.ToDoCategory, 3);
    FramePart<QToolButton>(&v, "SpeedButton3")->click();  // after "All" the first entry
    QCOMPARE(page.TDCatCombo->currentText(), QString("Unfiled"));
    QCOMPARE(Listed(*s), (QStringList{"tomorrow", "pay rent"}));
    // From a details page the button only brings the list back.
    page.TDListBox->setCurrentRow(0);
    page.bTDDetails->click();
    // The same button must not advance the category here, or the box would read "A" afterwards.
    FramePart<QToolButton>(&v, "SpeedButton3")->click();
    QCOMPARE(v.CurrentPage(), Page::ToDo);
    QCOMPARE(page.TDCatCombo->currentText(), QString("Unfiled"));
    // The category box's own change.
    page.TDCatCombo->setCurrentIndex(1);
    page.TDCatComboChange();
    QCOMPARE(Listed(*s), (QStringList{"yesterday", "today"}));
    QCOMPARE(page.ToDoCategory, 1);
}

// ---------------------------------------------------------------------------------------------
// Pictures of the pages for the documentation. Made under a virtual X server:
//     LODESTAR_SCREENSHOTS=docs/screenshots QT_QPA_PLATFORM=xcb
//     xvfb-run -a -s "-screen 0 640x480x24 -dpi 96" build/release/tests/viewer/test_todopages
//     screenshots

void TestToDoPages::screenshots() {
    // Qt Test runs this slot with the others, so without the variable it skips itself and an
    // ordinary run writes no files.
    const QByteArray out = qgetenv("LODESTAR_SCREENSHOTS");
    if (out.isEmpty()) QSKIP("set LODESTAR_SCREENSHOTS to a folder to write the pictures");
    SetFormatSettings(FormatSettings{});
    fixtures::ToDoBuilder b;
    // Items use these numbers, while the Category setting below is a position in the box. After
    // Unfiled and three named entries, 4 selects "All" and not Errands.
    b.Category(1, "Business").Category(2, "Personal").Category(4, "Errands");
    // Days count from the fixed current date, so the pictures come out the same whenever they are
    // made; nullopt gives an undated item.
    auto add = [&](const char* text, int priority, std::int32_t category, std::optional<int> days,
                   const char* note = "", bool done = false) {
        ToDoItem t = Item(text, priority,
                          days ? std::optional<DateTime>(kToday + *days) : std::nullopt, category);
        t.note = note;
        t.completed = done ? 1 : 0;
        b.Add(t);
    };
    add("Send the quarterly report to the board", 1, 1, -3,
        "Figures from finance:\r\nQ1\t1,204\t+4%\r\nQ2\t1,377\t+9%\r\nAsk Mary to proofread.");
    add("Renew car insurance", 2, 2, -1);
    add("Pick up dry cleaning", 3, 4, 0);
    add("Buy groceries", 4, 4, 1, "Milk, eggs, bread");
    add("Prepare the slides for the product launch", 1, 1, 7);
    add("Read the new book club novel", 5, 0, std::nullopt);
    // Priority 1 and the oldest date put this completed item in row 0, which moves the report to
    // row 1, the row selected for the pictures.
    add("Pay the electricity bill", 1, 2, -5, "", true);
    DataFolder data;
    data.WriteFiles(fixtures::MemoPadBuilder());
    b.WriteTo(data.ToDo());
    // Start is not used because it writes its own categories and items, so the page and the
    // settings are set up here by hand.
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "ToDoList"},
                        {{"TODOLIST", "Category"}, "4"},
                        {{"TODOLIST", "ShowDueDates"}, "1"},
                        {{"TODOLIST", "ShowPriorities"}, "1"},
                        {{"TODOLIST", "ShowCategories"}, "1"},
                        {{"TODOLIST", "ShowCompleted"}, "1"}});
    auto viewer = StartViewer(data.Settings());
    viewer->show();
    // The window must be on screen before it is grabbed, or its layout and painting might not be
    // finished.
    QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
    ToDoPages& page = viewer->PageOf<ToDoPages>();
    auto save = [&](const char* name) {
        // Lets pending layout and repaint events run after a page change, so that the picture
        // shows the new page.
        QCoreApplication::processEvents();
        QVERIFY(viewer->grab().save(QDir(QString::fromLocal8Bit(out)).filePath(name)));
    };
    page.TDListBox->setCurrentRow(1);
    save("todo-list.png");
    page.bTDShow->click();
    save("todo-options.png");
    page.TDShowCancel->click();
    page.TDListBox->setCurrentRow(1);  // the report, which has a note
    page.bTDDetails->click();
    save("todo-details.png");
    page.bTDNote->click();
    save("todo-note.png");
}

// Supplies main() with a QApplication. Test names on the command line limit the run to those
// slots, as in the command above. The generated moc file has to be included because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(TestToDoPages)
#include "test_todopages.moc"
