// The memo pad page and the drawing page of the main window, and the text copy menu.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextOption>

#include "viewer/model/MemoList.h"
#include "viewer/ui/DrawingImage.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/Widgets.h"

namespace lodestar {

namespace {
constexpr int kTopPanelHeight = 25;
constexpr int kBottomPanelHeight = 19;
constexpr int kRowHeight = 15;

// The drop-down rows of a category box: a fixed height, as on the handheld's desktop.
class FixedRowDelegate : public QStyledItemDelegate {
  public:
    FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

  private:
    int height_;
};

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QFont SmallSansFont(int pixels) {
    QFont f("MS Sans Serif");
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    return f;
}

QString DisplayText(std::string_view bytes) {
    QString text = RecordText(bytes);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}
}  // namespace

void TfMemViewer::CreateMemoPage() {
    const int width = PageControl1->width();
    const int height = PageControl1->height();
    TopPanel = MakePanel(tsMemoPad, "TopPanel", QRect(0, 0, width, kTopPanelHeight));
    Label1 = AddTitleButton(TopPanel, "Memo List");
    Label1->setObjectName("Label1");
    CatCombo = new QComboBox(TopPanel);
    CatCombo->setObjectName("CatCombo");
    CatCombo->setGeometry(114, 1, width - 114 - 1, 22);
    CatCombo->setMaxVisibleItems(15);
    CatCombo->setItemDelegate(new FixedRowDelegate(kRowHeight, CatCombo));
    CatCombo->setPlaceholderText("Category");
    connect(CatCombo, &QComboBox::activated, this, &TfMemViewer::CatComboChange);

    const QRect middle(0, kTopPanelHeight, width, height - kTopPanelHeight - kBottomPanelHeight);
    MemoPanel = MakePanel(tsMemoPad, "MemoPanel", middle);
    Memo1 = new QTextEdit(MemoPanel);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(0, 0, middle.width(), middle.height());
    Memo1->setReadOnly(true);
    Memo1->setAcceptRichText(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setStyleSheet("QTextEdit { background: white; }");
    AttachCopyMenu(Memo1);

    ListPanel = MakePanel(tsMemoPad, "ListPanel", middle);
    ListBox1 = new RowList(ListPanel);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(0, 0, middle.width(), middle.height());
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setStyleSheet("QListView { background: white; }");
    plainDelegate_ = ListBox1->itemDelegate();
    memoDelegate_ = new OwnerDrawDelegate(
        [this](const QModelIndex& index, const Rect& rect, RowState state) {
            return ListBox1DrawItem(index.row(), rect, state);
        },
        kRowHeight, ListBox1);
    ListBox1->setItemDelegate(memoDelegate_);
    connect(ListBox1, &RowList::currentRowChanged, this, [this](int row) {
        if (!building_ && row >= 0) ListBox1Click();
    });
    connect(ListBox1, &RowList::rowClicked, this, [this](int) {
        // A click on the row that is already selected (the list came back by Done).
        if (!ListPanel->isHidden()) ListBox1Click();
    });
    ListPanel->raise();

    BottomPanel = MakePanel(tsMemoPad, "BottomPanel",
                            QRect(0, height - kBottomPanelHeight, width, kBottomPanelHeight));
    Button1 = new QPushButton("Done", BottomPanel);
    Button1->setObjectName("Button1");
    Button1->setGeometry(16, 2, 49, 17);
    Button1->setFont(SmallSansFont(11));
    Button1->hide();
    cbPrivate = new QCheckBox("Private", BottomPanel);
    cbPrivate->setObjectName("cbPrivate");
    cbPrivate->setFont(SmallSansFont(12));
    // 59 wide, or wider up to the Drawing button when the font that stands in for the small
    // sans serif needs it, so that the caption is never cut.
    cbPrivate->setGeometry(78, 1, std::clamp(cbPrivate->sizeHint().width(), 59, 149 - 2 - 78), 17);
    cbPrivate->setFocusPolicy(Qt::NoFocus);
    cbPrivate->hide();
    bDrawing = new QPushButton("Drawing", BottomPanel);
    bDrawing->setObjectName("bDrawing");
    bDrawing->setGeometry(149, 2, 52, 17);
    bDrawing->setFont(SmallSansFont(11));
    bDrawing->hide();
    connect(Button1, &QPushButton::clicked, this, &TfMemViewer::Button1Click);
    connect(cbPrivate, &QCheckBox::clicked, this, &TfMemViewer::cbPrivateClick);
    connect(bDrawing, &QPushButton::clicked, this, &TfMemViewer::bDrawingClick);
    for (QPushButton* b : {Button1, bDrawing}) b->setStyleSheet("QPushButton { padding: 0px; }");
}

void TfMemViewer::CreateDrawingPage() {
    const int width = PageControl1->width();
    const int height = PageControl1->height();
    pDrwBottom = MakePanel(tsDrawing, "pDrwBottom", QRect(0, height - 24, width, 24));
    QFont arial("Arial");
    arial.setPixelSize(12);
    bDrawDone = new QPushButton("Done", pDrwBottom);
    bDrawDone->setObjectName("bDrawDone");
    bDrawDone->setGeometry(16, 1, 56, 22);
    BitBtn1 = new QPushButton(QIcon(":/glyphs/copy.xpm"), "Copy", pDrwBottom);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(152, 1, 56, 22);
    for (QPushButton* b : {bDrawDone, BitBtn1}) {
        b->setFont(arial);
        b->setStyleSheet("QPushButton { color: black; padding: 0px; }");
    }
    connect(bDrawDone, &QPushButton::clicked, this, &TfMemViewer::bDrawDoneClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfMemViewer::BitBtn1Click);

    pDrawing = new QFrame(tsDrawing);
    pDrawing->setObjectName("pDrawing");
    pDrawing->setGeometry(0, 0, width, height - 24);
    pDrawing->setFrameShape(QFrame::Box);
    imDrawing = new QLabel(pDrawing);
    imDrawing->setObjectName("imDrawing");
    imDrawing->setGeometry(28, 23, 160, 140);
}

// ---------------------------------------------------------------------------------------------
// The list

void TfMemViewer::FillMemoCategories() {
    const QSignalBlocker block(CatCombo);
    CatCombo->clear();
    for (const std::string& name : PMemoPad1.Categories()) CatCombo->addItem(RecordText(name));
    CatCombo->addItem("All");
    int last = CatCombo->count() - 1;
    CatCombo->setCurrentIndex(MemoCategory >= 0 && MemoCategory <= last ? MemoCategory : last);
    // A stored entry that no longer exists means "All", also for the later rebuilds of the list
    // (filter menu, preferences), which build for the list category.
    MemoCategory = CatCombo->currentIndex();
}

void TfMemViewer::BuildMemoList(int category) {
    building_ = true;
    PMemoPad1.SetFindString(FindString);
    MemoListRules rules;
    rules.category = category;
    rules.allIndex = CatCombo->count() - 1;
    rules.showPrivate = ShowPrivate;
    rules.showDeleted = ShowDeleted;
    rules.filterType = FilterType;
    rules.alphabetical = AlphaMemos;
    const auto& memos = PMemoPad1.Memos();
    auto facts = [&](int i) {
        const TPMemo& memo = memos[static_cast<size_t>(i)].second;
        MemoFacts f{memos[static_cast<size_t>(i)].first, memo.Category, memo.IsDeleted,
                    memo.IsPrivate, false};
        if (rules.filterType == 2) {
            PMemoPad1.SetMemoIndex(i);
            f.matches = PMemoPad1.MatchesFindString();
        }
        return f;
    };
    // The system locale's order, without regard to case (case-folded, as not every collation
    // backend folds case itself); each title's key is made once.
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    titleKeys_.assign(rules.alphabetical ? memos.size() : 0, std::nullopt);
    auto key = [&](const MemoRow& row) -> const QCollatorSortKey& {
        auto& slot = titleKeys_[static_cast<size_t>(row.index)];
        if (!slot) slot = collator.sortKey(RecordText(row.title).toCaseFolded());
        return *slot;
    };
    RowCompare compare = [&](const MemoRow& a, const MemoRow& b) { return key(a).compare(key(b)); };
    std::vector<MemoRow> rows =
        BuildMemoRows(static_cast<int>(memos.size()), facts, rules, compare);
    titleKeys_.clear();
    std::vector<ListRow> listRows;
    listRows.reserve(rows.size());
    for (MemoRow& row : rows) listRows.push_back(ListRow{std::move(row.text), row.index});
    ListBox1->SetRows(std::move(listRows));
    building_ = false;
}

DrawOps TfMemViewer::ListBox1DrawItem(int row, const Rect& rect, RowState state) {
    int index = ListBox1->RowIndex(row);
    if (index < 0) return {};
    PMemoPad1.SetMemoIndex(index);
    PMemoPad1.SetFindString(FindString);
    return DrawMemoRow(rect, ListBox1->Rows()[static_cast<size_t>(row)].text, PMemoPad1.IsDeleted(),
                       PMemoPad1.MatchesFindString(), FilterType, state);
}

void TfMemViewer::CatComboChange() {
    Guarded(this, [&] {
        MemoCategory = CatCombo->currentIndex();
        BuildMemoList(MemoCategory);
    });
}

// ---------------------------------------------------------------------------------------------
// One memo

void TfMemViewer::ListBox1Click() {
    Guarded(this, [&] { OpenMemoRow(ListBox1->currentRow()); });
}

void TfMemViewer::OpenMemoRow(int row) {
    int index = ListBox1->RowIndex(row);
    if (index < 0) return;
    // 1. and 2. An empty box with ten tab stops 21 points apart.
    Memo1->clear();
    PMemoPad1.SetMemoIndex(index);
    QTextOption option = Memo1->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    const double pixelsPerPoint = Memo1->logicalDpiX() / 72.0;
    for (int k = 1; k <= 10; ++k)
        tabs.append(QTextOption::Tab(21 * k * pixelsPerPoint, QTextOption::LeftTab));
    option.setTabs(tabs);
    Memo1->document()->setDefaultTextOption(option);
    // 3. The text, the caret at its start.
    Memo1->setPlainText(DisplayText(PMemoPad1.MemoText()));
    Memo1->moveCursor(QTextCursor::Start);
    // 4. The private box shows the flag.
    cbPrivate->setChecked(PMemoPad1.IsPrivate());
    // 5. The position in the list.
    Label1->setText(QString::fromStdString(MemoPositionCaption(row + 1, ListBox1->count())));
    // 6. The combo shows the memo's category while the memo is open.
    MemoCategory = CatCombo->currentIndex();
    {
        const QSignalBlocker block(CatCombo);
        CatCombo->setCurrentIndex(PMemoPad1.CategoryPosition());
    }
    CatCombo->setEnabled(false);
    // 7. The text in front.
    ListPanel->hide();
    Button1->show();
    cbPrivate->show();
    // 8. The Drawing button, only for a memo with a drawing.
    bDrawing->hide();
    if (!MemoPlusDrawingDB1.InputFile().empty()) {
        bDrawing->setEnabled(true);
        if (MemoPlusDrawingDB1.FindMemo(PMemoPad1.RecordId()))
            bDrawing->setVisible(MemoPlusDrawingDB1.HasDrawing());
    }
}

void TfMemViewer::Button1Click() {
    Guarded(this, [&] {
        ListPanel->show();
        Label1->setText("Memo List");
        {
            const QSignalBlocker block(CatCombo);
            CatCombo->setCurrentIndex(MemoCategory);
        }
        CatCombo->setEnabled(true);
        Button1->hide();
        cbPrivate->hide();
        bDrawing->hide();
        ListBox1->setFocus();
    });
}

void TfMemViewer::cbPrivateClick() {
    // The box only shows the flag.
    Guarded(this, [&] { cbPrivate->setChecked(PMemoPad1.IsPrivate()); });
}

void TfMemViewer::bDrawingClick() {
    Guarded(this, [&] {
        imDrawing->setPixmap(QPixmap::fromImage(DrawingImage(MemoPlusDrawingDB1.Bitmap())));
        ShowPage(Page::Drawing);
    });
}

void TfMemViewer::bDrawDoneClick() {
    Guarded(this, [&] { ShowPage(Page::MemoPad); });
}

void TfMemViewer::BitBtn1Click() {
    Guarded(this, [&] {
        QPixmap shown = imDrawing->pixmap();
        QApplication::clipboard()->setImage(shown.toImage());
    });
}

// ---------------------------------------------------------------------------------------------
// The text copy menu

void TfMemViewer::TDNoteMouseDown(QTextEdit* box, const QPoint& pointInBox) {
    popupOwner_ = box;
    // The window's client origin, plus the box's place in its parent, plus the click point.
    QPoint client = box->parentWidget()->mapTo(this, box->pos()) + pointInBox;
    PopCopy->popup(mapToGlobal(client));
}

void TfMemViewer::Copy1Click() {
    Guarded(this, [&] {
        if (!popupOwner_) return;
        QString selected = popupOwner_->textCursor().selection().toPlainText();
        QApplication::clipboard()->setText(selected);
    });
}

void TfMemViewer::SelectAll1Click() {
    Guarded(this, [&] {
        if (popupOwner_) popupOwner_->selectAll();
    });
}

}  // namespace lodestar
