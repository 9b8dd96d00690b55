// The address page on fixture files: the category box, which addresses are listed and how
// they are sorted and drawn, the look-up box and its keys, the card of one address with its
// sizes, tab stops and blocks, Done, the private box, the page button, a reload while a card is
// on show, and the page menu's refresh of the lists.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "settings/IniFile.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/model/AddressList.h"
#include "viewer/model/DayView.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/DayPage.h"
#include "viewer/ui/MemoPage.h"
#include "viewer/ui/MonthPage.h"
#include "viewer/ui/OrganizerControls.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/ToDoPages.h"
#include "viewer/ui/Widgets.h"

using namespace lodestar;
using namespace lodestar::testing;
using fixtures::AddressBookBuilder;
using fixtures::AddressRecord;

// card_data keeps whole AddressRecord values in a test column and card() fetches them back by
// type, which goes through Qt's meta type system. The macro specialises a Qt template, so it
// stands at global scope, ahead of the anonymous namespace and of the first use.
Q_DECLARE_METATYPE(AddressRecord)

namespace {

// Sets the names, the company, the category and five empty phones; every other field keeps the
// value a fresh AddressRecord has. Callers then fill in only what their case is about, such as
// phones[0] or custom.
AddressRecord Card(std::string last, std::string first, std::string company, int category) {
    AddressRecord r;
    r.lastName = std::move(last);
    r.firstName = std::move(first);
    r.company = std::move(company);
    r.category = category;
    r.phones = {"", "", "", "", ""};
    return r;
}

// Categories "Unfiled", Business, Personal, "All".
AddressBookBuilder People() {
    // The records go in as Smith, Baker, Zorn, Secret, Gone, bell, which is not the order of any
    // expected list, so a correct list proves the sorting. Without extra settings five of the six
    // are listed, because Gone is marked deleted.
    AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Spouse", "", "Web"})
        .Category(1, "Business")
        .Category(2, "Personal");
    auto smith = Card("Smith", "John", "Acme", 1);
    smith.title = "Manager";
    // Label ids and phones belong together by position, while displayedPhone counts from 1. The 2
    // below therefore picks "555-1234" with label id 7, which rowTexts expects to see drawn with
    // the letter M.
    smith.phoneLabelIds = {0, 7, 0, 0, 0};
    smith.phones = {"555-0100", "555-1234", "", "", ""};
    smith.displayedPhone = 2;
    b.Add(smith);
    b.Add(Card("Baker", "", "", 2));  // no phone at all
    // displayedPhone is left as it is, and rowTexts expects the first number with the letter H for
    // label id 1.
    auto zorn = Card("Zorn", "Al", "Acme", 0);
    zorn.phones = {"555-2000", "", "", "", ""};
    zorn.phoneLabelIds = {1, 0, 0, 0, 0};
    b.Add(zorn);
    // Listed as long as ShowPrivate is on; the "private off" case expects it to drop out of
    // Personal.
    auto secret = Card("Secret", "Sam", "", 2);
    secret.isPrivate = 1;
    b.Add(secret);
    // Status 128 makes the record a deleted one, listed only with ShowDeleted=1. Its names do not
    // hold the find text SMITH, but its company Smithson does, so the filter and colour cases can
    // tell whether the company is searched too.
    auto gone = Card("Gone", "Gary", "Smithson", 1);
    gone.status = 128;
    b.Add(gone);
    // Lower case on purpose: it has to sort between Baker and Secret, which a comparison by
    // character code would not do, since there every capital comes before "b".
    b.Add(Card("bell", "bob", "", 0));
    return b;
}

// Thirty addresses "Name00" to "Name29".
AddressBookBuilder Thirty() {
    // The two digits make the sorted order equal the numeric one, so "Name13" is row 13. keys()
    // relies on this when it types a name to reach a row number.
    AddressBookBuilder b;
    for (int i = 0; i < 30; ++i)
        b.Add(Card(QString::asprintf("Name%02d", i).toStdString(), "", "", 0));
    return b;
}

// The folder is declared before the window, so the window is destroyed first and its shutdown
// write still finds the folder. Page() needs a living viewer and may not be called after
// viewer.reset().
struct Started {
    DataFolder data;
    std::unique_ptr<TfMemViewer> viewer;
    AddressPage& Page() { return viewer->PageOf<AddressPage>(); }
};

// A window on the address page over `book`, with further settings.
std::unique_ptr<Started> Start(const Keys& keys, const AddressBookBuilder& book = People(),
                               bool show = true) {
    // The small memo file holds one memo with "Smith" and one without, so tests of the page menu
    // can see the memo list shrink from 2 to 1 when the filter is set.
    auto s = std::make_unique<Started>();
    fixtures::MemoPadBuilder memos;
    memos.Memo(11, "Call Smith\r\nabout the order", 0);
    memos.Memo(12, "Groceries", 0);
    s->data.WriteFiles(memos);
    // WriteFiles has just written an empty address file to the same path, so the book has to be
    // written after it.
    book.WriteTo(s->data.Address());
    Keys all = keys;
    // emplace adds the entry only when the caller gave none. With the categories of People() the
    // entries are Unfiled 0, Business 1, Personal 2 and All 3, so tests start on "All" unless they
    // ask for another.
    all.emplace(std::make_pair("ADDRESSBOOK", "Category"), "3");
    s->viewer = StartOnPage(s->data, all, "AddressBook", show);
    // Null means that the window was never exposed, which can only happen with `show`. The tests
    // that show the window check for it before they use the result.
    return s->viewer ? std::move(s) : nullptr;
}

// Gives one text per paragraph and keeps the empty ones, so a missing or an extra blank line in a
// card shows up in a comparison.
QStringList BlockTexts(const QTextEdit* box) {
    QStringList texts;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) texts << b.text();
    return texts;
}

// The point size of each block of the card ("11|John Smith").
QStringList SizedBlocks(const QTextEdit* box) {
    // The size is read from the block's character format and rounded, so the heading gives
    // "11|John Smith", an ordinary line "8|Acme" and a blank line "8|".
    QStringList out;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        out << QString::number(qRound(b.charFormat().fontPointSize())) + "|" + b.text();
    return out;
}

// Opens the card of the row with this text, as a click on it does.
bool OpenRow(AddressPage& page, const QString& text) {
    // With equal row texts the first one is taken. The click goes to the middle of the row's
    // rectangle without scrolling there, so the row has to be in view already. The result is false
    // both for a text that is not listed and for a click that left the list panel showing.
    int row = RowTexts(page.ABListBox).indexOf(text);
    if (row < 0) return false;
    QTest::mouseClick(page.ABListBox->viewport(), Qt::LeftButton, {},
                      page.ABListBox->RowRect(row).center());
    return page.ABListPanel->isHidden();
}

// Asks the page for the drawing operations of a row and joins their texts with "|", without
// painting. QRect::right() is the last pixel inside, hence the + 1 for a right and bottom edge
// just outside. An empty text still counts: a row without a phone gives "Baker|".
QString DrawnTexts(AddressPage& page, int row) {
    QStringList texts;
    QRect r = page.ABListBox->RowRect(row);
    for (const DrawOp& op :
         page.ABListBoxDrawItem(row, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, {}))
        if (op.kind == DrawOp::Text) texts << RecordText(op.text);
    return texts.join("|");
}
}  // namespace

