// The memo pad page on fixture files: the list (numbering, order, categories, filter, private
// and deleted rules, colours read from the painted rows), opening a memo and Done, the page
// button, the Drawing button and page, the clipboard, the copy menu and the page menu.

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QToolButton>

#include "settings/ui/Prefs.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/model/MemoList.h"
#include "viewer/ui/MemoPage.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/PrefsBridge.h"
#include "viewer/ui/Widgets.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

// Categories "Unfiled", Business, Personal, "All".
fixtures::MemoPadBuilder Memos() {
    // Six records, one of them deleted, so an unfiltered "All" list has five rows. Other tests
    // count on this order and this number: "Birthday" is row 2, and its caption reads "Memo 3 of
    // 5".
    fixtures::MemoPadBuilder b;
    // With these two names the category box has four entries: 0 "Unfiled", 1 Business, 2 Personal,
    // 3 "All". Naming another one would move "All" and break the tests that store "3" for it.
    b.Category(1, "Business").Category(2, "Personal");
    // The searched word stands in the second line, not in the title, so a match here shows that
    // the whole memo is searched.
    b.Memo(11, "Groceries\r\nBuy milk", 0);
    // The small first letter matters to the alphabetical case: ordered by bytes, "budget" would
    // come after all the capitalised titles.
    b.Memo(12, "budget\r\nnumbers", 1);
    b.Memo({13, 0, "Birthday\r\nmilk and cake", 0, 2});
    b.Memo({14, 0, "Secret\r\ndiary", 1, 2});        // private
    b.Memo({15, 4, "Old milk note\r\ngone", 0, 1});  // deleted, contains MILK
    // The tab in the title is shown as a space in the list, so tests look for "Shopping list".
    b.Memo(16, "Shopping\tlist\r\nmore", 0);
    return b;
}

// A running viewer with the folder it reads from. Members are destroyed in reverse order, so the
// viewer goes first and its write at shutdown still finds the folder; swapping the two fields
// would remove the folder under it.
struct Started {
    DataFolder data;
    std::unique_ptr<TfMemViewer> viewer;
};

// Writes the data files, then the settings from the keys, and starts the viewer on the memo page.
// The result is null when the viewer did not come up, which the tests that show the window check
// with QVERIFY before using it.
std::unique_ptr<Started> Start(const Keys& keys, const fixtures::MemoPadBuilder& memos = Memos(),
                               bool show = false) {
    // Held on the heap, so that only the pointer moves on return and the folder object stays where
    // it is.
    auto s = std::make_unique<Started>();
    s->data.WriteFiles(memos);
    s->viewer = StartOnPage(s->data, keys, "MemoPad", show);
    return s->viewer ? std::move(s) : nullptr;
}

// The row texts without their numbers. Four characters are cut: " 1. Groceries" gives "Groceries".
// That holds up to row 99; "100. Note 100" would keep a leading blank, so the tests with longer
// lists compare the full row text instead.
QStringList Titles(const RowList* list) {
    QStringList titles;
    for (const QString& t : RowTexts(list)) titles << t.mid(4);  // after "%2.0f" and ". "
    return titles;
}
}  // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test starts its own viewer on its own folder, so settings and files
// do not carry over from one test to the next.
class TestMemoPage : public QObject {
    Q_OBJECT
  private slots:
    // QtTest calls this before each test function and again before each data row, so it has run
    // before any viewer is started.
    void init() { SetFixedSeams(); }

    void listRows_data();
    void listRows();
    void numbering();
    void longListInPieces();
    void alphabeticalAfterReload();
    void categoryBoxSelection_data();
    void categoryBoxSelection();
    void rowColours_data();
    void rowColours();
    void openMemoAndDone();
    void tabStopsWhereTheTextIsDrawn_data();
    void tabStopsWhereTheTextIsDrawn();
    void noMemoOpensByItself_data();
    void noMemoOpensByItself();
    void memoPageButton();
    void drawingButton_data();
    void drawingButton();
    void drawingToClipboard();
    void bottomCaptionsFit_data();
    void bottomCaptionsFit();
    void copyMenu();
    void pageMenu_data();
    void pageMenu();
};

// ---------------------------------------------------------------------------------------------

