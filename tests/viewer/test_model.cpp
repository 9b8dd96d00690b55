// The window's pure rules: title cleaning, row numbers, the memo list's rows, the colour rule,
// page names, where the drawing database lives, the tray click and the regional formats.

#include <QLocale>
#include <QTest>

#include "common/FormatSettings.h"
#include "viewer/model/MainWindowModel.h"
#include "viewer/model/MemoList.h"
#include "viewer/ui/Seams.h"

using namespace lodestar;

// addColumn<ColourRole> and QFETCH carry values through Qt's metatype system, so the enum is
// declared to it here. The macro has to stand outside any namespace, hence the fully qualified
// name.
Q_DECLARE_METATYPE(lodestar::ColourRole)

class TestModel : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs slots by name: cleanTitle_data() fills a table first, then cleanTitle() runs
    // once per row. The names and types in QFETCH must match the addColumn calls, and a mismatch
    // shows up only at run time. drawMemoRow has no _data partner and runs once.
    void cleanTitle_data();
    void cleanTitle();
    void rowNumber_data();
    void rowNumber();
    void memoRows_data();
    void memoRows();
    void listTextColour_data();
    void listTextColour();
    void drawMemoRow();
    void nextComboIndex_data();
    void nextComboIndex();
    void activePage_data();
    void activePage();
    void drawingDatabase_data();
    void drawingDatabase();
    void trayClick_data();
    void trayClick();
    void localeFormats_data();
    void localeFormats();
};

void TestModel::cleanTitle_data() {
    // QByteArray columns need explicit QByteArray values, because Qt Test turns a bare string
    // literal into a QString. The QString columns further down rely on that.
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("cleaned");
    QTest::newRow("tab") << QByteArray("Shopping\tlist") << QByteArray("Shopping list");
    QTest::newRow("line break") << QByteArray("a\r\nb") << QByteArray("a b");
    QTest::newRow("blank then line break keeps one blank")
        << QByteArray("Shopping \r\nlist") << QByteArray("Shopping list");
    // The break gives one blank and the blank already behind it stays, so two remain. Only the
    // character before a break decides whether a blank is added.
    QTest::newRow("blank after the break is not looked at")
        << QByteArray("a\r\n b") << QByteArray("a  b");
    // The first break leaves a blank, and the second finds that blank before it and adds nothing.
    QTest::newRow("a second break right after the first: one blank")
        << QByteArray("a\r\n\r\nb") << QByteArray("a b");
    QTest::newRow("break at the start") << QByteArray("\r\nb") << QByteArray(" b");
    QTest::newRow("break at the start before a blank") << QByteArray("\r\n b") << QByteArray(" b");
    QTest::newRow("only a break") << QByteArray("\r\n") << QByteArray(" ");
    // Only the pair CR LF counts as a break; either character alone passes through unchanged.
    QTest::newRow("lone CR and LF stay") << QByteArray("a\rb\nc") << QByteArray("a\rb\nc");
    QTest::newRow("tab after a blank") << QByteArray("a \tb") << QByteArray("a b");
    // Pins the order of the two passes. The break sees a tab before it, not a blank, so it adds
    // one: "a\t b". The tab then becomes a blank, giving two. With tabs first, the break would
    // find a blank and the result would be "a b".
    QTest::newRow("breaks first, then tabs") << QByteArray("a\t\r\nb") << QByteArray("a  b");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
}

void TestModel::cleanTitle() {
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, cleaned);
    // Comparing as QByteArray keeps the bytes as they are, with no text decoding in between.
    QCOMPARE(QByteArray::fromStdString(CleanTitle(title.toStdString())), cleaned);
}

void TestModel::rowNumber_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    // Numbers below 10 are padded with a leading blank to a width of two; longer ones are neither
    // padded nor cut.
    QTest::newRow("1") << 1 << " 1";
    QTest::newRow("7") << 7 << " 7";
    QTest::newRow("10") << 10 << "10";
    QTest::newRow("99") << 99 << "99";
    QTest::newRow("100") << 100 << "100";
    QTest::newRow("10000") << 10000 << "10000";
}

void TestModel::rowNumber() {
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatRowNumber(number)), text);
}

namespace {
// One fixture memo. The search result is given ready-made in matches, so the list rules are tested
// without running a search.
struct Memo {
    const char* title;
    int category;
    bool deleted;
    bool isPrivate;
    bool matches;
};
// A memo's position here is the index expected in the indexes column, so reordering entries breaks
// the table below. The set holds two titles that differ only in case, one deleted memo, one
// private memo and a title with a tab, which must come out cleaned.
const Memo kMemos[] = {
    {"pear", 0, false, false, true},         {"Apple", 1, false, false, false},
    {"banana", 2, false, true, true},        {"apple", 1, true, false, true},
    {"Cherry\tpie", 0, false, false, false},
};
}  // namespace