// Qt Test runs the private slots in the order they are declared, calling a slot's _data function
// first and then the slot once for each row of data. Each test builds its own folder and window,
// so none depends on what an earlier one left behind.
class TestAddressPage : public QObject {
    Q_OBJECT
  private slots:
    // Runs before every data row, not just once per test, so the fixed clock, the formats and the
    // emptied message list are set afresh each time.
    void init() { SetFixedSeams(); }

    void listRows_data();
    void listRows();
    void rowColours_data();
    void rowColours();
    void rowTexts();
    void aLongNameLeavesThePhoneInView();
    void lookUp_data();
    void lookUp();
    void keys_data();
    void keys();
    void enterOpensAndIsSwallowed();
    void emptyBook();
    void layout();
    void card_data();
    void card();
    void tabStops_data();
    void tabStops();
    void longValuesShowAndCopyAsStored_data();
    void longValuesShowAndCopyAsStored();
    void privateBoxOnlyShows_data();
    void privateBoxOnlyShows();
    void doneKeepsTheList_data();
    void doneKeepsTheList();
    void pageButton();
    void reloadWhileACardIsShown();
    void pageMenuRefreshesEveryList();
    void pageMenuRefreshesThePagesOfTheOtherFiles();
    void pageMenuRadioEntries_data();
    void pageMenuRadioEntries();
    void showingTheWindowSelectsTheLookUpText();
    void copyMenuOnTheCard();
    void screenshots();
};

// ---------------------------------------------------------------------------------------------

void TestAddressPage::listRows_data() {
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("rows");
    // Gone is missing here because deleted records are off unless a case turns them on. "bell,
    // bob" stands second because case does not count in the sorting.
    const QStringList everyone{"Baker", "bell, bob", "Secret, Sam", "Smith, John", "Zorn, Al"};
    // The entries are numbered 0 to 3, so 5 lies past the last one.
    QTest::newRow("a remembered category of 5 selects All")
        << Keys{{{"ADDRESSBOOK", "Category"}, "5"}} << "All" << everyone;
    QTest::newRow("Unfiled: only its own") << Keys{{{"ADDRESSBOOK", "Category"}, "0"}} << "Unfiled"
                                           << QStringList{"bell, bob", "Zorn, Al"};
    QTest::newRow("Business") << Keys{{{"ADDRESSBOOK", "Category"}, "1"}} << "Business"
                              << QStringList{"Smith, John"};
    QTest::newRow("private shown") << Keys{{{"ADDRESSBOOK", "Category"}, "2"}} << "Personal"
                                   << QStringList{"Baker", "Secret, Sam"};
    // The same category as the case above, where Secret was listed; only the private setting
    // differs.
    QTest::newRow("private off") << Keys{{{"ADDRESSBOOK", "Category"}, "2"},
                                         {{"SETTINGS", "ShowPrivate"}, "0"}}
                                 << "Personal" << QStringList{"Baker"};
    QTest::newRow("deleted on") << Keys{{{"ADDRESSBOOK", "Category"}, "1"},
                                        {{"SETTINGS", "ShowDeleted"}, "1"}}
                                << "Business" << QStringList{"Gone, Gary", "Smith, John"};
    // FilterType 2 lists matches only, 1 lists everything and colours the matches, and 0 does
    // neither. The capitals in the find text still match "Smith".
    QTest::newRow("filter SMITH") << Keys{{{"SETTINGS", "FilterType"}, "2"},
                                          {{"SETTINGS", "FindString"}, "SMITH"}}
                                  << "All" << QStringList{"Smith, John"};
    // Gone, Gary comes in through its company Smithson, which the row text does not show.
    QTest::newRow("filter SMITH with deleted") << Keys{{{"SETTINGS", "FilterType"}, "2"},
                                                       {{"SETTINGS", "FindString"}, "SMITH"},
                                                       {{"SETTINGS", "ShowDeleted"}, "1"}}
                                               << "All" << QStringList{"Gone, Gary", "Smith, John"};
    QTest::newRow("filter with an empty find text lists everything")
        << Keys{{{"SETTINGS", "FilterType"}, "2"}} << "All" << everyone;
    QTest::newRow("highlight lists everything")
        << Keys{{{"SETTINGS", "FilterType"}, "1"}, {{"SETTINGS", "FindString"}, "SMITH"}} << "All"
        << everyone;
    // With this order the company leads and the last name follows it: "Acme, Smith". A record
    // without a company shows its last name alone, so "bell, bob" becomes "bell".
    QTest::newRow("sort order 1: company first")
        << Keys{{{"ADDRESSBOOK", "SortOrder"}, "1"}} << "All"
        << QStringList{"Acme, Smith", "Acme, Zorn", "Baker", "bell", "Secret"};
}

void TestAddressPage::listRows() {
    QFETCH(Keys, keys);
    QFETCH(QString, combo);
    QFETCH(QStringList, rows);
    // Nothing is painted or clicked in this test, so the window stays hidden. Start cannot return
    // null in that case, which is why the result is used without a check.
    auto s = Start(keys, People(), /*show=*/false);
    AddressPage& p = s->Page();
    QStringList entries;
    for (int i = 0; i < p.ABCatCombo->count(); ++i) entries << p.ABCatCombo->itemText(i);
    QCOMPARE(entries, (QStringList{"Unfiled", "Business", "Personal", "All"}));
    QCOMPARE(p.ABCatCombo->currentText(), combo);
    // The remembered category has to follow the entry the box really selected: 3 for a stored 5.
    QCOMPARE(p.AddressCategory, p.ABCatCombo->currentIndex());
    QCOMPARE(RowTexts(p.ABListBox), rows);
    // Each row carries its record's index.
    for (int k = 0; k < p.ABListBox->count(); ++k) {
        // AddressRowText reads the record the book currently stands on, so the book has to be
        // moved to the row's record first. RowIndex leads from the sorted row back to that record;
        // a list sorted without its indexes would show the right texts here but open the wrong
        // cards.
        s->viewer->Work().AddressBook().SetEntryIndex(p.ABListBox->RowIndex(k));
        QCOMPARE(RecordText(
                     AddressRowText(s->viewer->Work().AddressBook(), s->viewer->View().SortOrder)),
                 rows[k]);
    }
    // A stored entry that does not exist is "All" also for the shutdown write.
    s->viewer.reset();
    // Destroying the window writes the settings, so the file can be read only after the reset
    // above. For the stored 5 the file now holds 3, the place of "All" among the entries. The -1
    // would show a key that was not written.
    QCOMPARE(IniFile(s->data.Settings()).ReadInteger("ADDRESSBOOK", "Category", -1),
             entries.indexOf(combo));
}

// ---------------------------------------------------------------------------------------------

