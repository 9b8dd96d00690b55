#include "viewer/ui/MemoPage.h"

#include <algorithm>
#include <cstring>

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>

#include "common/SideBySide.h"
#include "datafiles/MemoPad.h"
#include "drawings/MemoPlusDrawingDB.h"
#include "viewer/model/CategoryEntries.h"
#include "viewer/model/MemoList.h"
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
constexpr int kRowHeight = 15;

using TitleKeys = std::vector<std::optional<QCollatorSortKey>>;

// The system locale's order, without regard to case (case-folded, as not every collation
// backend folds case itself).
QCollator TitleCollator(const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// The memo list's rows for category-box entry `category` ("All" at `allIndex`). For the
// alphabetical order each title's key is made once per load of the memo pad and kept in `keys`
// (by memo index) for the rebuilds that follow (categories, filter, preferences). Touches only
// its arguments, so it runs on any thread.
ListRows MemoListOf(const TPMemoPad& memoPad, int category, int allIndex, const ViewState& view,
                    const QCollator* collator, TitleKeys& keys) {
    const auto& memos = memoPad.Memos();
    if (!view.AlphaMemos) {
        // In file order every row's number is known once the rows are chosen, so that the
        // texts (most of the time of a long list) are made in up to four pieces of at least
        // 20,000 side by side, the first on this thread: first their lengths, then the texts
        // straight into their places in the list's one buffer.
        std::vector<int> listed = MemoListIndexes(memoPad, category, allIndex, view);
        const size_t count = listed.size();
        const size_t pieces = std::clamp<size_t>(count / 20000, 1, 4);
        auto eachText = [&](const std::vector<int>& indexes, const auto& use) {
            RunSideBySide(pieces, [&](size_t p) {
                std::string text;
                for (size_t k = count * p / pieces, to = count * (p + 1) / pieces; k < to; ++k) {
                    text.clear();
                    AppendMemoRowText(text, static_cast<int>(k) + 1,
                                      memos[static_cast<size_t>(indexes[k])].first);
                    use(k, text);
                }
            });
        };
        std::vector<size_t> ends(count);
        eachText(listed, [&](size_t k, const std::string& text) { ends[k] = text.size(); });
        for (size_t k = 1; k < count; ++k) ends[k] += ends[k - 1];
        ListRows rows;
        char* bytes = rows.LayOut(std::move(ends), std::move(listed));
        eachText(rows.Indexes(), [&](size_t k, const std::string& text) {
            std::memcpy(bytes + (k == 0 ? 0 : rows.End(k - 1)), text.data(), text.size());
        });
        return rows;
    }
    if (view.AlphaMemos && keys.size() != memos.size()) keys.assign(memos.size(), std::nullopt);
    auto key = [&](const MemoRow& row) -> const QCollatorSortKey& {
        auto& slot = keys[static_cast<size_t>(row.index)];
        if (!slot) slot = collator->sortKey(RecordText(row.title).toCaseFolded());
        return *slot;
    };
    RowCompare compare = [&](const MemoRow& a, const MemoRow& b) { return key(a).compare(key(b)); };
    // Each row goes straight into the list's rows; the titles are kept only while they sort.
    ListRows listRows;
    listRows.Reserve(memos.size(), 0);
    EachMemoListRow(memoPad, category, allIndex, view, compare, false,
                    [&](MemoRow&& row) { listRows.Add(row.text, row.index); });
    // A category's list is kept no larger than it is.
    listRows.ShrinkToFit();
    return listRows;
}

// The memo list made for a load before it was taken, and what it was made for.
struct PreparedMemoRows : PreparedList {
    ListRows rows;
    TitleKeys keys;
};
}  // namespace

