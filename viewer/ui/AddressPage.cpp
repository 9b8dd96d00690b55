// The address page: list mode with the look-up box, and the card of one address.
#include "viewer/ui/AddressPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "common/Text.h"
#include "datafiles/AddressBook.h"
#include "viewer/model/AddressCard.h"
#include "viewer/model/CategoryEntries.h"
#include "viewer/ui/CategoryBox.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/PagePanels.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/TabStops.h"
#include "viewer/ui/Widgets.h"

namespace lodestar {

namespace {
constexpr int kTopPanelHeight = 25;
constexpr int kBottomPanelHeight = 19;

// The address list made for a load before it was taken, and what it was made for.
struct PreparedAddressRows : PreparedList {
    ListRows listRows;
};

// The rows as the list keeps them (the list's rows serve the look-up as well).
ListRows ListRowsOf(const std::vector<AddressRow>& rows) {
    size_t bytes = 0;
    for (const AddressRow& row : rows) bytes += row.text.size();
    ListRows listRows;
    listRows.Reserve(rows.size(), bytes);
    for (const AddressRow& row : rows) listRows.Add(row.text, row.index);
    return listRows;
}

// The card's lines as paragraphs of the text box: sizes in points, indents and tab stops
// turned from points into the box's pixels.
void ShowCard(QTextEdit* box, const AddressCard& card, const QString& family) {
    QTextDocument* doc = box->document();
    doc->clear();
    const double pixelsPerPoint = box->logicalDpiX() / 72.0;
    QTextCursor cursor(doc);
    bool first = true;
    for (const CardLine& line : card.Lines()) {
        QTextBlockFormat block;
        // The first line starts one point in, wrapped lines the continuation further.
        block.setLeftMargin((kCardFirstLineIndent + line.continuationIndent) * pixelsPerPoint);
        block.setTextIndent(-line.continuationIndent * pixelsPerPoint);
        block.setRightMargin(kCardRightIndent * pixelsPerPoint);
        QTextCharFormat chars;
        chars.setFontFamilies({family});
        chars.setFontPointSize(line.points);
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
            first = false;
        } else {
            cursor.insertBlock(block, chars);
        }
        cursor.insertText(RecordText(line.text), chars);
    }
    // Every line has the same five stops.
    if (!card.Lines().empty()) {
        const auto& stops = card.Lines().front().tabStops;
        SetTabStops(box, std::vector<double>(stops.begin(), stops.end()));
    }
}
}  // namespace