void TestModel::memoRows_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("showPrivate");
    QTest::addColumn<bool>("showDeleted");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<bool>("alphabetical");
    QTest::addColumn<QStringList>("texts");
    // Positions in kMemos, whereas the numbers inside texts count the rows shown. In the first row
    // deleted memo 3 is skipped, so "Cherry pie" is number 4 but index 4 follows index 2.
    QTest::addColumn<QList<int>>("indexes");
    // allIndex is 3.
    QTest::newRow("All, file order")
        << 3 << true << false << 0 << false
        << QStringList{" 1. pear", " 2. Apple", " 3. banana", " 4. Cherry pie"}
        << QList<int>{0, 1, 2, 4};
    // Case is ignored when sorting, so "Apple" (1) and "apple" (3) tie and keep their file order.
    // Numbering happens after the sort.
    QTest::newRow("All, alphabetical, equal texts stay in file order")
        << 3 << true << true << 0 << true
        << QStringList{" 1. Apple", " 2. apple", " 3. banana", " 4. Cherry pie", " 5. pear"}
        << QList<int>{1, 3, 2, 4, 0};
    QTest::newRow("category 1 with deleted")
        << 1 << true << true << 0 << false << QStringList{" 1. Apple", " 2. apple"}
        << QList<int>{1, 3};
    // Category 2 holds only the private "banana", so hiding private memos leaves an empty list.
    QTest::newRow("private hidden")
        << 2 << false << false << 0 << false << QStringList{} << QList<int>{};
    // Filter type 2 drops memos that do not match: "Apple" (1) and "Cherry pie" (4) go.
    QTest::newRow("filter") << 3 << true << true << 2 << false
                            << QStringList{" 1. pear", " 2. banana", " 3. apple"}
                            << QList<int>{0, 2, 3};
    // Filter type 1 drops nothing: "Cherry pie" does not match and is still listed. Matches differ
    // only in colour, as the listTextColour rows show.
    QTest::newRow("highlight lists all")
        << 0 << true << false << 1 << false << QStringList{" 1. pear", " 2. Cherry pie"}
        << QList<int>{0, 4};
}

void TestModel::memoRows() {
    QFETCH(int, category);
    QFETCH(bool, showPrivate);
    QFETCH(bool, showDeleted);
    QFETCH(int, filterType);
    QFETCH(bool, alphabetical);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, indexes);
    // The 3 is allIndex, one past the fixture's categories 0 to 2. A category equal to it selects
    // memos of every category.
    MemoListRules rules{category, 3, showPrivate, showDeleted, filterType, alphabetical};
    // The builder gets a count and a callback that supplies the facts for one index. The 5 must be
    // kept equal to the number of entries in kMemos.
    auto rows = BuildMemoRows(
        5,
        [](int i) {
            const Memo& m = kMemos[i];
            return MemoFacts{m.title, m.category, m.deleted, m.isPrivate, m.matches};
        },
        rules);
    QStringList gotTexts;
    QList<int> gotIndexes;
    for (const MemoRow& r : rows) {
        gotTexts << QString::fromStdString(r.text);
        gotIndexes << r.index;
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotIndexes, indexes);
}

void TestModel::listTextColour_data() {
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<ColourRole>("colour");
    QTest::newRow("plain") << false << false << 0 << false << false << ColourRole::WindowText;
    QTest::newRow("selected") << false << false << 0 << true << false << ColourRole::HighlightText;
    // Focus alone is enough for the highlight colour, even when the row is not selected.
    QTest::newRow("focused") << false << false << 0 << false << true << ColourRole::HighlightText;
    // A match under filter type 1 stays red even on a selected row.
    QTest::newRow("match, highlight") << false << true << 1 << true << false << ColourRole::Red;
    QTest::newRow("match, filter mode")
        << false << true << 2 << false << false << ColourRole::WindowText;
    // Deleted outranks everything else: grey wins over the red of a match here, and over selection
    // and focus in the next row.
    QTest::newRow("deleted match, highlight")
        << true << true << 1 << false << false << ColourRole::GrayText;
    QTest::newRow("deleted, selected")
        << true << false << 0 << true << true << ColourRole::GrayText;
}