MemoPage::MemoPage(PageHost& host, QWidget* tsMemoPad, TPMemoPad& memoPad,
                   TMemoPlusDrawingDB& drawings)
    : host_(host), page_(tsMemoPad), memoPad_(memoPad), drawings_(drawings) {
    const int width = page_->width();
    const int height = page_->height();
    TopPanel = MakePanel(page_, "TopPanel", QRect(0, 0, width, kTopPanelHeight));
    titleButton = host_.AddTitleButton(TopPanel, "Memo List");
    titleButton->setObjectName("Label1");
    CatCombo = new CategoryBox(kRowHeight, TopPanel);
    CatCombo->setObjectName("CatCombo");
    CatCombo->setGeometry(114, 1, width - 114 - 1, 22);
    CatCombo->setPlaceholderText("Category");
    connect(CatCombo, &QComboBox::activated, this, &MemoPage::CatComboChange);

    const QRect middle(0, kTopPanelHeight, width, height - kTopPanelHeight - kBottomPanelHeight);
    MemoPanel = MakePanel(page_, "MemoPanel", middle);
    memoText = new QTextEdit(MemoPanel);
    memoText->setObjectName("Memo1");
    memoText->setGeometry(0, 0, middle.width(), middle.height());
    memoText->setReadOnly(true);
    memoText->setAcceptRichText(false);
    memoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    host_.AttachCopyMenu(memoText);

    ListPanel = MakePanel(page_, "ListPanel", middle);
    memoList = new RowList(ListPanel);
    memoList->setObjectName("ListBox1");
    memoList->setGeometry(0, 0, middle.width(), middle.height());
    memoList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plainDelegate_ = memoList->itemDelegate();
    memoDelegate_ = new OwnerDrawDelegate(
        [this](const QModelIndex& index, const Rect& rect, RowState state) {
            return memoListDrawItem(index.row(), rect, state);
        },
        kRowHeight, memoList);
    memoList->setItemDelegate(memoDelegate_);
    connect(memoList, &RowList::currentRowChanged, this, [this](int row) {
        if (!building_ && row >= 0) MemoListClicked();
    });
    connect(memoList, &RowList::rowClicked, this, [this](int) {
        // A click on the row that is already selected (the list came back by Done).
        if (!ListPanel->isHidden()) MemoListClicked();
    });
    ListPanel->raise();
    // The text under the list is hidden with it, so that Tab and the copy keys never reach a
    // memo that is not on screen.
    MemoPanel->hide();

    BottomPanel = MakePanel(page_, "BottomPanel",
                            QRect(0, height - kBottomPanelHeight, width, kBottomPanelHeight));
    doneButton = new QPushButton("Done", BottomPanel);
    doneButton->setObjectName("Button1");
    doneButton->setGeometry(16, 2, 49, 17);
    doneButton->setFont(SmallSansFont(11));
    doneButton->hide();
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
    connect(doneButton, &QPushButton::clicked, this, &MemoPage::DoneClicked);
    connect(cbPrivate, &QCheckBox::clicked, this, &MemoPage::cbPrivateClick);
    connect(bDrawing, &QPushButton::clicked, this, &MemoPage::bDrawingClick);
    for (QPushButton* b : {doneButton, bDrawing}) b->setStyleSheet("QPushButton { padding: 0px; }");
}

// ---------------------------------------------------------------------------------------------
// The list

void MemoPage::ReadSettings(const Settings& settings) {
    MemoCategory = settings.MemoPadCategory;
}

void MemoPage::WriteSettings(Settings& settings) const {
    settings.MemoPadCategory = MemoCategory;
}

void MemoPage::Reload() {
    // The titles are new: so are their sort keys.
    titleKeys_.clear();
    ViewerPage::Reload();
    cbPrivate->hide();
}

void MemoPage::Repaint() {
    memoList->viewport()->update();
}

void MemoPage::StepCategory() {
    if (CatCombo->isEnabled()) {
        CatCombo->setCurrentIndex(NextComboIndex(CatCombo->currentIndex(), CatCombo->count()));
        CatComboChange();
    } else {
        DoneClicked();
    }
}