void TestMemoPage::listRows_data() {
    // The first six columns are strings because they go into the settings file as they stand; the
    // last is the expected list, top to bottom.
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("filterType");
    QTest::addColumn<QString>("findString");
    QTest::addColumn<QString>("showPrivate");
    QTest::addColumn<QString>("showDeleted");
    QTest::addColumn<QString>("alpha");
    QTest::addColumn<QStringList>("titles");
    // Category 3 is "All".
    QTest::newRow("All lists every category, Unfiled included")
        << "3"
        << "0"
        << ""
        << "1"
        << "0"
        << "0" << QStringList{"Groceries", "budget", "Birthday", "Secret", "Shopping list"};
    QTest::newRow("Unfiled") << "0"
                             << "0"
                             << ""
                             << "1"
                             << "0"
                             << "0" << QStringList{"Groceries", "Shopping list"};
    // This row and the next differ only in ShowPrivate, so the missing "Secret" in the next one
    // can come from nothing else.
    QTest::newRow("Personal, private listed") << "2"
                                              << "0"
                                              << ""
                                              << "1"
                                              << "0"
                                              << "0" << QStringList{"Birthday", "Secret"};
    QTest::newRow("Personal, private not listed") << "2"
                                                  << "0"
                                                  << ""
                                                  << "0"
                                                  << "0"
                                                  << "0" << QStringList{"Birthday"};
    // "Old milk note" is the deleted record and belongs to Business. It joins "budget" here
    // because ShowDeleted is 1.
    QTest::newRow("Business, deleted listed") << "1"
                                              << "0"
                                              << ""
                                              << "1"
                                              << "1"
                                              << "0" << QStringList{"budget", "Old milk note"};
    // Filter type 1 only marks matches and leaves the rows alone; type 2 below drops the rows that
    // do not match.
    QTest::newRow("highlight lists everything")
        << "3"
        << "1"
        << "MILK"
        << "1"
        << "0"
        << "0" << QStringList{"Groceries", "budget", "Birthday", "Secret", "Shopping list"};
    // "MILK" finds "Buy milk" and "milk and cake", so the memo's case does not count. "Old milk
    // note" matches as well but stays out, since deleted memos are not listed here.
    QTest::newRow("filter lists the matches") << "3"
                                              << "2"
                                              << "MILK"
                                              << "1"
                                              << "0"
                                              << "0" << QStringList{"Groceries", "Birthday"};
    QTest::newRow("filter, deleted match listed")
        << "3"
        << "2"
        << "MILK"
        << "1"
        << "1"
        << "0" << QStringList{"Groceries", "Birthday", "Old milk note"};
    QTest::newRow("filter with an empty text lists everything")
        << "3"
        << "2"
        << ""
        << "1"
        << "0"
        << "0" << QStringList{"Groceries", "budget", "Birthday", "Secret", "Shopping list"};
    // A find text made of blanks counts as empty. Taken literally, three blanks in a row occur in
    // none of the memos and the list would be empty.
    QTest::newRow("filter with blanks lists everything")
        << "3"
        << "2"
        << "   "
        << "1"
        << "0"
        << "0" << QStringList{"Groceries", "budget", "Birthday", "Secret", "Shopping list"};
    // Case is ignored on the memo's side only: the find text is used as it stands in the settings,
    // so it must already be in upper case there to match anything.
    QTest::newRow("filter text in lower case matches nothing") << "3"
                                                               << "2"
                                                               << "milk"
                                                               << "1"
                                                               << "0"
                                                               << "0" << QStringList{};
    // "budget" comes between "Birthday" and "Groceries"; a comparison by bytes would put it last.
    QTest::newRow("alphabetical, ignoring case")
        << "3"
        << "0"
        << ""
        << "1"
        << "0"
        << "1" << QStringList{"Birthday", "budget", "Groceries", "Secret", "Shopping list"};
}

// Starts the viewer with the row's settings and checks the list twice: the titles in order, then
// for each row its number and the memo it points to. The second part catches a list that looks
// right but would open the wrong memo.
void TestMemoPage::listRows() {
    QFETCH(QString, category);
    QFETCH(QString, filterType);
    QFETCH(QString, findString);
    QFETCH(QString, showPrivate);
    QFETCH(QString, showDeleted);
    QFETCH(QString, alpha);
    QFETCH(QStringList, titles);
    auto s = Start({{{"MEMOPAD", "Category"}, category.toStdString()},
                    {{"SETTINGS", "FilterType"}, filterType.toStdString()},
                    {{"SETTINGS", "FindString"}, findString.toStdString()},
                    {{"SETTINGS", "ShowPrivate"}, showPrivate.toStdString()},
                    {{"SETTINGS", "ShowDeleted"}, showDeleted.toStdString()},
                    {{"MEMOPAD", "AlphaMemos"}, alpha.toStdString()}});
    RowList* list = s->viewer->PageOf<MemoPage>().memoList;
    QCOMPARE(Titles(list), titles);
    // Numbered 1, 2, 3 down the list as shown; each row carries its memo's index.
    for (int k = 0; k < list->count(); ++k) {
        // The number is that of the row, not of the record, and is padded to two places: the first
        // row starts with " 1. ".
        QVERIFY(list->itemText(k).startsWith(QString::asprintf("%2d. ", k + 1)));
        // The row number and the memo's index part ways as soon as the list is sorted or filtered.
        // In alphabetical order row 0 is "Birthday", whose index is 2.
        int index = list->RowIndex(k);
        QString title = QString::fromStdString(
            std::string(s->viewer->Work().MemoPad().Memos()[static_cast<size_t>(index)].first));
        // The stored title keeps its tab while the row shows a space, so the tab is replaced
        // before comparing.
        QCOMPARE(title.replace('\t', ' '), titles[k]);
    }
}

// Uses 120 memos so that the number passes from one digit to two and then to three. The expected
// texts are written out in full, which pins the format itself.
void TestMemoPage::numbering() {
    fixtures::MemoPadBuilder many;
    for (int i = 1; i <= 120; ++i) many.Memo(i, "Note " + std::to_string(i), 0);
    auto s = Start({{{"MEMOPAD", "Category"}, "0"}}, many);
    RowList* list = s->viewer->PageOf<MemoPage>().memoList;
    QCOMPARE(list->count(), 120);
    QCOMPARE(list->itemText(0), QString(" 1. Note 1"));
    QCOMPARE(list->itemText(6), QString(" 7. Note 7"));
    QCOMPARE(list->itemText(9), QString("10. Note 10"));
    // Two is the least width, not the most: from 100 on, the number takes three places and pushes
    // the title one to the right.
    QCOMPARE(list->itemText(99), QString("100. Note 100"));
}

// A list long enough to be made in four pieces side by side: every row's text and record where
// the pieces meet as everywhere else, titles to clean among them.
void TestMemoPage::longListInPieces() {
    // The count does not divide by four (80003 is 4 times 20000 plus 3), so the pieces cannot all
    // be the same length.
    fixtures::MemoPadBuilder many;
    std::vector<std::string> titles;
    for (int i = 1; i <= 80003; ++i) {
        // Mixes the kinds of title: every seventh has a tab to clean, other multiples of five are
        // runs of x of changing length, the rest are plain. The run can be empty: 40 is no
        // multiple of 7, and 40 % 40 is 0, so memo 40 has no title text at all.
        titles.push_back(i % 7 == 0   ? "Tab\there " + std::to_string(i)
                         : i % 5 == 0 ? std::string(static_cast<size_t>(i % 40), 'x')
                                      : "Note " + std::to_string(i));
        // Every third memo has a second line, which must not show up in its row: memo 3 is still
        // just "Note 3".
        many.Memo(i, titles.back() + (i % 3 == 0 ? "\r\nsecond line" : ""), 0);
    }
    auto s = Start({{{"MEMOPAD", "Category"}, "0"}}, many);
    RowList* list = s->viewer->PageOf<MemoPage>().memoList;
    QCOMPARE(list->count(), 80003);
    for (int k = 0; k < list->count(); ++k) {
        // The expected text comes from the viewer's own MemoRowText, so this checks that each row
        // has the right number, title and record, not what the format looks like; numbering()
        // checks that with literal texts. With one category and no sorting, row k must point to
        // memo k.
        const std::string_view text = list->Rows().Text(static_cast<size_t>(k));
        if (text != MemoRowText(k + 1, titles[static_cast<size_t>(k)]) || list->RowIndex(k) != k)
            QFAIL(qPrintable(QString("row %1: %2").arg(k).arg(list->itemText(k))));
    }
}