AddressPage::AddressPage(PageHost& host, QWidget* page, TPAddressBook& addressBook)
    : QObject(page), host_(host), page_(page), book_(addressBook) {
    const int width = page->width();
    const int height = page->height();
    ABTopPanel = MakePanel(page, "ABTopPanel", QRect(0, 0, width, kTopPanelHeight));
    titleButton = host.AddTitleButton(ABTopPanel, "Address List");
    titleButton->setObjectName("Label2");
    ABCatCombo = new CategoryBox(kAddressRowHeight, ABTopPanel);
    ABCatCombo->setObjectName("ABCatCombo");
    ABCatCombo->setGeometry(114, 1, width - 114 - 1, 22);
    connect(ABCatCombo, &QComboBox::activated, this, &AddressPage::ABCatComboChange);

    const QRect middle(0, kTopPanelHeight, width, height - kTopPanelHeight - kBottomPanelHeight);
    ABMemoPanel = MakePanel(page, "ABMemoPanel", middle);
    ABMemo = new QTextEdit(ABMemoPanel);
    ABMemo->setObjectName("ABMemo");
    ABMemo->setGeometry(0, 0, middle.width(), middle.height());
    ABMemo->setReadOnly(true);
    ABMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ABMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ABMemo->setLineWrapMode(QTextEdit::WidgetWidth);
    // Between words, and inside a word too wide for the column (a long e-mail or web address),
    // without a character added to the text.
    ABMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    host.AttachCopyMenu(ABMemo);

    ABListPanel = MakePanel(page, "ABListPanel", middle);
    ABListBox = new RowList(ABListPanel);
    ABListBox->setObjectName("ABListBox");
    ABListBox->setGeometry(0, 0, middle.width(), middle.height());
    ABListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ABListBox->setItemDelegate(new OwnerDrawDelegate(
        [this](const QModelIndex& index, const Rect& rect, RowState state) {
            return ABListBoxDrawItem(index.row(), rect, state);
        },
        kAddressRowHeight, ABListBox));
    // Every selection change the user makes in the list opens that row's card; a click on the
    // row that is already selected (the list came back by Done) does too.
    connect(ABListBox, &RowList::currentRowChanged, this, [this](int row) {
        if (!selecting_ && row >= 0) ABListBoxClick();
    });
    connect(ABListBox, &RowList::rowClicked, this, [this](int) {
        if (!ABListPanel->isHidden()) ABListBoxClick();
    });
    ABListPanel->raise();
    // The card under the list is hidden with it: Tab and the copy keys never reach a card that
    // is not on screen.
    ABMemoPanel->hide();
    FontChanged(page->window()->font());

    ABBottomPanel = MakePanel(page, "ABBottomPanel",
                              QRect(0, height - kBottomPanelHeight, width, kBottomPanelHeight));
    lookUpCaption = new QLabel("Look Up:", ABBottomPanel);
    lookUpCaption->setObjectName("Label3");
    lookUpCaption->move(3, 0);
    lookUpCaption->setFixedHeight(kBottomPanelHeight);
    lookUpCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ABLookUp = new QLineEdit(ABBottomPanel);
    ABLookUp->setObjectName("ABLookUp");
    // 21 high at -2 would stand out of the panel; the box keeps its place and width.
    ABLookUp->installEventFilter(this);
    PlaceLookUp();
    connect(ABLookUp, &QLineEdit::textChanged, this, &AddressPage::ABLookUpChange);
    doneButton = new QPushButton("Done", ABBottomPanel);
    doneButton->setObjectName("Button2");
    doneButton->setGeometry(16, 2, 49, 17);
    doneButton->setFont(SmallSansFont(11));
    doneButton->setStyleSheet("QPushButton { padding: 0px; }");
    doneButton->hide();
    ABcbPrivate = new QCheckBox("Private", ABBottomPanel);
    ABcbPrivate->setObjectName("ABcbPrivate");
    ABcbPrivate->setFont(SmallSansFont(12));
    ABcbPrivate->setGeometry(96, 1, 97, 17);
    ABcbPrivate->setFocusPolicy(Qt::NoFocus);
    ABcbPrivate->hide();
    connect(doneButton, &QPushButton::clicked, this, &AddressPage::DoneClicked);
    connect(ABcbPrivate, &QCheckBox::clicked, this, &AddressPage::ABcbPrivateClick);
}

void AddressPage::ReadSettings(const Settings& settings) {
    AddressCategory = settings.AddressBookCategory;
}

void AddressPage::WriteSettings(Settings& settings) const {
    settings.AddressBookCategory = AddressCategory;
}

void AddressPage::Reload() {
    FillCategories();
    BuildAddressList(ABCatCombo->currentIndex());
    ABcbPrivate->hide();
}

void AddressPage::FontChanged(const QFont& listFont) {
    // The rows are measured a character at a time, many times over while a long row is
    // shortened: without kerning, a text is as wide as its characters, as the table says.
    QFont font = listFont;
    font.setKerning(false);
    ABListBox->setFont(font);
    width_ = CharacterWidthsIn(font);
    PlaceLookUp();
}

void AddressPage::PlaceLookUp() {
    if (!lookUpCaption || !ABLookUp) return;
    // The caption as wide as it is in its font; the box at 54, or after a wider caption, so
    // that it never covers the caption's end.
    const int captionWidth =
        QFontMetrics(lookUpCaption->font()).horizontalAdvance(lookUpCaption->text()) + 1;
    lookUpCaption->setGeometry(3, 0, captionWidth, kBottomPanelHeight);
    ABLookUp->setGeometry(std::max(54, 3 + captionWidth + 2), 0, 83, kBottomPanelHeight);
}

bool AddressPage::KeyPressed(Page shown, QKeyEvent* event) {
    if (shown != Page::AddBook) return false;
    // Done is the card's default button; Escape goes back to the list as it does.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) &&
        !doneButton->isHidden()) {
        DoneClicked();
        return true;
    }
    return false;
}