void TestModel::listTextColour() {
    QFETCH(bool, deleted);
    QFETCH(bool, matches);
    QFETCH(int, filterType);
    QFETCH(bool, selected);
    QFETCH(bool, focused);
    QFETCH(ColourRole, colour);
    QCOMPARE(ListTextColour(deleted, matches, filterType, RowState{selected, focused}), colour);
}

void TestModel::drawMemoRow() {
    // The rectangle is left, top, right, bottom, so its height is 45 - 30 = 15. The row is a match
    // under filter type 1 and is selected but not focused.
    DrawOps ops = DrawMemoRow(Rect{0, 30, 200, 45}, " 3. Milk", false, true, 1, {true, false});
    // Must come before the element checks: a failed QCOMPARE leaves the function, so ops[0] and
    // ops[1] are not read from a shorter list.
    QCOMPARE(ops.size(), size_t(2));
    QCOMPARE(ops[0].kind, DrawOp::FillRect);
    // Selection still sets the background, although the text on it is red rather than the
    // highlight text colour.
    QCOMPARE(ops[0].colour, ColourRole::Highlight);
    QCOMPARE(ops[0].rect.Height(), 15);
    QCOMPARE(ops[1].kind, DrawOp::Text);
    // The text starts one unit right of the rectangle's left edge and exactly at its top.
    QCOMPARE(ops[1].x, 1);
    QCOMPARE(ops[1].y, 30);
    QCOMPARE(ops[1].text, std::string(" 3. Milk"));
    QCOMPARE(ops[1].colour, ColourRole::Red);
    // A plain row is filled too, with the window colour.
    QCOMPARE(DrawMemoRow(Rect{0, 0, 10, 15}, "x", false, false, 0, {})[0].colour,
             ColourRole::Window);
}

void TestModel::nextComboIndex_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    QTest::newRow("next") << 0 << 4 << 1;
    QTest::newRow("last wraps to the first") << 3 << 4 << 0;
    QTest::newRow("none selected") << -1 << 4 << 0;
    // With no entries there is no valid index, so the result stays -1 instead of wrapping to 0.
    QTest::newRow("empty box") << -1 << 0 << -1;
}

void TestModel::nextComboIndex() {
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, next);
    QCOMPARE(NextComboIndex(current, count), next);
}

void TestModel::activePage_data() {
    // Pages travel as int and are cast back in activePage, so Page needs no metatype declaration.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::newRow("memo") << int(Page::MemoPad) << "MemoPad";
    QTest::newRow("address") << int(Page::AddBook) << "AddressBook";
    QTest::newRow("month") << int(Page::MonthView) << "MonthView";
    QTest::newRow("day") << int(Page::DayView) << "DayView";
    QTest::newRow("to-do") << int(Page::ToDo) << "ToDoList";
    // A null QString, as opposed to an empty one, marks a page that has no name to write;
    // activePage tests for it with isNull().
    QTest::newRow("drawing") << int(Page::Drawing) << QString();
    QTest::newRow("to-do options") << int(Page::TDShow) << QString();
    QTest::newRow("event details") << int(Page::DBDetails) << QString();
}

void TestModel::activePage() {
    QFETCH(int, page);
    QFETCH(QString, name);
    auto written = ActivePageName(static_cast<Page>(page));
    QCOMPARE(written.has_value(), !name.isNull());
    if (written) {
        QCOMPARE(QString::fromStdString(*written), name);
        // Round trip: the written name must lead back to the same page.
        QCOMPARE(int(*PageFromActivePage(*written)), page);
    }
    // Names are matched with regard to case, and an empty name gives no page. These two checks do
    // not depend on the current row.
    QVERIFY(!PageFromActivePage("memopad"));
    QVERIFY(!PageFromActivePage(""));
}