void TestAddressPage::rowColours_data() {
    // rowColours turns ShowDeleted on for all these cases, so that Gone, Gary has a row to look
    // at.
    QTest::addColumn<QString>("filterType");
    QTest::addColumn<QString>("findString");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("colour");
    QTest::newRow("match in highlight mode: red") << "1"
                                                  << "SMITH"
                                                  << "Smith, John"
                                                  << "red";
    QTest::newRow("no match: window text") << "1"
                                           << "SMITH"
                                           << "Baker"
                                           << "text";
    // This record matches through its company Smithson and is deleted as well; being deleted
    // decides the colour.
    QTest::newRow("deleted match in highlight mode: grey") << "1"
                                                           << "SMITH"
                                                           << "Gone, Gary"
                                                           << "grey";
    QTest::newRow("deleted without a filter: grey") << "0"
                                                    << ""
                                                    << "Gone, Gary"
                                                    << "grey";
    // A find text alone colours nothing: the filter type has to be 1 too.
    QTest::newRow("match without highlight: window text") << "0"
                                                          << "SMITH"
                                                          << "Smith, John"
                                                          << "text";
    QTest::newRow("highlight with an empty find text: nothing red") << "1"
                                                                    << ""
                                                                    << "Smith, John"
                                                                    << "text";
}

void TestAddressPage::rowColours() {
    QFETCH(QString, filterType);
    QFETCH(QString, findString);
    QFETCH(QString, row);
    QFETCH(QString, colour);
    auto s = Start({{{"SETTINGS", "FilterType"}, filterType.toStdString()},
                    {{"SETTINGS", "FindString"}, findString.toStdString()},
                    {{"SETTINGS", "ShowDeleted"}, "1"}});
    QVERIFY(s);
    RowList* list = s->Page().ABListBox;
    int r = RowTexts(list).indexOf(row);
    QVERIFY(r >= 0);
    // The picture is taken from the painted list, so the drawing code and the list widget are both
    // tested. This needs the shown window that Start gives by default.
    QImage image = RenderedRow(list, r);
    QCOMPARE(image.height(), kAddressRowHeight);
    const QPalette& pal = list->palette();
    const QColor red(255, 0, 0);
    // Grey and text colour are taken from the list's own palette, so the test holds under other
    // colour schemes. Red is the fixed value 255, 0, 0.
    const QColor expected = colour == "red"    ? red
                            : colour == "grey" ? RoleColour(pal, ColourRole::GrayText)
                                               : RoleColour(pal, ColourRole::WindowText);
    // One pixel of exactly this colour is enough. That alone would not notice a row painted in two
    // colours, so the next check also rules out red where it is not expected.
    QVERIFY2(HasColour(image, expected), qPrintable(expected.name()));
    if (colour != "red") QVERIFY(!HasColour(image, red));
}

void TestAddressPage::rowTexts() {
    auto s = Start({});
    QVERIFY(s);
    AddressPage& p = s->Page();
    // The displayed phone 2 with label id 7: M in the rightmost column, the phone left of it.
    int smith = RowTexts(p.ABListBox).indexOf("Smith, John");
    QCOMPARE(DrawnTexts(p, smith), QString("Smith, John|M|555-1234"));
    QRect r = p.ABListBox->RowRect(smith);
    // Taken again as operations, because the joined texts tell nothing about positions.
    DrawOps ops =
        p.ABListBoxDrawItem(smith, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, {});
    QFontMetrics fm(p.ABListBox->font());
    const int wW = fm.horizontalAdvance("W");
    // The letter is the second text but the third operation, since one operation before it is not
    // a text. Its column is as wide as a "W" and ends 1 pixel short of the row's right edge, with
    // the letter centred in it: for a W of 12 pixels and an M of 10 it would start 1 pixel into
    // the column.
    QCOMPARE(ops[2].x, r.right() + 1 - 1 - wW + (wW - fm.horizontalAdvance("M")) / 2);
    // The number ends 2 pixels left of the letter column, so its start depends on its own width
    // and numbers of different length line up on the right.
    QCOMPARE(ops[3].x, r.right() + 1 - 1 - wW - 2 - fm.horizontalAdvance("555-1234"));
    // No displayed phone: neither letter nor number.
    QCOMPARE(DrawnTexts(p, RowTexts(p.ABListBox).indexOf("Baker")), QString("Baker|"));
    QCOMPARE(DrawnTexts(p, RowTexts(p.ABListBox).indexOf("Zorn, Al")),
             QString("Zorn, Al|H|555-2000"));
}

// A name wider than the list: its row is as wide as the list, so the phone and its letter,
// drawn from the row's right edge, stay in view.
void TestAddressPage::aLongNameLeavesThePhoneInView() {
    AddressRecord r = Card("Featherstonehaugh-Cholmondeley-Marjoribanks", "Alexandra", "", 0);
    r.phones[0] = "555-0100";
    AddressBookBuilder b;
    b.Add(r);
    auto s = Start({}, b);
    QVERIFY(s);
    AddressPage& p = s->Page();
    const QRect rect = p.ABListBox->RowRect(0);
    // The row must not grow with the name: a wider row would put its right edge, and the phone
    // drawn from there, outside the visible part.
    QCOMPARE(rect.right() + 1, p.ABListBox->viewport()->width());
    // Only the part after the first "|" is compared, because the name itself may be shortened to
    // fit.
    QCOMPARE(DrawnTexts(p, 0).section('|', 1), QString("W|555-0100"));
}

// ---------------------------------------------------------------------------------------------

void TestAddressPage::lookUp_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::newRow("b: the first row starting with B or b") << "b"
                                                           << "Baker";
    // Follows from typing letter by letter: "b" selects Baker, and "bz" finds no row and leaves
    // the selection alone.
    QTest::newRow("bz: nothing starts so, b's row stays") << "bz"
                                                          << "Baker";
    QTest::newRow("be") << "be"
                        << "bell, bob";
    QTest::newRow("upper case") << "SM"
                                << "Smith, John";
    QTest::newRow("the comma and the first name") << "smith, j"
                                                  << "Smith, John";
    QTest::newRow("nothing typed: no row") << ""
                                           << "";
}

void TestAddressPage::lookUp() {
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    auto s = Start({});
    QVERIFY(s);
    AddressPage& p = s->Page();
    // The page has to put the focus here by itself when the window is shown, so that the user can
    // type at once.
    QVERIFY(p.ABLookUp->hasFocus());
    QTest::keyClicks(p.ABLookUp, typed);
    const int row = p.ABListBox->currentRow();
    // A current row of -1 stands for no selection and is compared as an empty text.
    QCOMPARE(row < 0 ? QString() : p.ABListBox->itemText(row), selected);
    // Selecting by look-up opens nothing.
    QVERIFY(p.InListMode());
    // The box keeps what was typed: "bz" is not cut back to the part that matched, nor is "b"
    // completed to "Baker".
    QCOMPARE(p.ABLookUp->text(), typed);
}

void TestAddressPage::keys_data() {
    // With 11 rows in view Page Down moves by 10, which keeps one row of the old page: 3 + 10 =
    // 13, while 20 + 10 = 30 is past the end and stops at 29. Page Up from 20 gives 10, but from
    // 11 it goes to row 0 and not to 1. A start of -1 means that no row is selected.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selected");
    QTest::newRow("Page Down from 3") << 3 << int(Qt::Key_PageDown) << 13;
    QTest::newRow("Page Down from 20: the last row") << 20 << int(Qt::Key_PageDown) << 29;
    QTest::newRow("Page Up from 20") << 20 << int(Qt::Key_PageUp) << 10;
    QTest::newRow("Page Up from 11: the first row") << 11 << int(Qt::Key_PageUp) << 0;
    QTest::newRow("Down") << 5 << int(Qt::Key_Down) << 6;
    QTest::newRow("Down at the last row") << 29 << int(Qt::Key_Down) << 29;
    QTest::newRow("Up") << 5 << int(Qt::Key_Up) << 4;
    QTest::newRow("Up at the first row") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("Down without a selection") << -1 << int(Qt::Key_Down) << 0;
}