bool AddressPage::InListMode() const {
    return !ABListPanel->isHidden();
}

int AddressPage::VisibleRows() const {
    return ABListBox->viewport()->height() / kAddressRowHeight;
}

// ---------------------------------------------------------------------------------------------
// The list

void AddressPage::FillCategories() {
    const QSignalBlocker block(ABCatCombo);
    ABCatCombo->clear();
    for (const std::string& name : CategoryBoxEntries(book_.Categories()))
        ABCatCombo->addItem(RecordText(name));
    ABCatCombo->setCurrentIndex(ListCategoryEntry(AddressCategory, ABCatCombo->count()));
    AddressCategory = ABCatCombo->currentIndex();
}

void AddressPage::BuildAddressList(int category) {
    ListRows listRows = ListRowsOf(
        BuildAddressRows(book_, AddressRulesFor(category, ABCatCombo->count() - 1, host_.View())));
    SetRows(listRows);
}

void AddressPage::SetRows(ListRows& listRows) {
    selecting_ = true;
    ABListBox->SwapRows(listRows);
    selecting_ = false;
}

PrepareRows AddressPage::RowsToPrepare() const {
    return [view = host_.View(), generation = host_.Work().ViewGeneration(),
            stored = AddressCategory](const LoadedFiles& files) {
        auto prepared = std::make_unique<PreparedAddressRows>();
        prepared->MadeFor(generation, stored, files.addressBook.Categories());
        prepared->listRows = ListRowsOf(BuildAddressRows(
            files.addressBook, AddressRulesFor(prepared->category, prepared->allIndex, view)));
        return prepared;
    };
}

bool AddressPage::ReloadPrepared(PreparedRows& rows) {
    auto* prepared = dynamic_cast<PreparedAddressRows*>(&rows);
    if (!prepared || !prepared->StillFor(host_.Work(), AddressCategory)) return false;
    FillCategories();
    if (ABCatCombo->currentIndex() != prepared->category) return false;
    SetRows(prepared->listRows);
    ABcbPrivate->hide();
    return true;
}

void AddressPage::Repaint() {
    ABListBox->viewport()->update();
}

DrawOps AddressPage::ABListBoxDrawItem(int row, const Rect& rect, RowState state) {
    int index = ABListBox->RowIndex(row);
    if (index < 0) return {};
    const ViewState& view = host_.View();
    AddressRowLayout layout = LayoutAddressRow(book_, index, view.SortOrder, view.FindString,
                                               view.FilterType, rect, state, width_);
    return DrawAddressRow(layout, rect, state);
}

void AddressPage::ABCatComboChange() {
    Guarded(page_, [&] {
        AddressCategory = ABCatCombo->currentIndex();
        BuildAddressList(AddressCategory);
        if (!ABLookUp->isHidden() && host_.CurrentPage() == Page::AddBook) ABLookUp->setFocus();
    });
}

void AddressPage::StepCategory() {
    if (!InListMode()) {
        DoneClicked();
        return;
    }
    ABCatCombo->setCurrentIndex(NextComboIndex(ABCatCombo->currentIndex(), ABCatCombo->count()));
    ABCatComboChange();
}

void AddressPage::Shown() {
    FirstFocus(Page::AddBook)->setFocus();
}

QWidget* AddressPage::FirstFocus(Page) const {
    return ABLookUp->isHidden() ? static_cast<QWidget*>(ABMemo) : ABLookUp;
}

void AddressPage::WindowShown() {
    if (!ABLookUp->text().isEmpty()) ABLookUp->selectAll();
}

void AddressPage::SelectRow(int row) {
    selecting_ = true;
    ABListBox->setCurrentRow(row);
    ABListBox->scrollTo(ABListBox->model()->index(row, 0));
    selecting_ = false;
}

void AddressPage::ABLookUpChange() {
    Guarded(page_, [&] {
        const ListRows& rows = ABListBox->Rows();
        const int row = LookUpRowOf(
            rows.size(), [&](size_t r) { return rows.Text(r); }, RecordBytes(ABLookUp->text()));
        if (row >= 0) SelectRow(row);
    });
}