// The alphabetical list keeps its titles' sort keys between rebuilds; a reload with other
// titles at the same places orders by the new ones.
void TestMemoPage::alphabeticalAfterReload() {
    // The titles are out of order in the file, and "Banana" has a capital, so neither file order
    // nor byte order gives the expected list.
    fixtures::MemoPadBuilder before;
    before.Memo(1, "cherry", 0).Memo(2, "apple", 0).Memo(3, "Banana", 0);
    // No category is named in this file, so "All" comes directly after "Unfiled" and has the
    // number 1.
    auto s = Start({{{"MEMOPAD", "Category"}, "1"}, {{"MEMOPAD", "AlphaMemos"}, "1"}}, before);
    RowList* list = s->viewer->PageOf<MemoPage>().memoList;
    QCOMPARE(Titles(list), (QStringList{"apple", "Banana", "cherry"}));
    s->viewer->ChooseNoFilter();  // a rebuild on the kept keys
    QCOMPARE(Titles(list), (QStringList{"apple", "Banana", "cherry"}));
    fixtures::MemoPadBuilder after;
    // Chosen so that old keys would show: ordered by "cherry", "apple", "Banana", the new titles
    // would come out as zucchini, Mango, apricot, the reverse of what is expected below.
    after.Memo(1, "apricot", 0).Memo(2, "zucchini", 0).Memo(3, "Mango", 0);
    s->data.WriteFiles(after);
    // The list is read straight after this call, so the files must be loaded and the rows rebuilt
    // by the time it returns.
    s->viewer->LoadAllFiles();
    QCOMPARE(Titles(list), (QStringList{"apricot", "Mango", "zucchini"}));
}

void TestMemoPage::categoryBoxSelection_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected");
    QTest::newRow("0 Unfiled") << "0"
                               << "Unfiled";
    QTest::newRow("2 Personal") << "2"
                                << "Personal";
    QTest::newRow("3 All") << "3"
                           << "All";
    // The four entries have the numbers 0 to 3, so 4 is the first value out of range. Any stored
    // number outside the box must fall back to "All", not leave the box without a selection.
    QTest::newRow("4 is past the end: All") << "4"
                                            << "All";
    QTest::newRow("5 is past the end: All") << "5"
                                            << "All";
    QTest::newRow("-1: All") << "-1"
                             << "All";
}

// Checks which entry the stored number selects, and that a later rebuild lists the same rows as
// the start did. The second part matters for the numbers out of range, where start and rebuild
// could each settle on another category.
void TestMemoPage::categoryBoxSelection() {
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    auto s = Start({{{"MEMOPAD", "Category"}, stored.toStdString()}});
    QComboBox* combo = s->viewer->PageOf<MemoPage>().CatCombo;
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(0), QString("Unfiled"));
    QCOMPARE(combo->itemText(3), QString("All"));
    QCOMPARE(combo->currentText(), selected);
    // A rebuild for the list category (the filter menu, the preferences' OK) lists the same.
    const QStringList listed = RowTexts(s->viewer->PageOf<MemoPage>().memoList);
    // Without this, two empty lists would compare as equal below and the check would prove
    // nothing.
    QVERIFY(!listed.isEmpty());
    s->viewer->ChooseNoFilter();
    QCOMPARE(RowTexts(s->viewer->PageOf<MemoPage>().memoList), listed);
    // Fifteen rows of 15 pixels drop down.
    QCOMPARE(combo->maxVisibleItems(), 15);
    // The height is asked of the delegate with the popup's own font and style, so the popup need
    // not be opened.
    QStyleOptionViewItem option;
    option.initFrom(combo->view());
    QCOMPARE(combo->itemDelegate()->sizeHint(option, combo->model()->index(0, 0)).height(), 15);
}

// ---------------------------------------------------------------------------------------------

void TestMemoPage::rowColours_data() {
    // The colour is given by name because the real one is taken from the list's palette, which
    // exists only once the viewer runs.
    QTest::addColumn<QString>("filterType");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("colour");  // role name
    // Together the rows fix which rule wins: grey for a deleted memo beats both the match and the
    // selection, and red for a match beats the selection's text colour. Highlight text and window
    // text are used when neither applies.
    QTest::newRow("match in highlight mode: red") << "1"
                                                  << "Groceries" << false << "red";
    QTest::newRow("selected match in highlight mode: red") << "1"
                                                           << "Birthday" << true << "red";
    QTest::newRow("no match in highlight mode: window text") << "1"
                                                             << "budget" << false << "text";
    // The find text is "MILK" in this row too; with filter type 0 it must not colour anything.
    QTest::newRow("match, no filter: window text") << "0"
                                                   << "Groceries" << false << "text";
    QTest::newRow("deleted match in highlight mode: grey") << "1"
                                                           << "Old milk note" << false << "grey";
    QTest::newRow("selected: highlight text") << "0"
                                              << "budget" << true << "highlight";
    QTest::newRow("deleted and selected: grey") << "0"
                                                << "Old milk note" << true << "grey";
}