void TestAddressPage::keys() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, selected);
    auto s = Start({}, Thirty());
    QVERIFY(s);
    AddressPage& p = s->Page();
    // The expected rows of the table hold only for this number of visible rows. If the list's
    // height or row height changes, this check fails first and says why.
    QCOMPARE(p.VisibleRows(), 11);
    QCOMPARE(p.ABListBox->count(), 30);
    if (start >= 0) {
        // The look-up selects the row without opening it.
        QTest::keyClicks(p.ABLookUp, QString::asprintf("Name%02d", start));
        // The selection moves while the name is typed: for "Name20" it is row 0 after "Name", then
        // row 20 after "Name2", and it stays there. This confirms the start before the key under
        // test is sent.
        QCOMPARE(p.ABListBox->currentRow(), start);
    }
    // The key goes to the look-up box, which keeps the focus; the list moves although it is not
    // the widget that gets the key.
    QTest::keyClick(p.ABLookUp, Qt::Key(key));
    QCOMPARE(p.ABListBox->currentRow(), selected);
    QVERIFY(p.InListMode());
    // The selected row is in view.
    QVERIFY(p.ABListBox->viewport()->rect().contains(p.ABListBox->RowRect(selected)));
}

void TestAddressPage::enterOpensAndIsSwallowed() {
    auto s = Start({});
    QVERIFY(s);
    AddressPage& p = s->Page();
    // No row selected: Enter opens nothing.
    QTest::keyClick(p.ABLookUp, Qt::Key_Return);
    QVERIFY(p.InListMode());
    // "z" selects Zorn; "ze" matches nothing and leaves that row selected, so Enter still opens a
    // card after a text without a match.
    QTest::keyClicks(p.ABLookUp, "ze");
    QTest::keyClick(p.ABLookUp, Qt::Key_Return);
    // Had the same key press also reached Done, the page would be back in list mode by now.
    QVERIFY(!p.InListMode());
    // The Enter went no further: it did not press Done, the card's default button.
    QCOMPARE(BlockTexts(p.ABMemo).first(), QString("Al Zorn"));
    // The focus has moved to the card, which is what lets a second Enter close it.
    QVERIFY(p.ABMemo->hasFocus());
    // Enter in the card is Done.
    QTest::keyClick(p.ABMemo, Qt::Key_Return);
    QVERIFY(p.InListMode());
}

void TestAddressPage::emptyBook() {
    // Start's own "3" would name no entry here, so the test gives category 0 itself.
    auto s = Start({{{"ADDRESSBOOK", "Category"}, "0"}}, AddressBookBuilder());
    QVERIFY(s);
    AddressPage& p = s->Page();
    // "Unfiled" and "All" are there even when the file names no category.
    QCOMPARE(p.ABCatCombo->count(), 2);
    QCOMPARE(p.ABCatCombo->itemText(0), QString("Unfiled"));
    QCOMPARE(p.ABCatCombo->itemText(1), QString("All"));
    QCOMPARE(p.ABListBox->count(), 0);
    for (Qt::Key key :
         {Qt::Key_B, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Up, Qt::Key_Return})
        QTest::keyClick(p.ABLookUp, key);
    // Letters, arrows, page keys and Enter all have to cope with a list of no rows: the selection
    // stays at -1 and no card opens.
    QCOMPARE(p.ABListBox->currentRow(), -1);
    QVERIFY(p.InListMode());
}

void TestAddressPage::layout() {
    auto s = Start({});
    QVERIFY(s);
    AddressPage& p = s->Page();
    // The rows' width without a scroll bar is the one lodestar-dump shortens for.
    QVERIFY(!p.ABListBox->verticalScrollBar()->isVisible());
    // The width holds only while no scroll bar takes a part of it, which the check above makes
    // sure of.
    QCOMPARE(p.ABListBox->viewport()->width(), kAddressRowWidth);
    QCOMPARE(p.ABListBox->RowRect(0).height(), kAddressRowHeight);
    QCOMPARE(p.titleButton->geometry(), QRect(3, 3, 102, 19));
    QCOMPARE(p.ABCatCombo->geometry().left(), 114);
    // The list and the card take turns in the same place, so switching between them must not shift
    // anything.
    QCOMPARE(p.ABListPanel->geometry(), p.ABMemoPanel->geometry());
    // The bottom panel's controls fit it and their captions fit them.
    const QRect panel(QPoint(0, 0), p.ABBottomPanel->size());
    for (QWidget* w :
         std::initializer_list<QWidget*>{p.lookUpCaption, p.ABLookUp, p.doneButton, p.ABcbPrivate})
        QVERIFY2(panel.contains(w->geometry()), qPrintable(w->objectName()));
    QVERIFY(p.lookUpCaption->geometry().right() < p.ABLookUp->geometry().left());
    // A size hint wider than the widget would mean a caption that is cut off.
    QVERIFY(p.lookUpCaption->sizeHint().width() <= p.lookUpCaption->width());
    QVERIFY(p.ABcbPrivate->sizeHint().width() <= p.ABcbPrivate->width());
    QVERIFY(p.doneButton->geometry().right() < p.ABcbPrivate->geometry().left());
    // In list mode both are hidden. Their places were still checked above, since a hidden widget
    // keeps its geometry.
    QVERIFY(p.doneButton->isHidden() && p.ABcbPrivate->isHidden());
    // The rows are measured from a table of character widths: as wide as the text laid out.
    const QFont font = p.ABListBox->font();
    const TextWidthFunction width = CharacterWidthsIn(font);
    // Adding up single character widths equals the laid-out width only if the font's pairs are not
    // kerned, which "AVAWATa" would show. The texts are bytes as the file stores them, so
    // RecordText turns them into a QString for the comparison. The literal is split after \xED
    // because the following "a" is itself a hexadecimal digit and would be read as part of the
    // escape.
    for (const char* text : {"Smith, John", "555-1234", "(555) 010-1000", "W", "...",
                             "Okonkwo-Whitfield-Bartholomew, Adaeze",
                             "Garc\xED"
                             "a, Mar\xED"
                             "a",
                             "+44 (0)20 7946 0000 extension 4471", "AVAWATa.,;iljf"})
        QCOMPARE(width(text), QFontMetrics(font).horizontalAdvance(RecordText(text)));
}

// ---------------------------------------------------------------------------------------------
// The card