void TestModel::drawingDatabase_data() {
    QTest::addColumn<QString>("memoPad");
    QTest::addColumn<QString>("database");
    QTest::newRow("default path") << "C:\\pilot\\YourName\\memopad\\memopad.dat"
                                  << "C:\\pilot\\YourName\\Backup\\MemoPlusDrawingDB.PDB";
    // The file name and the folder holding it are dropped, then the Backup folder is added beside
    // that folder: "C:\a\b\memo.dat" leaves "C:\a\".
    QTest::newRow("two folders") << "C:\\a\\b\\memo.dat"
                                 << "C:\\a\\Backup\\MemoPlusDrawingDB.PDB";
    QTest::newRow("drive root") << "C:\\memopad.dat"
                                << "C:Backup\\MemoPlusDrawingDB.PDB";
    // Nothing is left after dropping the name, so the result is relative. With no separator in the
    // input to follow, a backslash is used.
    QTest::newRow("bare name") << "memopad.dat"
                               << "Backup\\MemoPlusDrawingDB.PDB";
    QTest::newRow("slashes") << "/home/u/handheld/memopad/memopad.dat"
                             << "/home/u/handheld/Backup/MemoPlusDrawingDB.PDB";
    // Dropping the only folder must keep the leading slash, or the path would turn relative.
    QTest::newRow("one folder below the root") << "/memopad/memopad.dat"
                                               << "/Backup/MemoPlusDrawingDB.PDB";
    QTest::newRow("relative with slashes") << "memopad/memopad.dat"
                                           << "Backup/MemoPlusDrawingDB.PDB";
    // Both kinds of separator end a folder, so the cut falls after "C:\x/". One backslash in the
    // input is enough for the added part to use a backslash.
    QTest::newRow("mixed keeps backslashes") << "C:\\x/memopad\\m.dat"
                                             << "C:\\x/Backup\\MemoPlusDrawingDB.PDB";
}

void TestModel::drawingDatabase() {
    QFETCH(QString, memoPad);
    QFETCH(QString, database);
    QCOMPARE(QString::fromStdString(LocateDrawingDatabase(memoPad.toStdString())), database);
}

void TestModel::trayClick_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("action");
    QTest::newRow("always show, visible") << 0 << true << int(TrayAction::Show);
    QTest::newRow("always show, hidden") << 0 << false << int(TrayAction::Show);
    QTest::newRow("toggle, visible") << 1 << true << int(TrayAction::Hide);
    QTest::newRow("toggle, hidden") << 1 << false << int(TrayAction::Show);
    // Only modes 0 and 1 are acted on; values on either side of them do nothing.
    QTest::newRow("other mode") << 2 << false << int(TrayAction::Nothing);
    QTest::newRow("negative mode") << -1 << true << int(TrayAction::Nothing);
}

void TestModel::trayClick() {
    QFETCH(int, mode);
    QFETCH(bool, visible);
    QFETCH(int, action);
    QCOMPARE(int(TrayClickAction(mode, visible)), action);
}

void TestModel::localeFormats_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<char>("dateSeparator");
    // The short date without its year and without leading zeros, in the locale's order and with
    // its real separator: "dd/MM/yy" with '.' becomes "d.M".
    QTest::addColumn<QString>("dueDate");
    QTest::addColumn<QString>("example");  // 2026-03-04 13:05:09, short date and long time
    QTest::newRow("en_US") << "en_US"
                           << "M/d/yy" << '/' << "M/d"
                           << "3/4/26 1:05:09 PM";
    // The slash in a date pattern stands for DateSeparator, so "dd/MM/yy" with '.' prints
    // 04.03.26.
    QTest::newRow("de_DE") << "de_DE"
                           << "dd/MM/yy" << '.' << "d.M"
                           << "04.03.26 13:05:09";
    QTest::newRow("en_GB") << "en_GB"
                           << "dd/MM/yyyy" << '/' << "d/M"
                           << "04/03/2026 13:05:09";
}

void TestModel::localeFormats() {
    QFETCH(QString, locale);
    QFETCH(QString, shortDate);
    QFETCH(char, dateSeparator);
    QFETCH(QString, dueDate);
    QFETCH(QString, example);
    // Built from a named locale rather than the system's, so the row does not depend on the
    // machine's regional settings.
    FormatSettings fs = FormatSettingsFromLocale(QLocale(locale));
    QCOMPARE(QString::fromStdString(fs.ShortDateFormat), shortDate);
    QCOMPARE(fs.DateSeparator, dateSeparator);
    QCOMPARE(QString::fromStdString(ShortDueDateFormat(fs.ShortDateFormat, fs.DateSeparator)),
             dueDate);
    // Day and month are different single digits and the hour is past noon, so a swapped order, a
    // lost leading zero or a wrong 12-hour clock would show in the text.
    QString got =
        QString::fromStdString(FormatDateTime("c", EncodeDateTime(2026, 3, 4, 13, 5, 9), fs));
    // Some locales put a narrow no-break space before AM/PM.
    got.replace(QChar(0x202F), ' ');
    QCOMPARE(got, example);
}

// TestModel has Q_OBJECT inside a .cpp file, so the moc output has to be included after the class
// for its meta-object code to be built.
QTEST_MAIN(TestModel)
#include "test_model.moc"