// Paints one row into an image and looks for the expected text colour among its pixels, then
// checks the ground colour. The colours come from the list's palette, so the test does not depend
// on the desktop's theme.
void TestMemoPage::rowColours() {
    QFETCH(QString, filterType);
    QFETCH(QString, title);
    QFETCH(bool, selected);
    QFETCH(QString, colour);
    auto s = Start({{{"MEMOPAD", "Category"}, "3"},
                    {{"SETTINGS", "FilterType"}, filterType.toStdString()},
                    {{"SETTINGS", "FindString"}, "MILK"},
                    {{"SETTINGS", "ShowDeleted"}, "1"}},
                   Memos(), /*show=*/true);
    QVERIFY(s);
    RowList* list = s->viewer->PageOf<MemoPage>().memoList;
    // indexOf gives -1 for a title that is not listed, which the next line catches before it is
    // used as a row.
    int row = Titles(list).indexOf(title);
    QVERIFY(row >= 0);
    // Selected through the selection model because setCurrentRow would open the memo and hide the
    // list that is to be painted.
    if (selected)
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    QImage image = RenderedRow(list, row);
    QCOMPARE(image.height(), 15);
    const QPalette& p = list->palette();
    const QColor red(255, 0, 0);
    // The match's red, made legible on the row's ground: on white it is pure red.
    const QColor ground = selected ? RoleColour(p, ColourRole::Highlight) : QColor(Qt::white);
    // On the highlight colour the red may be changed to stay readable, so the expected value is
    // computed by the same function the viewer's colour rules offer, and the next two lines check
    // that function: a contrast of at least 3, and pure red left alone on white.
    const QColor legibleRed = LegibleOn(red, ground);
    if (colour == "red") QVERIFY(ContrastRatio(legibleRed, ground) >= 3.0);
    if (colour == "red" && !selected) QCOMPARE(legibleRed, red);
    const QColor expected = colour == "red"         ? legibleRed
                            : colour == "grey"      ? RoleColour(p, ColourRole::GrayText)
                            : colour == "highlight" ? RoleColour(p, ColourRole::HighlightText)
                                                    : RoleColour(p, ColourRole::WindowText);
    QVERIFY2(HasColour(image, expected), qPrintable(expected.name()));
    // Rows that are not matches must have no trace of the match colour, even when their own colour
    // was found.
    if (colour != "red") QVERIFY(!HasColour(image, red));
    // The background: the highlight colour when selected, white otherwise.
    QColor background = selected ? RoleColour(p, ColourRole::Highlight) : QColor(Qt::white);
    // Sampled close to the right edge and at half the row's height of 15, where these short titles
    // do not reach.
    QCOMPARE(image.pixelColor(image.width() - 2, 7).rgb(), background.rgb());
}

// ---------------------------------------------------------------------------------------------

void TestMemoPage::openMemoAndDone() {
    // Follows one memo from the list to its text and back, checking at each step the caption, the
    // category box and the controls that come and go. Then it covers the two other ways in and
    // out: a click on the row already selected, and Enter.
    auto s = Start({{{"MEMOPAD", "Category"}, "3"}}, Memos(), /*show=*/true);
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    QCOMPARE(v.PageOf<MemoPage>().CatCombo->currentText(), QString("All"));
    int row = Titles(v.PageOf<MemoPage>().memoList)
                  .indexOf("Birthday");  // category Personal, third of five
    QCOMPARE(row, 2);
    // Making a row current is what opens its memo; no click is needed.
    v.PageOf<MemoPage>().memoList->setCurrentRow(row);
    // Memo shown.
    QVERIFY(v.PageOf<MemoPage>().ListPanel->isHidden());
    // The line break is stored as "\r\n" and comes back from the text box as a single "\n".
    QCOMPARE(v.PageOf<MemoPage>().memoText->toPlainText(), QString("Birthday\nmilk and cake"));
    QVERIFY(v.PageOf<MemoPage>().memoText->isReadOnly());
    QCOMPARE(v.PageOf<MemoPage>().memoText->textCursor().position(), 0);
    const QList<QTextOption::Tab> tabs =
        v.PageOf<MemoPage>().memoText->document()->lastBlock().blockFormat().tabPositions();
    QCOMPARE(tabs.size(), 10);
    // Pixels per point. At 96 dots per inch the first stop is at 21 * 96 / 72 = 28 pixels and the
    // tenth at 280.
    const double point = v.PageOf<MemoPage>().memoText->logicalDpiX() / 72.0;
    QCOMPARE(tabs.first().position, 21 * point);
    QCOMPARE(tabs.last().position, 210 * point);
    // Counts the rows listed, not the records in the file: row 2 is the third, and the deleted
    // memo is not among the five.
    QCOMPARE(v.PageOf<MemoPage>().titleButton->text(), QString("Memo 3 of 5"));
    // While a memo is open the box shows that memo's own category and is locked. The list's
    // category, "All", must be remembered elsewhere, since Done brings it back.
    QCOMPARE(v.PageOf<MemoPage>().CatCombo->currentText(), QString("Personal"));
    QVERIFY(!v.PageOf<MemoPage>().CatCombo->isEnabled());
    QVERIFY(!v.PageOf<MemoPage>().doneButton->isHidden());
    QVERIFY(!v.PageOf<MemoPage>().cbPrivate->isHidden());
    QVERIFY(!v.PageOf<MemoPage>().cbPrivate->isChecked());
    QVERIFY(v.PageOf<MemoPage>().bDrawing->isHidden());  // no drawing database
    // The private box only shows the flag.
    v.PageOf<MemoPage>().cbPrivate->click();
    QVERIFY(!v.PageOf<MemoPage>().cbPrivate->isChecked());
    // Done: the list again with its category and selection, not rebuilt.
    v.PageOf<MemoPage>().doneButton->click();
    QVERIFY(!v.PageOf<MemoPage>().ListPanel->isHidden());
    QCOMPARE(v.PageOf<MemoPage>().titleButton->text(), QString("Memo List"));
    QCOMPARE(v.PageOf<MemoPage>().CatCombo->currentText(), QString("All"));
    QVERIFY(v.PageOf<MemoPage>().CatCombo->isEnabled());
    QVERIFY(v.PageOf<MemoPage>().doneButton->isHidden());
    QVERIFY(v.PageOf<MemoPage>().cbPrivate->isHidden());
    // The row stays selected after Done although its memo is closed, which is why a second click
    // on it has to work, as checked further down.
    QCOMPARE(v.PageOf<MemoPage>().memoList->currentRow(), row);
    // A private memo opens with its box ticked; a click on the selected row opens it again.
    int secret = Titles(v.PageOf<MemoPage>().memoList).indexOf("Secret");
    v.PageOf<MemoPage>().memoList->setCurrentRow(secret);
    QVERIFY(v.PageOf<MemoPage>().cbPrivate->isChecked());
    // After this the row for "Secret" is still the current one, so the click that follows cannot
    // open the memo through a change of row; the click itself has to do it.
    v.PageOf<MemoPage>().DoneClicked();
    QTest::mouseClick(v.PageOf<MemoPage>().memoList->viewport(), Qt::LeftButton, {},
                      v.PageOf<MemoPage>().memoList->RowRect(secret).center());
    QVERIFY(v.PageOf<MemoPage>().ListPanel->isHidden());
    QCOMPARE(v.PageOf<MemoPage>().titleButton->text(), QString("Memo 4 of 5"));
    // Enter is the page's default button: Done.
    QTest::keyClick(v.PageOf<MemoPage>().memoText, Qt::Key_Return);
    // The key goes to the read-only text box, which must let it through to the default button.
    QVERIFY(!v.PageOf<MemoPage>().ListPanel->isHidden());
    QCOMPARE(v.PageOf<MemoPage>().titleButton->text(), QString("Memo List"));
}