void TestAddressPage::card_data() {
    // Each expected block is written as SizedBlocks gives it: the point size, "|" and the text.
    // Entries such as "8|" are the blank lines between the groups.
    QTest::addColumn<AddressRecord>("record");
    QTest::addColumn<QStringList>("blocks");
    AddressRecord full = Card("Smith", "John", "Acme", 0);
    full.title = "Manager";
    full.phones[0] = "555-0100";
    QTest::newRow("name, title, company, one phone")
        << full
        << QStringList{"11|John Smith", "8|Manager", "8|Acme", "8|", "8|Work:\t555-0100", "8|"};
    // Without a name the company becomes the heading in 11 points, and it is not repeated below
    // the title.
    AddressRecord company = Card("", "", "Acme", 0);
    company.title = "Manager";
    QTest::newRow("company and title") << company << QStringList{"11|Acme", "8|Manager", "8|"};
    // With neither name nor company there is no heading, and the one line has the ordinary 8
    // points.
    AddressRecord street = Card("", "", "", 0);
    street.address = "1 Main St";
    QTest::newRow("only a street: nothing before it") << street << QStringList{"8|1 Main St"};
    // The comma belongs between city and state only: C and S give "C, S Z", while C without a
    // state gives "C Z". Only the first element spells out the tuple type; the others are
    // converted to it.
    for (auto [city, state, zip, line] : {std::tuple{"C", "S", "Z", "C, S Z"},
                                          {"C", "", "Z", "C Z"},
                                          {"", "S", "Z", "S Z"},
                                          {"", "", "Z", "Z"}}) {
        AddressRecord r = Card("", "", "", 0);
        r.city = city;
        r.state = state;
        r.zip = zip;
        QTest::newRow(qPrintable(QString("city line ") + line))
            << r << QStringList{QString("8|") + line};
    }
    AddressRecord noPhone = Card("Lee", "Ann", "", 0);
    noPhone.address = "1 Main St";
    QTest::newRow("no phone: one empty line before the postal block")
        << noPhone << QStringList{"11|Ann Lee", "8|", "8|1 Main St"};
    // The second and third custom fields are empty and leave no line and no gap. The line break
    // within the note starts a new block, so the note gives two.
    AddressRecord custom = Card("Lee", "", "", 0);
    custom.custom = {"May 1", "", "", "lee.example"};
    custom.note = "Line one\r\nLine two";
    QTest::newRow("two custom fields and the note, each after an empty line")
        << custom
        << QStringList{"11|Lee", "8|",         "8|Birthday:\tMay 1", "8|", "8|Web:\tlee.example",
                       "8|",     "8|Line one", "8|Line two"};
}

void TestAddressPage::card() {
    QFETCH(AddressRecord, record);
    QFETCH(QStringList, blocks);
    AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Spouse", "", "Web"}).Add(record);
    auto s = Start({}, b);
    QVERIFY(s);
    AddressPage& p = s->Page();
    // The row's text differs from record to record, so it is taken from the list itself; with one
    // record in the book, row 0 is the one wanted.
    QVERIFY(OpenRow(p, p.ABListBox->itemText(0)));
    QCOMPARE(SizedBlocks(p.ABMemo), blocks);
    QCOMPARE(p.titleButton->text(), QString("Address View"));
    QVERIFY(p.ABLookUp->isHidden() && p.lookUpCaption->isHidden());
    QVERIFY(!p.doneButton->isHidden() && !p.ABcbPrivate->isHidden());
    // While a card is open the box shows the category of that record, Unfiled, although the list
    // was on "All", and it cannot be changed.
    QVERIFY(!p.ABCatCombo->isEnabled());
    QCOMPARE(p.ABCatCombo->currentText(), QString("Unfiled"));
    // Read-only but not disabled, so that the text can still be selected and copied.
    QVERIFY(p.ABMemo->isReadOnly() && p.ABMemo->isEnabled());
    QCOMPARE(p.ABMemo->textCursor().position(), 0);
    // The heading in the window's font.
    QCOMPARE(p.ABMemo->document()->begin().charFormat().fontFamilies().toStringList().value(0),
             s->viewer->FontName());
}

void TestAddressPage::tabStops_data() {
    QTest::addColumn<int>("labelWidth");  // the label's width with ": " in the list's font
    // In points, while the label width above is in pixels; tabStops converts with the screen's
    // resolution. For the narrow label 30 x 8 div 10 is 24, which is raised to the minimum of 28.
    QTest::addColumn<int>("column");
    // Labels below 36 pixels give the minimum 36 x 8 div 10 = 28; one of 50 pixels gives 40.
    QTest::newRow("narrow labels") << 30 << 28;
    QTest::newRow("a label 50 pixels wide") << 50 << 40;
}

// A label whose width with ": " is `pixels` in the font, made of wide and narrow letters.
QString LabelOfWidth(const QFontMetrics& fm, int pixels) {
    // Tries up to 12 x 30 = 360 mixtures and returns the first that fits, the one with the fewest
    // wide letters. An empty result means that this font has no such label, and the caller then
    // fails before it starts a window.
    for (int wide = 0; wide < 12; ++wide)
        for (int narrow = 0; narrow < 30; ++narrow) {
            QString label = QString(wide, 'M') + QString(narrow, 'l');
            if (fm.horizontalAdvance(label + ": ") == pixels) return label;
        }
    return {};
}

void TestAddressPage::tabStops() {
    QFETCH(int, labelWidth);
    QFETCH(int, column);
    AddressRecord r = Card("Lee", "", "", 0);
    r.phones[0] = "555";
    r.custom = {"", "x", "", ""};
    // The list's font is the window's: the label is measured in it before the window starts.
    QFont listFont("Arial");
    // Has to describe the same font the list will use; the width is compared again with the list's
    // real font once the window is up.
    listFont.setPixelSize(12);
    listFont.setStyleStrategy(QFont::NoAntialias);
    const QString label = LabelOfWidth(QFontMetrics(listFont), labelWidth);
    QVERIFY(!label.isEmpty());
    AddressBookBuilder b;
    // The first label is far wider than the one under test, but its field is empty. Only labels
    // that appear on the card may set the column, or the expected stops would not come out.
    b.CustomLabels({"Wide label of an empty field", label.toStdString(), "", ""}).Add(r);
    auto s = Start({}, b);
    QVERIFY(s);
    AddressPage& p = s->Page();
    QCOMPARE(QFontMetrics(p.ABListBox->font()).horizontalAdvance(label + ": "), labelWidth);
    QVERIFY(OpenRow(p, "Lee"));
    // Tab stops are kept in pixels and the expected values in points. At 96 dots per inch the
    // factor is 96 / 72 = 1.33, so a column of 28 points lies at about 37.3 pixels.
    const double pixelsPerPoint = p.ABMemo->logicalDpiX() / 72.0;
    QList<qreal> expected;
    // Five stops, 16 points apart: for column 28 they are 28, 44, 60, 76 and 92.
    for (int j = 0; j < 5; ++j) expected << (column + 16 * j) * pixelsPerPoint;
    // Every block is compared, the heading and the blank lines included, as each block carries its
    // own list of stops.
    for (QTextBlock blk = p.ABMemo->document()->begin(); blk.isValid(); blk = blk.next()) {
        QList<qreal> stops;
        for (const QTextOption::Tab& t : blk.blockFormat().tabPositions()) stops << t.position;
        QCOMPARE(stops, expected);
    }
    // The phone line wraps into the value column, the other lines one point in.
    QTextBlock phone = p.ABMemo->document()->findBlockByNumber(2);
    QCOMPARE(phone.text(), QString("Work:\t555"));
    // For column 28 the margin is 29 points and the indent below -28: the first line begins at 1
    // point and a wrapped one at 29, right under the value.
    QCOMPARE(phone.blockFormat().leftMargin(), (1 + column) * pixelsPerPoint);
    QCOMPARE(phone.blockFormat().textIndent(), -column * pixelsPerPoint);
    // The value is drawn at the first stop, counted from where the line starts.
    QTextCursor cursor(phone);
    const int lineStart = p.ABMemo->cursorRect(cursor).left();
    cursor.setPosition(phone.position() + 6);  // after "Work:" and the tab
    const int drawn = p.ABMemo->cursorRect(cursor).left() - lineStart;
    // Cursor rectangles are in whole pixels while the stop can be a fraction such as 37.33, so a
    // difference of one pixel is allowed.
    QVERIFY2(
        std::abs(drawn - column * pixelsPerPoint) <= 1,
        qPrintable(QString("drawn at %1, stop at %2").arg(drawn).arg(column * pixelsPerPoint)));
    QTextBlock custom = p.ABMemo->document()->lastBlock();
    QCOMPARE(custom.text(), label + ":\tx");
    // The custom field is the last block and has a margin of 2 points instead of the phone line's
    // deep one, so its wrapped lines do not go to the value column.
    QCOMPARE(custom.blockFormat().leftMargin(), 2 * pixelsPerPoint);
}