bool MemoPage::KeyPressed(Page shown, QKeyEvent* event) {
    if (shown != Page::MemoPad) return false;
    // titleButton is the page's cancel button, Done its default button.
    if (event->key() == Qt::Key_Escape && titleButton->isEnabled()) {
        host_.OpenPageMenu();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !doneButton->isHidden()) {
        DoneClicked();
        return true;
    }
    return false;
}

QWidget* MemoPage::FirstFocus(Page) const {
    return ListPanel->isHidden() ? static_cast<QWidget*>(memoText) : memoList;
}

void MemoPage::FontChanged(const QFont& listFont) {
    memoList->setFont(listFont);
}

void MemoPage::EnterFirstRun() {
    building_ = true;
    memoList->setItemDelegate(plainDelegate_);
    memoList->SetRows(
        {{"First time running Lodestar:", -1}, {"Press the green button to select files.", -1}});
    building_ = false;
    memoList->setEnabled(false);
    CatCombo->setEnabled(false);
    titleButton->setEnabled(false);
}

void MemoPage::LeaveFirstRun() {
    memoList->setItemDelegate(memoDelegate_);
    memoList->setEnabled(true);
    CatCombo->setEnabled(true);
    titleButton->setEnabled(true);
}

void MemoPage::FillMemoCategories() {
    const QSignalBlocker block(CatCombo);
    CatCombo->clear();
    for (const std::string& name : CategoryBoxEntries(memoPad_.Categories()))
        CatCombo->addItem(RecordText(name));
    CatCombo->setCurrentIndex(ListCategoryEntry(MemoCategory, CatCombo->count()));
    // A stored entry that no longer exists means "All", also for the later rebuilds of the list
    // (filter menu, preferences), which build for the list category.
    MemoCategory = CatCombo->currentIndex();
}

void MemoPage::BuildMemoList(int category) {
    building_ = true;
    const ViewState& view = host_.View();
    if (view.AlphaMemos && !collator_) collator_.emplace(TitleCollator(QLocale::system()));
    memoList->SetRows(MemoListOf(memoPad_, category, CatCombo->count() - 1, view,
                                 collator_ ? &*collator_ : nullptr, titleKeys_));
    building_ = false;
}

PrepareRows MemoPage::RowsToPrepare() const {
    return RowsFor(host_.View(), host_.Work().ViewGeneration(), MemoCategory, QLocale::system());
}

PrepareRows MemoPage::RowsFor(const ViewState& view, int generation, int stored,
                              const QLocale& locale) {
    return [view, generation, stored, locale](const LoadedFiles& files) {
        auto prepared = std::make_unique<PreparedMemoRows>();
        prepared->MadeFor(generation, stored, files.memoPad.Categories());
        // A collator of its own: this runs away from the window's thread.
        std::optional<QCollator> collator;
        if (view.AlphaMemos) collator.emplace(TitleCollator(locale));
        prepared->rows = MemoListOf(files.memoPad, prepared->category, prepared->allIndex, view,
                                    collator ? &*collator : nullptr, prepared->keys);
        return prepared;
    };
}

bool MemoPage::ReloadPrepared(PreparedRows& rows) {
    auto* prepared = dynamic_cast<PreparedMemoRows*>(&rows);
    if (!prepared || !prepared->StillFor(host_.Work(), MemoCategory)) return false;
    FillMemoCategories();
    if (MemoCategory != prepared->category) return false;
    // The keys and rows that go are left in `rows`, to be let go wherever the caller likes.
    std::swap(titleKeys_, prepared->keys);
    building_ = true;
    memoList->SwapRows(prepared->rows);
    building_ = false;
    cbPrivate->hide();
    return true;
}

DrawOps MemoPage::memoListDrawItem(int row, const Rect& rect, RowState state) {
    int index = memoList->RowIndex(row);
    if (index < 0) return {};
    const ViewState& view = host_.View();
    const MemoRecordView memo = memoPad_.Record(index);
    return DrawMemoRow(rect, memoList->Rows().Text(static_cast<size_t>(row)), memo.IsDeleted(),
                       memo.Matches(view.FindString), view.FilterType, state);
}