void TestMemoPage::tabStopsWhereTheTextIsDrawn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::newRow("first value") << "Call back\tMr. Brown\tabout"
                                 << "Mr.";
    QTest::newRow("second value") << "Call back\tMr. Brown\tabout"
                                  << "about";
    // "ab" ends before the first stop, so the tab must lead to that stop and no further.
    QTest::newRow("short word: the first stop") << "ab\tcd"
                                                << "cd";
    // The second tab starts at the first stop and must move on to the second one. The text stands
    // on the second line, so the stops must hold for later paragraphs and not just for the title.
    QTest::newRow("two tabs on a second line") << "title\r\nx\t\tyz"
                                               << "yz";
}

// Works out where the word after a tab should begin, from the width of the text before it, and
// compares that with the text cursor's position and then with the pixels painted.
void TestMemoPage::tabStopsWhereTheTextIsDrawn() {
    QFETCH(QString, text);
    QFETCH(QString, after);
    fixtures::MemoPadBuilder memos;
    memos.Memo(1, text.toStdString(), 0);
    auto s = Start({{{"MEMOPAD", "Category"}, "0"}}, memos, /*show=*/true);
    QVERIFY(s);
    MemoPage& page = s->viewer->PageOf<MemoPage>();
    page.memoList->setCurrentRow(0);
    QVERIFY(page.ListPanel->isHidden());
    QTextEdit* box = page.memoText;
    const QString shown = box->toPlainText();
    const int at = shown.indexOf(after);
    QVERIFY(at > 0);
    QTextCursor cursor(box->document());
    cursor.setPosition(at);
    // The cursor's rectangle at a position is where the character after it begins, so its left
    // edge is the start of the word.
    const QRect glyph = box->cursorRect(cursor);
    // The start of the line is subtracted from the positions below, because the stops count from
    // there and not from the edge of the box.
    cursor.movePosition(QTextCursor::StartOfBlock);
    const int lineStart = box->cursorRect(cursor).left();
    // Where the text before the tab ends, and the first stop (every 21 points) past it.
    cursor.setPosition(at - 1);  // the tab itself
    const int tabStart = box->cursorRect(cursor).left() - lineStart;
    const double stop = 21 * box->logicalDpiX() / 72.0;
    // The next stop strictly past the text. With stops 28 pixels apart, text ending at 60 gives
    // floor(60 / 28 + 1) = 3, so 84; text ending exactly on 56 goes to 84 as well.
    const int expected = int(std::floor(tabStart / stop + 1) * stop);
    // One pixel either way is allowed, since both the stop and the cursor's position are rounded
    // to whole pixels.
    QVERIFY2(std::abs(glyph.left() - lineStart - expected) <= 1,
             qPrintable(QString("'%1' drawn at %2, stop at %3")
                            .arg(after)
                            .arg(glyph.left() - lineStart)
                            .arg(expected)));
    // The picture agrees: ink at the stop, none between the text before and it.
    const QImage image = box->viewport()->grab().toImage();
    // The paper colour is read near the right edge on the same line, where the short texts of this
    // test do not reach.
    const QColor paper = image.pixelColor(image.width() - 3, glyph.center().y());
    // True when any pixel in the columns from "from" up to but not including "to" differs from the
    // paper, over the full height of the line.
    auto inkInColumns = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = glyph.top(); y <= glyph.bottom(); ++y)
                if (image.pixelColor(x, y) != paper) return true;
        return false;
    };
    QVERIFY(inkInColumns(glyph.left(), glyph.left() + 4));
    // Starts two pixels after the measured end of the text, so that the soft edge of the last
    // letter is not taken for ink in the gap.
    QVERIFY(!inkInColumns(lineStart + tabStart + 2, glyph.left() - 1));
}

void TestMemoPage::noMemoOpensByItself_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Done after a reload") << "reload";
    QTest::newRow("page menu closed with Escape after a category step") << "menu";
    QTest::newRow("preferences dialog closed") << "prefs";
}