void TestAddressPage::longValuesShowAndCopyAsStored_data() {
    QTest::addColumn<int>("phone");  // 1 to 5; 0 for the fourth custom field, "Web"
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::newRow("an e-mail address with hyphens")
        << 5 << "E-Mail"
        << "a.okonkwo-whitfield@riverside-e-health.example.co.uk";
    QTest::newRow("a short e-mail address") << 5 << "E-Mail"
                                            << "john.smith@acme.example";
    QTest::newRow("one long word") << 5 << "E-Mail"
                                   << "a.very.long.address.without.any.blank@example.org";
    QTest::newRow("a phone number without blanks") << 1 << "Work"
                                                   << "+44(0)20-7946-0958-0000-1111-2222-3333-4444";
    QTest::newRow("a web address in a custom field")
        << 0 << "Web"
        << "https://www.riverside-e-health.example.co.uk/appointments/booking?patient=okonkwo";
}

// A value wider than the card is wrapped by the box within its column: shown and copied as it
// is stored, without a blank or a break of its own.
void TestAddressPage::longValuesShowAndCopyAsStored() {
    QFETCH(int, phone);
    QFETCH(QString, label);
    QFETCH(QString, value);
    AddressRecord r = Card("Lee", "", "", 0);
    if (phone > 0) {
        r.phones[static_cast<size_t>(phone - 1)] = value.toStdString();
        // The two labels used for phones in the table are "Work", id 0, and "E-Mail", id 4. The
        // label id sits at the same position as the number, so phone 5 fills index 4 of both.
        r.phoneLabelIds[static_cast<size_t>(phone - 1)] = label == "Work" ? 0 : 4;
    } else {
        r.custom = {"", "", "", value.toStdString()};
    }
    AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Spouse", "", "Web"}).Add(r);
    auto s = Start({}, b);
    QVERIFY(s);
    AddressPage& p = s->Page();
    TfMemViewer& v = *s->viewer;
    QVERIFY(OpenRow(p, "Lee"));
    const QString line = label + ":\t" + value;
    QTextBlock block = p.ABMemo->document()->begin();
    while (block.isValid() && !block.text().startsWith(label + ":")) block = block.next();
    // If no block starts with the label, the loop ends on an invalid block with an empty text, and
    // the comparison fails here.
    QCOMPARE(block.text(), line);
    // Nothing is cut off: every line lies within the box's text area; a wrapped phone value
    // goes on in the value column.
    const qreal width = p.ABMemo->document()->textWidth();
    const qreal column = block.blockFormat().leftMargin();
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
        const QTextLine l = block.layout()->lineAt(i);
        QVERIFY(l.naturalTextRect().right() <= width);
        // The first line is left out because a phone line starts further left than its margin.
        // Half a pixel is allowed for rounding.
        if (i > 0) QVERIFY(std::abs(l.x() - column) < 0.5);
    }
    // Keeps the loop above from passing too easily: a value wider than the whole text area must
    // really have been wrapped. The short address in the table does not need to.
    if (QFontMetrics(p.ABMemo->font()).horizontalAdvance(value) > width)
        QVERIFY(block.layout()->lineCount() >= 2);
    // "Copy" of the value puts the stored bytes on the clipboard; "Select All" and "Copy" the
    // value's whole line.
    QTextCursor cursor(block);
    // Skips the label, the colon and the tab: for "Web" the value begins at offset 3 + 2 = 5.
    cursor.setPosition(block.position() + static_cast<int>(label.size()) + 2);
    // A block's length counts its closing separator, so the - 1 ends the selection at the last
    // character of the value. KeepAnchor makes this a selection and not a mere move.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    p.ABMemo->setTextCursor(cursor);
    QTest::mousePress(p.ABMemo->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    // The menu may open a little after the press, so the check is repeated until it shows or the
    // time runs out.
    QTRY_VERIFY(FramePart<QMenu>(&v, "PopCopy")->isVisible());
    MenuEntry(&v, "PopCopy", "Copy1")->trigger();
    FramePart<QMenu>(&v, "PopCopy")->hide();
    // The wrapping seen on screen must not reach the clipboard as a blank or a line break.
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), value.toUtf8());
    MenuEntry(&v, "PopCopy", "SelectAll1")->trigger();
    MenuEntry(&v, "PopCopy", "Copy1")->trigger();
    // The whole card is copied this time, so its text is split into lines; the wanted one has to
    // be there in one piece, with its tab.
    QVERIFY(QApplication::clipboard()->text().split('\n').contains(line));
}

void TestAddressPage::privateBoxOnlyShows_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("private") << "Secret, Sam" << true;
    QTest::newRow("not private") << "Baker" << false;
}

void TestAddressPage::privateBoxOnlyShows() {
    QFETCH(QString, row);
    QFETCH(bool, ticked);
    auto s = Start({});
    QVERIFY(s);
    AddressPage& p = s->Page();
    QVERIFY(OpenRow(p, row));
    QCOMPARE(p.ABcbPrivate->isChecked(), ticked);
    // Moving the record elsewhere (a repaint, say) does not change what the box shows.
    s->viewer->Work().AddressBook().SetEntryIndex(0);
    // An ordinary check box would flip at each click. Both clicks are checked, because after two
    // flips the box would look right again.
    QTest::mouseClick(p.ABcbPrivate, Qt::LeftButton);
    QCOMPARE(p.ABcbPrivate->isChecked(), ticked);
    QTest::mouseClick(p.ABcbPrivate, Qt::LeftButton);
    QCOMPARE(p.ABcbPrivate->isChecked(), ticked);
}

void TestAddressPage::doneKeepsTheList_data() {
    // The two cases differ in how the card was opened: Done empties the look-up box, and if there
    // was a text to clear the selection goes to the first row. Otherwise the opened row stays
    // selected.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("look-up text before: the first row") << "sm"
                                                        << "Baker";
    QTest::newRow("no look-up text: the opened row stays") << ""
                                                           << "Smith, John";
}