bool AddressPage::ABLookUpKeyDown(int key) {
    const int k = ABListBox->currentRow();
    const int n = ABListBox->count();
    int target = -1;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (LookUpEnterOpens(k, n)) ABListBoxClick();
            // The Enter character goes no further: no default button, no sound.
            return true;
        case Qt::Key_Up:
            target = LookUpKeyRow(LookUpKey::Up, k, n, VisibleRows());
            break;
        case Qt::Key_Down:
            target = LookUpKeyRow(LookUpKey::Down, k, n, VisibleRows());
            break;
        case Qt::Key_PageUp:
            target = LookUpKeyRow(LookUpKey::PageUp, k, n, VisibleRows());
            break;
        case Qt::Key_PageDown:
            target = LookUpKeyRow(LookUpKey::PageDown, k, n, VisibleRows());
            break;
        default:
            break;
    }
    if (target >= 0) SelectRow(target);
    return false;
}

bool AddressPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ABLookUp && event->type() == QEvent::KeyPress) {
        bool swallow = false;
        Guarded(page_, [&] { swallow = ABLookUpKeyDown(static_cast<QKeyEvent*>(event)->key()); });
        return swallow;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The card

void AddressPage::ABListBoxClick() {
    Guarded(page_, [&] { OpenCard(ABListBox->currentRow()); });
}

void AddressPage::OpenRecord(Page, int record) {
    Guarded(page_, [&] {
        if (!InListMode()) DoneClicked();
        const int all = ABCatCombo->count() - 1;
        if (ABListBox->RowOfIndex(record) < 0 && AddressCategory != all) {
            const QSignalBlocker block(ABCatCombo);
            ABCatCombo->setCurrentIndex(all);
            AddressCategory = all;
            BuildAddressList(AddressCategory);
        }
        if (const int row = ABListBox->RowOfIndex(record); row >= 0) SelectRow(row);
        OpenCardOf(record);
    });
}

void AddressPage::OpenCard(int row) {
    int index = ABListBox->RowIndex(row);
    if (index < 0) return;
    OpenCardOf(index);
}

void AddressPage::OpenCardOf(int index) {
    TPAddressBook& book = book_;
    // 1. to 17. The card, composed while the box is disabled, its top in view.
    ABMemo->setEnabled(false);
    cardIndex_ = index;
    book.SetEntryIndex(index);
    AddressCard card = AddressCard::Compose(book, index, width_);
    ABcbPrivate->setChecked(book.IsPrivate());
    ShowCard(ABMemo, card, page_->window()->font().family());
    ABMemo->setEnabled(true);
    ABMemo->moveCursor(QTextCursor::Start);
    ABMemo->ensureCursorVisible();
    // 18. and 19. The caption; the box shows the record's category while the card is open.
    titleButton->setText("Address View");
    AddressCategory = ABCatCombo->currentIndex();
    {
        const QSignalBlocker block(ABCatCombo);
        ABCatCombo->setCurrentIndex(book.CategoryPosition());
    }
    ABCatCombo->setEnabled(false);
    // 20. The card in front; emptying the look-up selects the first row again.
    ABMemoPanel->show();
    ABListPanel->hide();
    doneButton->show();
    ABcbPrivate->show();
    ABLookUp->clear();
    ABLookUp->hide();
    lookUpCaption->hide();
    if (host_.CurrentPage() == Page::AddBook) ABMemo->setFocus();
}

void AddressPage::DoneClicked() {
    Guarded(page_, [&] {
        ABListPanel->show();
        ABMemoPanel->hide();
        titleButton->setText("Address List");
        {
            const QSignalBlocker block(ABCatCombo);
            ABCatCombo->setCurrentIndex(AddressCategory);
        }
        ABCatCombo->setEnabled(true);
        doneButton->hide();
        ABcbPrivate->hide();
        ABLookUp->show();
        lookUpCaption->show();
        ABLookUp->setFocus();
        Repaint();
    });
}

void AddressPage::ABcbPrivateClick() {
    // The box only shows the flag.
    Guarded(page_, [&] {
        if (cardIndex_ < 0) return;
        ABcbPrivate->setChecked(book_.Record(cardIndex_).IsPrivate());
    });
}

}  // namespace lodestar