// An item view that gets the focus without a current row may pick one by itself, and here a
// current row means an open memo. Each way below rebuilds the list, has the focus return to it,
// and then expects the list with no memo open.
void TestMemoPage::noMemoOpensByItself() {
    QFETCH(QString, how);
    auto s = Start({{{"MEMOPAD", "Category"}, "2"}}, Memos(), /*show=*/true);
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    MemoPage& page = v.PageOf<MemoPage>();
    v.activateWindow();
    // A widget only has the focus while its window is active, so without this wait the focus check
    // further down could fail for no fault of the page.
    QVERIFY(QTest::qWaitForWindowActive(&v));
    page.memoList->setFocus();
    if (how == "reload") {
        // Category 2 lists "Birthday" and "Secret"; row 1 opens the second, so the reload happens
        // while a memo is shown.
        page.memoList->setCurrentRow(1);  // open a memo
        QVERIFY(page.ListPanel->isHidden());
        MenuEntry(&v, "PopupMenu1", "Reload1")->trigger();
        // The reload must be complete before Done is clicked, so that Done returns to the rebuilt
        // list and not to the old one.
        v.FinishLoading();
        page.doneButton->click();
    } else if (how == "menu") {
        FramePart<QToolButton>(&v, "SpeedButton4")
            ->click();  // the next category, "All": a rebuilt list
        QCOMPARE(page.CatCombo->currentText(), QString("All"));
        v.OpenPageMenu();
        // Escape is sent only once the menu is on screen; sent earlier, it would not test the
        // closing of an open menu.
        QVERIFY(QTest::qWaitForWindowExposed(FramePart<QMenu>(&v, "ABPopup")));
        QTest::keyClick(FramePart<QMenu>(&v, "ABPopup"), Qt::Key_Escape);
    } else {
        // OK rebuilds the lists; the list gets the focus back when the dialog is gone.
        Preferences prefs(v);
        // Queued before the click that opens the dialog, because that click does not return until
        // the dialog is closed. The timer fires inside the dialog's own event loop and presses OK
        // there.
        QTimer::singleShot(0, &prefs.Dialog(),
                           [&] { FramePart<QPushButton>(&prefs.Dialog(), "Button1")->click(); });
        QTest::mouseClick(FramePart<PictureButton>(&v, "Image1"), Qt::LeftButton);
        v.activateWindow();  // as the window manager does once the dialog is gone
    }
    // The focus comes back through queued events, so this keeps trying instead of looking once.
    QTRY_VERIFY(page.memoList->hasFocus());
    // The list, no memo.
    QVERIFY(!page.ListPanel->isHidden());
    QVERIFY(page.doneButton->isHidden());
    QCOMPARE(page.titleButton->text(), QString("Memo List"));
    // Every row readable: some ink of another colour than the row's background.
    for (int row = 0; row < page.memoList->count(); ++row) {
        // Takes one pixel near the right edge as the ground and looks for any other colour in the
        // left half, where the text begins. Two pixels at the edges are left out, so that a frame
        // around the row does not pass for text.
        const QImage image = RenderedRow(page.memoList, row);
        const QColor background = image.pixelColor(image.width() - 3, image.height() / 2);
        bool ink = false;
        for (int y = 2; y < image.height() - 2 && !ink; ++y)
            for (int x = 2; x < image.width() / 2 && !ink; ++x)
                ink = image.pixelColor(x, y) != background;
        QVERIFY2(ink, qPrintable(QString("row %1 unreadable").arg(row)));
    }
}

// One button does three things depending on what is shown: it steps to the next category from the
// list, acts as Done with a memo open, and returns to this page from another one. The last two
// must leave the category as it is.
void TestMemoPage::memoPageButton() {
    auto s = Start({{{"MEMOPAD", "Category"}, "2"}});
    TfMemViewer& v = *s->viewer;
    QCOMPARE(v.PageOf<MemoPage>().CatCombo->currentText(), QString("Personal"));
    FramePart<QToolButton>(&v, "SpeedButton4")->click();
    QCOMPARE(v.PageOf<MemoPage>().CatCombo->currentText(), QString("All"));
    QCOMPARE(v.PageOf<MemoPage>().memoList->count(), 5);
    FramePart<QToolButton>(&v, "SpeedButton4")->click();  // from "All" to the first entry
    QCOMPARE(v.PageOf<MemoPage>().CatCombo->currentText(), QString("Unfiled"));
    QCOMPARE(Titles(v.PageOf<MemoPage>().memoList), (QStringList{"Groceries", "Shopping list"}));
    // The page's own number must follow the box, not just the text shown in it.
    QCOMPARE(v.PageOf<MemoPage>().MemoCategory, 0);
    // With a memo open the button acts as Done.
    v.PageOf<MemoPage>().memoList->setCurrentRow(1);
    // Proves that a memo is open, without which the next click would step the category instead of
    // closing it.
    QVERIFY(v.PageOf<MemoPage>().ListPanel->isHidden());
    FramePart<QToolButton>(&v, "SpeedButton4")->click();
    QVERIFY(!v.PageOf<MemoPage>().ListPanel->isHidden());
    QCOMPARE(v.PageOf<MemoPage>().CatCombo->currentText(), QString("Unfiled"));
    // From another page it only brings the memo page back.
    FramePart<QToolButton>(&v, "SpeedButton3")->click();
    FramePart<QToolButton>(&v, "SpeedButton4")->click();
    QCOMPARE(v.CurrentPage(), Page::MemoPad);
    // Coming back must not count as a step: a second press, now on the memo page, would be the one
    // to go on to Business.
    QCOMPARE(v.PageOf<MemoPage>().CatCombo->currentText(), QString("Unfiled"));
}

// ---------------------------------------------------------------------------------------------

void TestMemoPage::drawingButton_data() {
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("shown");
    // "Groceries", "budget" and "Birthday" are memos 11, 12 and 13. The database written in the
    // test has a drawing for 11, a record without one for 12 and nothing for 13.
    QTest::newRow("memo with a drawing") << true << "Groceries" << true;
    QTest::newRow("memo whose record has no drawing") << true << "budget" << false;
    QTest::newRow("memo without a record") << true << "Birthday" << false;
    QTest::newRow("no drawing database") << false << "Groceries" << false;
}