void TestAddressPage::doneKeepsTheList() {
    QFETCH(QString, typed);
    QFETCH(QString, selectedAfter);
    auto s = Start({});
    QVERIFY(s);
    AddressPage& p = s->Page();
    const QStringList before = RowTexts(p.ABListBox);
    if (!typed.isEmpty()) {
        QTest::keyClicks(p.ABLookUp, typed);
        // "sm" has selected Smith, John, so this opens the same card as the click in the other
        // branch.
        QTest::keyClick(p.ABLookUp, Qt::Key_Return);
    } else {
        QVERIFY(OpenRow(p, "Smith, John"));
    }
    QVERIFY(!p.InListMode());
    // The card shows the category of its own record for as long as it is open. Done has to bring
    // back "All", which is compared below, together with the same rows as before.
    QCOMPARE(p.ABCatCombo->currentText(), QString("Business"));
    QTest::mouseClick(p.doneButton, Qt::LeftButton);
    QVERIFY(p.InListMode());
    QCOMPARE(RowTexts(p.ABListBox), before);
    QCOMPARE(p.ABLookUp->text(), QString());
    QCOMPARE(p.ABListBox->itemText(p.ABListBox->currentRow()), selectedAfter);
    QCOMPARE(p.titleButton->text(), QString("Address List"));
    QVERIFY(p.ABCatCombo->isEnabled());
    QCOMPARE(p.ABCatCombo->currentText(), QString("All"));
    QVERIFY(p.ABLookUp->hasFocus());
    QVERIFY(p.doneButton->isHidden() && p.ABcbPrivate->isHidden());
}