void MemoPage::CatComboChange() {
    Guarded(page_, [&] {
        MemoCategory = CatCombo->currentIndex();
        BuildMemoList(MemoCategory);
    });
}

// ---------------------------------------------------------------------------------------------
// One memo

void MemoPage::MemoListClicked() {
    Guarded(page_, [&] { OpenMemoRow(memoList->currentRow()); });
}

void MemoPage::OpenRecord(Page, int record) {
    Guarded(page_, [&] {
        if (ListPanel->isHidden()) DoneClicked();
        const int all = CatCombo->count() - 1;
        if (memoList->RowOfIndex(record) < 0 && MemoCategory != all) {
            const QSignalBlocker block(CatCombo);
            CatCombo->setCurrentIndex(all);
            MemoCategory = all;
            BuildMemoList(MemoCategory);
        }
        const int row = memoList->RowOfIndex(record);
        {
            const QSignalBlocker quiet(memoList);
            if (row >= 0) memoList->setCurrentRow(row);
        }
        OpenMemo(record, row);
    });
}

void MemoPage::OpenMemoRow(int row) {
    int index = memoList->RowIndex(row);
    if (index < 0) return;
    OpenMemo(index, row);
}

void MemoPage::OpenMemo(int index, int row) {
    // 1. to 3. The text with ten tab stops 21 points apart, the caret at its start.
    memoPad_.SetMemoIndex(index);
    memoText->setPlainText(BoxText(memoPad_.MemoText()));
    SetTabStops(memoText, EvenTabStops(21, 10));
    memoText->moveCursor(QTextCursor::Start);
    // 4. The private box shows the flag.
    cbPrivate->setChecked(memoPad_.IsPrivate());
    // 5. The position in the list.
    // A memo the filter leaves out of the list has no place in it.
    if (row >= 0) {
        QStringList forms;
        for (const std::string& form : MemoPositionCaptions(row + 1, memoList->count()))
            forms << QString::fromStdString(form);
        titleButton->SetFittingText(forms);
    } else {
        titleButton->setText(QStringLiteral("Memo"));
    }
    // 6. The combo shows the memo's category while the memo is open.
    MemoCategory = CatCombo->currentIndex();
    {
        const QSignalBlocker block(CatCombo);
        CatCombo->setCurrentIndex(memoPad_.CategoryPosition());
    }
    CatCombo->setEnabled(false);
    // 7. The text in front; the focus follows from the list to it.
    const bool listHadFocus = memoList->hasFocus();
    MemoPanel->show();
    ListPanel->hide();
    if (listHadFocus) memoText->setFocus();
    doneButton->show();
    cbPrivate->show();
    // 8. The Drawing button, only for a memo with a drawing.
    bDrawing->hide();
    if (!drawings_.InputFile().empty()) {
        bDrawing->setEnabled(true);
        if (drawings_.FindMemo(memoPad_.RecordId())) bDrawing->setVisible(drawings_.HasDrawing());
    }
}

void MemoPage::DoneClicked() {
    Guarded(page_, [&] {
        ListPanel->show();
        MemoPanel->hide();
        titleButton->setText("Memo List");
        {
            const QSignalBlocker block(CatCombo);
            CatCombo->setCurrentIndex(MemoCategory);
        }
        CatCombo->setEnabled(true);
        doneButton->hide();
        cbPrivate->hide();
        bDrawing->hide();
        memoList->setFocus();
    });
}

void MemoPage::cbPrivateClick() {
    // The box only shows the flag.
    Guarded(page_, [&] { cbPrivate->setChecked(memoPad_.IsPrivate()); });
}

void MemoPage::bDrawingClick() {
    Guarded(page_, [&] { host_.OpenPage(Page::Drawing); });
}

}  // namespace lodestar