// Sets the viewer up by hand, because the drawing database has to be in the folder before the
// viewer starts and Start() writes none. The button must show only when the open memo's record
// really holds a drawing.
void TestMemoPage::drawingButton() {
    QFETCH(bool, withDatabase);
    QFETCH(QString, title);
    QFETCH(bool, shown);
    auto s = std::make_unique<Started>();
    s->data.WriteFiles(Memos());
    if (withDatabase)
        s->data.WriteDrawings(fixtures::DrawingDbBuilder("G010G201")
                                  .G010(11, "drawing", fixtures::FilledDrawing(0xFF))
                                  .G010(12, "no drawing", std::nullopt, 0));
    s->data.WriteSettings({{{"MEMOPAD", "Category"}, "3"}});
    s->viewer = StartViewer(s->data.Settings());
    TfMemViewer& v = *s->viewer;
    // Neither a database without a drawing for some memo nor a missing database is an error, so no
    // message box may appear.
    QVERIFY(Messages().empty());
    v.PageOf<MemoPage>().memoList->setCurrentRow(
        Titles(v.PageOf<MemoPage>().memoList).indexOf(title));
    QVERIFY(v.PageOf<MemoPage>().ListPanel->isHidden());
    QCOMPARE(!v.PageOf<MemoPage>().bDrawing->isHidden(), shown);
}

// Copies a drawing whose bits are known and compares single pixels of the image on the clipboard,
// which shows the order of bits and rows as well as which value is black.
void TestMemoPage::drawingToClipboard() {
    // Top left pixel black, the next seven white; the last row black across.
    std::string drawing = fixtures::FilledDrawing(0);
    // A set bit is black, and the highest bit of a byte is its leftmost pixel: 0x80 blackens pixel
    // 0 and leaves 1 to 7 white.
    drawing[0] = '\x80';
    // A row of 160 pixels takes 20 bytes, so the last of the 140 rows starts at 139 * 20 = 2780
    // and ends with byte 2799, the last of the drawing.
    for (int i = 0; i < 20; ++i) drawing[2780 + i] = '\xFF';
    auto s = std::make_unique<Started>();
    s->data.WriteFiles(Memos());
    // The drawing belongs to memo 11, "Groceries", which is row 0 of category 0; that is why the
    // test opens row 0.
    s->data.WriteDrawings(fixtures::DrawingDbBuilder("G010G201").G010(11, "d", drawing));
    s->data.WriteSettings({{{"MEMOPAD", "Category"}, "0"}});
    s->viewer = StartViewer(s->data.Settings());
    TfMemViewer& v = *s->viewer;
    v.PageOf<MemoPage>().memoList->setCurrentRow(0);
    QVERIFY(!v.PageOf<MemoPage>().bDrawing->isHidden());
    v.PageOf<MemoPage>().bDrawing->click();
    QCOMPARE(v.CurrentPage(), Page::Drawing);
    QCOMPARE(v.PageOf<DrawingPage>().imDrawing->size(), QSize(160, 140));
    QCOMPARE(v.PageOf<DrawingPage>().copyButton->text(), QString("Copy"));
    // Emptied first, so that the image read below can only come from this click on Copy.
    QApplication::clipboard()->clear();
    v.PageOf<DrawingPage>().copyButton->click();
    QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(160, 140));
    QCOMPARE(copied.pixelColor(0, 0).rgb(), QColor(Qt::black).rgb());
    for (int x = 1; x < 8; ++x) QCOMPARE(copied.pixelColor(x, 0).rgb(), QColor(Qt::white).rgb());
    for (int x = 0; x < 160; x += 17)
        QCOMPARE(copied.pixelColor(x, 139).rgb(), QColor(Qt::black).rgb());
    // A pixel in the middle must stay white, so a picture that is black all over would not pass.
    QCOMPARE(copied.pixelColor(80, 70).rgb(), QColor(Qt::white).rgb());
    // Done (or Enter, its default button) returns to the memo, still open.
    QTest::keyClick(&v, Qt::Key_Enter);
    QCOMPARE(v.CurrentPage(), Page::MemoPad);
    // The drawing page goes back to the open memo and not to the list, so leaving a drawing takes
    // a second Done to reach the list.
    QVERIFY(v.PageOf<MemoPage>().ListPanel->isHidden());
}

// Checks the entries, that a right press on the text opens the menu and a left press does not, and
// that the two actions work together: "Select All" first, since "Copy" takes what is selected.
void TestMemoPage::copyMenu() {
    auto s = Start({{{"MEMOPAD", "Category"}, "0"}}, Memos(), /*show=*/true);
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    v.PageOf<MemoPage>().memoList->setCurrentRow(0);
    QStringList captions;
    for (QAction* a : FramePart<QMenu>(&v, "PopCopy")->actions())
        captions << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(captions, (QStringList{"&Copy", "-", "Select &All"}));
    QTest::mousePress(v.PageOf<MemoPage>().memoText->viewport(), Qt::RightButton, {},
                      QPoint(10, 5));
    QVERIFY(FramePart<QMenu>(&v, "PopCopy")->isVisible());
    FramePart<QMenu>(&v, "PopCopy")->close();
    MenuEntry(&v, "PopCopy", "SelectAll1")->trigger();
    // Only the lengths are compared. Qt returns a line break in selectedText() as a paragraph
    // separator and in toPlainText() as "\n": one character each, but not the same one.
    QCOMPARE(v.PageOf<MemoPage>().memoText->textCursor().selectedText().size(),
             v.PageOf<MemoPage>().memoText->toPlainText().size());
    MenuEntry(&v, "PopCopy", "Copy1")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("Groceries\nBuy milk"));
    // A left press does not open the menu.
    QTest::mousePress(v.PageOf<MemoPage>().memoText->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(!FramePart<QMenu>(&v, "PopCopy")->isVisible());
}