void TestAddressPage::pageButton() {
    // StartOnPage adds its own page only if the keys name none, so this entry wins and the window
    // starts on the memo pad.
    auto s = Start({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    AddressPage& p = s->Page();
    QCOMPARE(v.CurrentPage(), Page::MemoPad);
    // From another page: the address page, the focus in the look-up box.
    QTest::mouseClick(FramePart<QToolButton>(&v, "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(v.CurrentPage(), Page::AddBook);
    QVERIFY(p.ABLookUp->hasFocus());
    // On show at "All": the first entry, and the list rebuilt for it.
    QCOMPARE(p.ABCatCombo->currentText(), QString("All"));
    // Pressed while its page is already on show, the button steps to the next category. From
    // "All", entry 3, it goes round to entry 0, and the next press gives entry 1, Business.
    QTest::mouseClick(FramePart<QToolButton>(&v, "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(p.ABCatCombo->currentIndex(), 0);
    QCOMPARE(p.AddressCategory, 0);
    QCOMPARE(RowTexts(p.ABListBox), (QStringList{"bell, bob", "Zorn, Al"}));
    QTest::mouseClick(FramePart<QToolButton>(&v, "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(p.ABCatCombo->currentText(), QString("Business"));
    // With a card on show: Done.
    QVERIFY(OpenRow(p, "Smith, John"));
    // Goes to another page and back with the card open. The first press of SpeedButton2 only
    // brings the page forward, still with its card; the second one, on the page itself, closes the
    // card.
    QTest::mouseClick(FramePart<QToolButton>(&v, "SpeedButton4"), Qt::LeftButton);
    QTest::mouseClick(FramePart<QToolButton>(&v, "SpeedButton2"), Qt::LeftButton);
    QVERIFY(!p.InListMode());
    QVERIFY(p.ABMemo->hasFocus());
    QTest::mouseClick(FramePart<QToolButton>(&v, "SpeedButton2"), Qt::LeftButton);
    QVERIFY(p.InListMode());
    // Closing the card used up that press: the category is still Business and was not moved on to
    // Personal.
    QCOMPARE(p.ABCatCombo->currentText(), QString("Business"));
}

void TestAddressPage::reloadWhileACardIsShown() {
    auto s = Start({});
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    AddressPage& p = s->Page();
    QVERIFY(OpenRow(p, "Secret, Sam"));
    const QStringList card = BlockTexts(p.ABMemo);
    // The file changes: one more address.
    AddressBookBuilder more = People();
    // People() is built again with one record more, so the 5 rows become 6. "Adams" sorts before
    // all the others, which makes the new list easy to recognise at its first row.
    more.Add(Card("Adams", "", "", 0));
    more.WriteTo(s->data.Address());
    // The reload leaves some pages to be built later, as the start does; FinishLoading builds them
    // now, so that the checks see the finished state.
    v.PageMenuReload();
    v.FinishLoading();
    QVERIFY(!p.InListMode());
    // The card keeps the text read before the reload. Around it the page has changed: the private
    // box is hidden and the category box has gone from the record's Personal to "All", still
    // disabled.
    QCOMPARE(BlockTexts(p.ABMemo), card);
    QVERIFY(p.ABcbPrivate->isHidden());
    QVERIFY(!p.ABCatCombo->isEnabled());
    QCOMPARE(p.ABCatCombo->currentText(), QString("All"));
    QCOMPARE(p.ABListBox->count(), 6);
    QTest::mouseClick(p.doneButton, Qt::LeftButton);
    // The list was rebuilt behind the card, and Done shows the new one.
    QCOMPARE(p.ABListBox->itemText(0), QString("Adams"));
}

void TestAddressPage::pageMenuRefreshesEveryList() {
    // Only the find text is set, not a filter type, so both lists start with all their rows: 5
    // addresses and 2 memos.
    auto s = Start({{{"SETTINGS", "FindString"}, "SMITH"}});
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    AddressPage& p = s->Page();
    RowList* memos = v.PageOf<MemoPage>().memoList;
    QCOMPARE(p.ABListBox->count(), 5);
    QCOMPARE(memos->count(), 2);
    v.ChooseFilter();
    QCOMPARE(RowTexts(p.ABListBox), QStringList{"Smith, John"});
    QCOMPARE(memos->count(), 1);
    // Highlighting has to bring back the rows the filter took out, and show the match in red
    // instead.
    v.ChooseHighlight();
    QCOMPARE(p.ABListBox->count(), 5);
    QVERIFY(HasColour(RenderedRow(p.ABListBox, RowTexts(p.ABListBox).indexOf("Smith, John")),
                      QColor(255, 0, 0)));
    // While a card is on show the list is rebuilt for the remembered category.
    QVERIFY(OpenRow(p, "Baker"));
    QCOMPARE(p.ABCatCombo->currentText(), QString("Personal"));
    // The box shows Baker's category Personal at this point, but Smith, John belongs to Business.
    // He is listed only if the list is built for the remembered "All" and not for what the box
    // shows.
    v.ChooseFilter();
    QVERIFY(!p.InListMode());
    QCOMPARE(RowTexts(p.ABListBox), QStringList{"Smith, John"});
    // Still with the card open, so the list behind it is rebuilt again, this time in full.
    v.ChooseNoFilter();
    QCOMPARE(p.ABListBox->count(), 5);
    QCOMPARE(memos->count(), 2);
}

// The radio entries rebuild the address, memo and to-do lists and give the month calendar the
// mode; the day view keeps its rows.
void TestAddressPage::pageMenuRefreshesThePagesOfTheOtherFiles() {
    // Start writes empty to-do and date files, so this test fills its own folder. The address,
    // to-do and date files are written after WriteFiles, which puts empty ones at those paths.
    DataFolder data;
    fixtures::MemoPadBuilder memos;
    memos.Memo(11, "Call Smith", 0);
    memos.Memo(12, "Groceries", 0);
    data.WriteFiles(memos);
    People().WriteTo(data.Address());
    fixtures::ToDoBuilder todo;
    fixtures::ToDoItem email;
    email.id = 1;
    email.description = "Email Smith";
    // Copied from the first item, so the two differ only in id and description and the find text
    // alone separates them.
    fixtures::ToDoItem milk = email;
    milk.id = 2;
    milk.description = "Buy milk";
    todo.Add(email).Add(milk);
    todo.WriteTo(data.ToDo());
    // Two events on the day the fixed clock shows, one of them with the find text.
    fixtures::DateBookBuilder dates;
    fixtures::DateBookEvent lunch;
    lunch.id = 1;
    lunch.start = fixtures::UtcSeconds(2026, 3, 14, 12, 0);
    lunch.end = fixtures::UtcSeconds(2026, 3, 14, 13, 0);
    lunch.description = "Lunch with Smith";
    fixtures::DateBookEvent dentist = lunch;
    dentist.id = 2;
    dentist.start = fixtures::UtcSeconds(2026, 3, 14, 15, 0);
    dentist.end = fixtures::UtcSeconds(2026, 3, 14, 16, 0);
    dentist.description = "Dentist";
    dates.Event(lunch).Event(dentist);
    dates.WriteTo(data.DateBook());
    data.WriteSettings({{{"SETTINGS", "FindString"}, "SMITH"},
                        {{"SETTINGS", "ActivePage"}, "AddressBook"},
                        {{"ADDRESSBOOK", "Category"}, "3"}});
    auto viewer = StartViewer(data.Settings());
    TfMemViewer& v = *viewer;
    // Leaves out the rows of the day view that hold no event. It reads the rows anew at each call,
    // so it can be used before and after the filter is set.
    auto dayRecords = [&] {
        QList<int> records;
        for (const DayRow& r : v.PageOf<DayPage>().Rows())
            if (r.IsEvent()) records << r.record;
        return records;
    };
    QCOMPARE(dayRecords(), (QList<int>{1, 2}));
    QCOMPARE(v.PageOf<ToDoPages>().TDListBox->count(), 2);

    v.ChooseFilter();
    QCOMPARE(RowTexts(v.PageOf<AddressPage>().ABListBox), QStringList{"Smith, John"});
    QCOMPARE(v.PageOf<MemoPage>().memoList->count(), 1);
    QCOMPARE(v.PageOf<ToDoPages>().TDListBox->count(), 1);
    // The calendar has no rows to count, so the test asks for the mode it was given.
    QCOMPARE(v.PageOf<MonthPage>().PMVCalendar->FilterType(), FilterMode::Filter);
    // Dentist does not hold the find text and would be gone if the day view had been filtered.
    QCOMPARE(dayRecords(), (QList<int>{1, 2}));

    v.ChooseNoFilter();
    QCOMPARE(v.PageOf<AddressPage>().ABListBox->count(), 5);
    QCOMPARE(v.PageOf<MemoPage>().memoList->count(), 2);
    QCOMPARE(v.PageOf<ToDoPages>().TDListBox->count(), 2);
    QCOMPARE(v.PageOf<MonthPage>().PMVCalendar->FilterType(), FilterMode::None);
}

void TestAddressPage::pageMenuRadioEntries_data() {
    QTest::addColumn<QString>("findString");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty find text: disabled") << "" << false;
    QTest::newRow("find text: enabled") << "SMITH" << true;
}

void TestAddressPage::pageMenuRadioEntries() {
    QFETCH(QString, findString);
    QFETCH(bool, enabled);
    auto s = Start({{{"SETTINGS", "FindString"}, findString.toStdString()}});
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    // The title button opens the page menu, also while a card is on show.
    QVERIFY(OpenRow(s->Page(), "Baker"));
    QTest::mouseClick(s->Page().titleButton, Qt::LeftButton);
    QTRY_VERIFY(FramePart<QMenu>(&v, "ABPopup")->isVisible());
    // All three entries depend on the find text alone, "no filter" included: without a text to
    // look for there is nothing to choose between.
    for (QAction* a : {MenuEntry(&v, "ABPopup", "Filter2"), MenuEntry(&v, "ABPopup", "Highlight1"),
                       MenuEntry(&v, "ABPopup", "NoFilter1")})
        QCOMPARE(a->isEnabled(), enabled);
    FramePart<QMenu>(&v, "ABPopup")->hide();
}

void TestAddressPage::showingTheWindowSelectsTheLookUpText() {
    auto s = Start({});
    QVERIFY(s);
    AddressPage& p = s->Page();
    QTest::keyClicks(p.ABLookUp, "ba");
    s->viewer->hide();
    // Takes away any selection that typing or hiding left, so the one found below can only come
    // from showing the window again.
    p.ABLookUp->deselect();
    s->viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(s->viewer.get()));
    // Typing replaces the text left from before.
    QCOMPARE(p.ABLookUp->selectedText(), QString("ba"));
}

void TestAddressPage::copyMenuOnTheCard() {
    auto s = Start({});
    QVERIFY(s);
    TfMemViewer& v = *s->viewer;
    AddressPage& p = s->Page();
    QVERIFY(OpenRow(p, "Smith, John"));
    QTest::mousePress(p.ABMemo->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QTRY_VERIFY(FramePart<QMenu>(&v, "PopCopy")->isVisible());
    MenuEntry(&v, "PopCopy", "SelectAll1")->trigger();
    FramePart<QMenu>(&v, "PopCopy")->hide();
    // Only the first 10 characters are compared, exactly the heading "John Smith". The selection
    // goes on with the other lines, which selectedText separates with a paragraph character and
    // not with a line feed.
    QCOMPARE(p.ABMemo->textCursor().selectedText().left(10), QString("John Smith"));
}

// Made with: LODESTAR_SCREENSHOTS=FOLDER QT_QPA_PLATFORM=offscreen
//     build/release/tests/viewer/test_addresspage screenshots
void TestAddressPage::screenshots() {
    const QByteArray out = qgetenv("LODESTAR_SCREENSHOTS");
    // Leaves before a window is started, so an ordinary run of all tests counts this one as
    // skipped and writes no file.
    if (out.isEmpty()) QSKIP("set LODESTAR_SCREENSHOTS to a folder to write the pictures");
    // A card whose e-mail and web addresses are wider than the box.
    AddressRecord r = Card("Okonkwo-Whitfield", "Adaeze", "Riverside e-Health", 0);
    r.phones = {"+44(0)20-7946-0958-0000-1111", "", "", "",
                "a.okonkwo-whitfield@riverside-e-health.example.co.uk"};
    r.phoneLabelIds = {0, 1, 2, 3, 4};
    r.custom = {"", "", "", "https://www.riverside-e-health.example.co.uk/appointments/booking"};
    AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Spouse", "", "Web"}).Add(r);
    auto s = Start({}, b);
    QVERIFY(s);
    QVERIFY(OpenRow(s->Page(), s->Page().ABListBox->itemText(0)));
    // Lets waiting layout and paint events run, so that the picture shows the finished card.
    QCoreApplication::processEvents();
    const QString file = QDir(QString::fromLocal8Bit(out)).filePath("address-card-long-values.png");
    QVERIFY(s->viewer->grab().save(file));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestAddressPage)
#include "test_addresspage.moc"