// ---------------------------------------------------------------------------------------------

void TestMemoPage::bottomCaptionsFit_data() {
    QTest::addColumn<QString>("name");
    // One data row per control, named after it, so a failure tells which caption is too wide.
    for (const char* name : {"Button1", "cbPrivate", "bDrawing", "bDrawDone", "BitBtn1"})
        QTest::newRow(name) << name;
}

void TestMemoPage::bottomCaptionsFit() {
    // The buttons of the memo and drawing pages show their whole caption and overlap nothing.
    QFETCH(QString, name);
    auto s = Start({});
    // Looked up by its object name among all descendants of the window, so it is found whether or
    // not its page is the one shown.
    auto* control = s->viewer->findChild<QAbstractButton*>(name);
    QVERIFY(control);
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // A check box needs room for its box as well as its caption, and the size hint includes
        // both.
        QVERIFY2(box->sizeHint().width() <= box->width(),
                 qPrintable(QString::number(box->width())));
    } else {
        // The width of the caption alone, plus the icon and a gap of two pixels if there is one.
        // The button's borders are not counted.
        int needed = control->fontMetrics().horizontalAdvance(control->text());
        if (!control->icon().isNull()) needed += control->iconSize().width() + 2;
        QVERIFY2(needed <= control->width(), qPrintable(QString::number(needed)));
    }
    // Compares with widgets under the same parent only, because geometry is relative to the
    // parent. Hidden ones count too, so two controls that are never shown together may still not
    // share a place.
    for (QWidget* other :
         control->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != control)
            QVERIFY2(!other->geometry().intersects(control->geometry()),
                     qPrintable(other->objectName()));
}

void TestMemoPage::pageMenu_data() {
    QTest::addColumn<QString>("findString");
    QTest::addColumn<QString>("filterType");
    QTest::addColumn<bool>("radiosEnabled");
    QTest::addColumn<QString>("marked");
    QTest::newRow("empty find text: radio entries disabled") << ""
                                                             << "0" << false << "No Filter";
    // The mark follows the stored filter type even though the blank text disables the entries, so
    // "Highlight" stays marked here.
    QTest::newRow("blank find text: disabled") << "  "
                                               << "1" << false << "Highlight";
    QTest::newRow("highlight marked") << "MILK"
                                      << "1" << true << "Highlight";
    QTest::newRow("filter marked") << "MILK"
                                   << "2" << true << "Filter";
}

// Checks the entries, then which of the three modes are enabled and marked, then what choosing a
// mode does to the list, and last which preferences page each entry asks for.
void TestMemoPage::pageMenu() {
    QFETCH(QString, findString);
    QFETCH(QString, filterType);
    QFETCH(bool, radiosEnabled);
    QFETCH(QString, marked);
    auto s = Start({{{"MEMOPAD", "Category"}, "3"},
                    {{"SETTINGS", "FindString"}, findString.toStdString()},
                    {{"SETTINGS", "FilterType"}, filterType.toStdString()}});
    TfMemViewer& v = *s->viewer;
    QStringList captions;
    for (QAction* a : FramePart<QMenu>(&v, "ABPopup")->actions())
        captions << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(captions, (QStringList{"Filter", "Highlight", "No Filter", "Set Filter...", "Find...",
                                    "-", "Display...", "-", "Reload", "Export..."}));
    // Brings the entries up to date without opening the menu. It has to run before the states
    // below are read.
    v.PreparePageMenu();
    // "Filter2" is the mode entry "Filter"; the similar name "Filter1", used further down, belongs
    // to "Set Filter...".
    for (QAction* a : {MenuEntry(&v, "ABPopup", "Filter2"), MenuEntry(&v, "ABPopup", "Highlight1"),
                       MenuEntry(&v, "ABPopup", "NoFilter1")})
        QCOMPARE(a->isEnabled(), radiosEnabled);
    // Compares each entry with the expected caption, so exactly one of the three may be marked.
    for (QAction* a : {MenuEntry(&v, "ABPopup", "Filter2"), MenuEntry(&v, "ABPopup", "Highlight1"),
                       MenuEntry(&v, "ABPopup", "NoFilter1")})
        QCOMPARE(a->isChecked(), a->text() == marked);
    // The radio entries set the mode for all lists and rebuild them.
    v.ChooseFilter();
    // The mode is changed even when the find text is blank; the list then still shows its five
    // rows, as the check below expects.
    QCOMPARE(v.View().FilterType, FilterMode::Filter);
    // A blank find text filters nothing.
    const QStringList matches =
        findString == "MILK"
            ? QStringList{"Groceries", "Birthday"}
            : QStringList{"Groceries", "budget", "Birthday", "Secret", "Shopping list"};
    QCOMPARE(Titles(v.PageOf<MemoPage>().memoList), matches);
    v.ChooseNoFilter();
    QCOMPARE(v.PageOf<MemoPage>().memoList->count(), 5);
    // "Set Filter..." and "Display..." open the preferences on their pages.
    std::vector<PrefsPage> opened;
    // Replaces what opens the preferences with a recorder, so no dialog appears to hold up the
    // test and only the page asked for is kept.
    v.SetPreferencesOpener([&](PrefsPage page) { opened.push_back(page); });
    MenuEntry(&v, "ABPopup", "Filter1")->trigger();
    MenuEntry(&v, "ABPopup", "Display1")->trigger();
    QTest::mouseClick(FramePart<PictureButton>(&v, "Image1"), Qt::LeftButton);
    // The order is that of the three actions above; the picture button names no particular page
    // and asks for the last one used.
    QCOMPARE(opened,
             (std::vector<PrefsPage>{PrefsPage::Filters, PrefsPage::Display, PrefsPage::Last}));
}

QTEST_MAIN(TestMemoPage)
#include "test_memopage.moc"
