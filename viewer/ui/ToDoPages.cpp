/*
 * Builds the four to-do pages and runs them over one shared record list, whose entry index says
 * which item the details and the note show. The rows come from one routine, called directly by a
 * rebuild or ahead of time by a closure that holds copies of the view state, options, day and
 * font. Prepared rows are taken only when the checks against the present state pass. Rows, heights
 * and the due-date width belong to one build and are replaced together. The paths that show an
 * item set the entry index first, then read the record and change the page.
 */
#include "viewer/ui/ToDoPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextEdit>

#include "common/Clock.h"
#include "settings/Settings.h"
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
// The list gets the height that these two panels leave: a page 200 high keeps 200 - 25 - 19 = 156
// for the rows.
constexpr int kTopPanelHeight = 25;
constexpr int kBottomPanelHeight = 19;

// The rows of one build of the list, with their heights.
struct ToDoListBuild {
    ListRows rows;
    // Entry k is the height of row k, so both members have to be filled in the same pass and
    // handed on together.
    std::vector<int> heights;
};

// The due-date cell's width in the list's font and the format of this build.
int DueWidthFor(const ViewState& view, const ToDoDisplayOptions& options,
                const TextWidthFunction& widthOf) {
    // The width is measured only while the due-date column is shown; otherwise the default stands
    // in and no text is measured.
    return ColumnsOf(options).dueDates
               ? DueCellWidth(view.ShortDueDateFormat, view.Formats, widthOf)
               : kDueCellWidth;
}

// The rows of the list in list order, each with the height of its wrapped description.
// Touches only its arguments, so it runs on any thread. A value that does not convert stops
// the build: `out` then holds the rows made so far, and the error is thrown.
void ToDoListOf(const TPToDoList& list, const ToDoListRules& rules, const ToDoColumns& columns,
                const TextWidthFunction& widthOf, int lineHeight, ToDoListBuild& out) {
    std::vector<ToDoRow> rows;
    // Runs on both ways out of the build, so that one cut short still yields sorted rows with
    // matching heights.
    auto finish = [&] {
        // Sorting has to come before measuring, because the heights are pushed in the order the
        // rows have at that moment.
        SortToDoRows(rows);
        // The total length of the keys goes to Reserve with the row count: three keys of 4, 6 and
        // 5 bytes are passed as 3 rows and 15 bytes.
        size_t bytes = 0;
        for (const ToDoRow& row : rows) bytes += row.key.size();
        out.rows.Reserve(rows.size(), bytes);
        out.heights.reserve(rows.size());
        for (ToDoRow& row : rows) {
            // row.index is the record's place in the record list, which sorting does not change;
            // it is not the row's place on screen.
            const ToDoRecordView item = list.Record(row.index);
            out.heights.push_back(
                ToDoRowHeight(item.Description(), columns, item.HasNote(), lineHeight, widthOf));
            out.rows.Add(row.key, row.index);
        }
    };
    try {
        AppendToDoRows(list, rules, rows);
    } catch (...) {
        // At this point `rows` holds what was appended before the error. Finishing first moves it
        // into `out`, and only then does the error travel on to the caller.
        finish();
        throw;
    }
    finish();
}

// The list made for a load before it was taken, and what it was made for.
struct PreparedToDoRows : PreparedList {
    ToDoDisplayOptions options;
    // The rules are made with the day, so rows prepared on one day are refused on the next.
    DateTime today = 0;
    // Compared with the page's own counter; a difference means that the heights were measured in
    // another list font.
    int fontGeneration = 0;
    // Taken over together with the rows, so that drawing uses the cell width that the heights were
    // measured with.
    int dueWidth = kDueCellWidth;
    ToDoListBuild build;
};

QFrame* MakeFramedPanel(QWidget* parent, const char* name, const QRect& geometry) {
    QFrame* panel = MakePanel(parent, name, geometry);
    panel->setFrameShape(QFrame::Box);
    return panel;
}

QFont HeaderFont() {
    QFont f("Arial");
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

// A header strip: bold Arial, silver on black.
QLabel* MakeHeader(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* header = new QLabel(text, parent);
    header->setObjectName(name);
    header->setGeometry(geometry);
    header->setFont(HeaderFont());
    // Record texts are shown as they are, never read as markup.
    header->setTextFormat(Qt::PlainText);
    header->setAlignment(Qt::AlignCenter);
    header->setAutoFillBackground(true);
    header->setStyleSheet("QLabel { background: black; color: silver; }");
    return header;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setStyleSheet("QPushButton { padding: 0px; }");
    return b;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // The box ends 4 pixels before the parent's right edge: in a panel 152 wide, a box at x 10 is
    // 152 - 10 - 4 = 138 wide.
    box->setGeometry(x, y, parent->width() - x - 4, 18);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int width) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, 18);
    label->setTextFormat(Qt::PlainText);
    return label;
}
}  // namespace

ToDoPages::ToDoPages(PageHost& host, QWidget* tsToDo, QWidget* tsTDShow, QWidget* tsTDDetail,
                     QWidget* tsTDNote, TPToDoList& list)
    : host_(host), listPage_(tsToDo), list_(list) {
    // Making the list page already calls PlaceDetailColumns through SetListFont, before the
    // details controls exist. The null check in that method is what allows this order.
    CreateListPage(tsToDo);
    CreateShowPage(tsTDShow);
    CreateDetailPage(tsTDDetail);
    CreateNotePage(tsTDNote);
}

// ---------------------------------------------------------------------------------------------
// Building the pages

void ToDoPages::CreateListPage(QWidget* page) {
    const int width = page->width();
    const int height = page->height();
    TDTopPanel = MakePanel(page, "TDTopPanel", QRect(0, 0, width, kTopPanelHeight));
    // The title button opens the page menu just below itself, at (3, 23) like every page's.
    bTBLabel = host_.AddTitleButton(TDTopPanel, "To Do List");
    bTBLabel->setObjectName("bTBLabel");
    TDCatCombo = new CategoryBox(15, TDTopPanel);
    TDCatCombo->setObjectName("TDCatCombo");
    TDCatCombo->setGeometry(114, 1, width - 114 - 1, 22);
    connect(TDCatCombo, &QComboBox::activated, this, &ToDoPages::TDCatComboChange);

    const QRect middle(0, kTopPanelHeight, width, height - kTopPanelHeight - kBottomPanelHeight);
    TDPanel = MakePanel(page, "TDPanel", middle);
    TDListBox = new RowList(TDPanel);
    TDListBox->setObjectName("TDListBox");
    TDListBox->setGeometry(0, 0, middle.width(), middle.height());
    TDListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows of different heights, measured when the list is built.
    TDListBox->setUniformItemSizes(false);
    // The delegate calls back into the page for a row's drawing operations and height, so heights_
    // has to match the rows that the list box holds.
    delegate_ = new OwnerDrawDelegate(
        [this](const QModelIndex& index, const Rect& rect, RowState state) {
            return TDListBoxDrawItem(index.row(), rect, state);
        },
        [this](const QModelIndex& index) { return RowHeight(index.row()); }, TDListBox);
    TDListBox->setItemDelegate(delegate_);
    connect(TDListBox, &RowList::currentRowChanged, this, [this](int row) {
        // Replacing the rows can change the current row as well. building_ keeps such a change
        // from moving the record list's entry index, and row -1 means that no row is current.
        if (!building_ && row >= 0) TDListBoxClick();
    });
    connect(TDListBox, &QAbstractItemView::doubleClicked, this, &ToDoPages::bTDDetailsClick);
    // Qt delivers the mouse events of an item view to its viewport, so a filter on the list box
    // itself would not see the release.
    TDListBox->viewport()->installEventFilter(this);

    TDBottomPanel = MakePanel(page, "TDBottomPanel",
                              QRect(0, height - kBottomPanelHeight, width, kBottomPanelHeight));
    bTDDetails = MakeButton(TDBottomPanel, "bTDDetails", "Details...", QRect(37, 1, 56, 17));
    bTDShow = MakeButton(TDBottomPanel, "bTDShow", "Show...", QRect(100, 1, 56, 17));
    for (QPushButton* b : {bTDDetails, bTDShow}) b->setFont(SmallSansFont(11));
    connect(bTDDetails, &QPushButton::clicked, this, &ToDoPages::bTDDetailsClick);
    connect(bTDShow, &QPushButton::clicked, this, &ToDoPages::bTDShowClick);
    // Gives widthOf_ and lineHeight_ their values from the page's font; a build needs both to
    // measure the rows.
    SetListFont(page->font());
}

void ToDoPages::CreateShowPage(QWidget* page) {
    const int width = page->width();
    showHeader = MakeHeader(page, "Panel2", "To Do Preferences", QRect(0, 0, width, 21));
    showPanel = MakeFramedPanel(page, "Panel1", QRect(4, 25, width - 8, page->height() - 29));
    MakeLabel(showPanel, "Sort by:", 8, 10, 48);
    cbTDSortCombo = new QComboBox(showPanel);
    cbTDSortCombo->setObjectName("cbTDSortCombo");
    cbTDSortCombo->setGeometry(58, 8, showPanel->width() - 58 - 8, 22);
    for (const char* entry : kToDoSortEntries) cbTDSortCombo->addItem(entry);
    cbTDShowCompleted =
        MakeCheckBox(showPanel, "cbTDShowCompleted", "Show Completed Items", 10, 40);
    cbTDShowOnlyDue = MakeCheckBox(showPanel, "cbTDShowOnlyDue", "Show Only Due Items", 10, 60);
    cbTDShowDueDates = MakeCheckBox(showPanel, "cbTDShowDueDates", "Show Due Dates", 10, 80);
    cbTDShowPriorities = MakeCheckBox(showPanel, "cbTDShowPriorities", "Show Priorities", 10, 100);
    cbTDShowCategories = MakeCheckBox(showPanel, "cbTDShowCategories", "Show Categories", 10, 120);
    TDShowOK = MakeButton(showPanel, "TDShowOK", "OK", QRect(28, 150, 70, 24));
    TDShowCancel = MakeButton(showPanel, "TDShowCancel", "Cancel",
                              QRect(showPanel->width() - 98, 150, 70, 24));
    connect(TDShowOK, &QPushButton::clicked, this, &ToDoPages::TDShowOKClick);
    connect(TDShowCancel, &QPushButton::clicked, this, &ToDoPages::TDShowCancelClick);
}

void ToDoPages::CreateDetailPage(QWidget* page) {
    const int width = page->width();
    const int height = page->height();
    detailsHeader = MakeHeader(page, "Panel3", "To Do Item Details", QRect(0, 0, width, 21));
    detailsPanel = MakeFramedPanel(page, "Panel4", QRect(4, 25, width - 8, height - 25 - 30));
    detailCaptions_[0] = MakeLabel(detailsPanel, "Priority:", 8, 13, 62);
    priorityGroup = new QButtonGroup(this);
    priorityGroup->setExclusive(true);
    // The group's ids are the priorities 1 to 5, while bPriority counts from 0. Priority 3 is
    // bPriority[2] and starts at x 71 + 20 × 2 = 111.
    for (int p = 1; p <= 5; ++p) {
        auto* b =
            MakeButton(detailsPanel, "", QString::number(p), QRect(71 + 20 * (p - 1), 12, 20, 20));
        b->setObjectName(QString("bPriority%1").arg(p));
        b->setCheckable(true);
        // A click on a priority leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        priorityGroup->addButton(b, p);
        bPriority[p - 1] = b;
    }
    bPriority[0]->setChecked(true);
    detailCaptions_[1] = MakeLabel(detailsPanel, "Category:", 8, 48, 62);
    lTDCat = MakeLabel(detailsPanel, QString(), 71, 48, detailsPanel->width() - 71 - 4);
    lTDCat->setObjectName("lTDCat");
    detailCaptions_[2] = MakeLabel(detailsPanel, "Due Date:", 8, 76, 62);
    lTDDue = MakeLabel(detailsPanel, QString(), 71, 76, detailsPanel->width() - 71 - 4);
    lTDDue->setObjectName("lTDDue");
    detailCaptions_[3] = MakeLabel(detailsPanel, "Private:", 8, 104, 62);
    cbTDPrivate = new QCheckBox(detailsPanel);
    cbTDPrivate->setObjectName("cbTDPrivate");
    cbTDPrivate->setGeometry(71, 104, 20, 18);
    // The captions and the values have to exist by now. The fixed positions above are only
    // starting values, which this call adjusts to the caption widths.
    PlaceDetailColumns();
    NameControl(cbTDPrivate, "Private");

    const int y = height - 26;
    detailsOkButton = MakeButton(page, "Button3", "OK", QRect(8, y, 64, 22));
    detailsCancelButton = MakeButton(page, "Button4", "Cancel", QRect(81, y, 64, 22));
    bTDNote = MakeButton(page, "bTDNote", "Note", QRect(154, y, 64, 22));
    connect(detailsOkButton, &QPushButton::clicked, this, &ToDoPages::DetailsOkClicked);
    connect(detailsCancelButton, &QPushButton::clicked, this, &ToDoPages::DetailsCancelClicked);
    connect(bTDNote, &QPushButton::clicked, this, &ToDoPages::bTDNoteClick);
}

void ToDoPages::CreateNotePage(QWidget* page) {
    const int width = page->width();
    const int height = page->height();
    TDNoteTop = MakeHeader(page, "TDNoteTop", QString(), QRect(0, 0, width, 25));
    TDNote = new QTextEdit(page);
    TDNote->setObjectName("TDNote");
    TDNote->setGeometry(0, 25, width, height - 25 - 24);
    TDNote->setReadOnly(true);
    TDNote->setAcceptRichText(false);
    TDNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    host_.AttachCopyMenu(TDNote);
    TDNoteBottom = MakePanel(page, "TDNoteBottom", QRect(0, height - 24, width, 24));
    bTDNoteDone = MakeButton(TDNoteBottom, "bTDNoteDone", "Done", QRect(16, 1, 56, 22));
    connect(bTDNoteDone, &QPushButton::clicked, this, &ToDoPages::bTDNoteDoneClick);
}

void ToDoPages::SetListFont(const QFont& font) {
    QFont listFont = font;
    // Drawn without smoothing, as the handheld's desktop lists are, and without kerning, so
    // that a text is exactly as wide as the sum of its letters that measuring adds up.
    listFont.setStyleStrategy(QFont::NoAntialias);
    listFont.setKerning(false);
    TDListBox->setFont(listFont);
    widthOf_ = CharacterWidthsIn(listFont);
    lineHeight_ = QFontMetrics(listFont).height();
    // From here on, rows prepared with the earlier font carry an older count, and ReloadPrepared
    // refuses them. The rows on show keep their heights until the next build.
    ++fontGeneration_;
    PlaceDetailColumns();
}

void ToDoPages::PlaceDetailColumns() {
    // The first call comes from CreateListPage, before the details page is made. cbTDPrivate is
    // the last of the controls moved here to be created, so once it is set the others are too.
    if (!cbTDPrivate) return;
    // The values start at 71, or after the widest caption in the window's font.
    int widest = 0;
    for (QLabel* caption : detailCaptions_)
        widest = std::max(widest, QFontMetrics(caption->font()).horizontalAdvance(caption->text()));
    // The captions start at 8, and a gap of 6 follows the widest. A widest caption of 50 gives 64,
    // so the values stay at 71; one of 70 moves them to 84.
    const int x = std::max(71, 8 + widest + 6);
    for (QLabel* caption : detailCaptions_) caption->resize(std::max(62, widest + 1), 18);
    for (int p = 0; p < 5; ++p) bPriority[p]->move(x + 20 * p, 12);
    const int valueWidth = detailsPanel->width() - x - 4;
    lTDCat->setGeometry(x, 48, valueWidth, 18);
    lTDDue->setGeometry(x, 76, valueWidth, 18);
    cbTDPrivate->move(x, 104);
}

// ---------------------------------------------------------------------------------------------
// The list

ToDoDisplayOptions ToDoPages::DisplayOptions() const {
    ToDoDisplayOptions o;
    o.ShowCompleted = cbTDShowCompleted->isChecked();
    o.ShowOnlyDue = cbTDShowOnlyDue->isChecked();
    o.ShowDueDates = cbTDShowDueDates->isChecked();
    o.ShowPriorities = cbTDShowPriorities->isChecked();
    o.ShowCategories = cbTDShowCategories->isChecked();
    o.SortBy = cbTDSortCombo->currentIndex();
    return o;
}

void ToDoPages::FillToDoCategories() {
    // Refilling moves the box's index several times; the blocker keeps these passing values from
    // whatever listens to the box.
    const QSignalBlocker block(TDCatCombo);
    TDCatCombo->clear();
    for (const std::string& name : CategoryBoxEntries(list_.Categories()))
        TDCatCombo->addItem(RecordText(name));
    TDCatCombo->setCurrentIndex(ListCategoryEntry(ToDoCategory, TDCatCombo->count()));
}

void ToDoPages::BuildToDoList(int category) {
    building_ = true;
    // Clears the flag on each way out. A conversion error is thrown on past this method, and a
    // flag left set would keep silencing the row changes that follow a click.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{building_};
    const ViewState& view = host_.View();
    const ToDoDisplayOptions options = DisplayOptions();
    // "All" is the last entry of the box, so its index is the count less one: with 5 entries it is
    // 4.
    const ToDoListRules rules =
        ToDoRulesFrom(view, options, category, TDCatCombo->count() - 1, Today());
    ToDoColumns columns = ColumnsOf(options);
    dueWidth_ = DueWidthFor(view, options, widthOf_);
    columns.dueWidth = dueWidth_;
    ToDoListBuild build;
    // A value that does not convert stops the build; the rows made so far are listed.
    auto show = [&] {
        // The heights go in before the rows, because the list box may ask RowHeight about the new
        // rows as soon as it has them.
        heights_ = std::move(build.heights);
        TDListBox->SetRows(std::move(build.rows));
    };
    try {
        ToDoListOf(list_, rules, columns, widthOf_, lineHeight_, build);
    } catch (...) {
        show();
        throw;
    }
    show();
}

PrepareRows ToDoPages::RowsToPrepare() const {
    // Everything the build depends on is captured by value, the view state included, since the
    // closure may run on another thread. Inside it, neither the page nor its controls nor the host
    // may be touched, so `this` is not captured.
    return [view = host_.View(), generation = host_.Work().ViewGeneration(), stored = ToDoCategory,
            options = DisplayOptions(), today = Today(), fontGeneration = fontGeneration_,
            widthOf = widthOf_, lineHeight = lineHeight_](const LoadedFiles& files) {
        auto prepared = std::make_unique<PreparedToDoRows>();
        // Has to come before the rules are made, which read prepared->category and allIndex. The
        // categories are those of the files handed in, not those of list_ or of the category box.
        prepared->MadeFor(generation, stored, files.toDoList.Categories());
        prepared->options = options;
        prepared->today = today;
        prepared->fontGeneration = fontGeneration;
        const ToDoListRules rules =
            ToDoRulesFrom(view, options, prepared->category, prepared->allIndex, today);
        ToDoColumns columns = ColumnsOf(options);
        prepared->dueWidth = DueWidthFor(view, options, widthOf);
        columns.dueWidth = prepared->dueWidth;
        // A build that stops is left to the window, which says why.
        try {
            ToDoListOf(files.toDoList, rules, columns, widthOf, lineHeight, prepared->build);
        } catch (...) {
            // The rows made so far are dropped. The closure's return type is deduced from its
            // return statements, so both have to give the same pointer type; a bare nullptr would
            // not compile.
            return std::unique_ptr<PreparedToDoRows>();
        }
        return prepared;
    };
}

bool ToDoPages::ReloadPrepared(PreparedRows& rows) {
    // Rows of another type give a null pointer here. These checks come before a control is
    // touched, so a refusal by them leaves the page as it was.
    auto* prepared = dynamic_cast<PreparedToDoRows*>(&rows);
    if (!prepared || !prepared->StillFor(host_.Work(), ToDoCategory) ||
        prepared->options != DisplayOptions() || prepared->today != Today() ||
        prepared->fontGeneration != fontGeneration_)
        return false;
    FillToDoCategories();
    // The box is refilled by now, but the rows and heights are still the old ones. After this
    // false, the list still has to be built for the box's entry.
    if (TDCatCombo->currentIndex() != prepared->category) return false;
    building_ = true;
    // Width, heights and rows have to change together; a width from another build would wrap the
    // texts differently from how their heights were measured.
    dueWidth_ = prepared->dueWidth;
    // The heights and rows that go are left in `rows`, to be let go wherever the caller likes.
    std::swap(heights_, prepared->build.heights);
    TDListBox->SwapRows(prepared->build.rows);
    building_ = false;
    return true;
}

void ToDoPages::BuildList() {
    BuildToDoList(TDCatCombo->currentIndex());
}

// Draws the present rows again without measuring or sorting. A change that affects which rows are
// listed, their order or their heights needs a build instead.
void ToDoPages::Repaint() {
    TDListBox->viewport()->update();
}

int ToDoPages::RowHeight(int row) const {
    // A row outside the last build gets the height of one line, so a question asked while rows and
    // heights are out of step does not read past the vector.
    if (row < 0 || row >= static_cast<int>(heights_.size())) return lineHeight_;
    return heights_[static_cast<size_t>(row)];
}

DrawOps ToDoPages::TDListBoxDrawItem(int row, const Rect& rect, RowState state) {
    int index = TDListBox->RowIndex(row);
    // No record stands behind such a row, so nothing is read and an empty set of operations is
    // returned.
    if (index < 0) return {};
    const ViewState& view = host_.View();
    ToDoRowFacts facts = ReadToDoRowFacts(list_, index, view.FindString);
    ToDoDrawContext context = ToDoDrawContextFrom(view, DisplayOptions(), Today());
    // Replaces the context's own width with that of the last build, so that the description is
    // drawn in the columns its height was measured for.
    context.columns.dueWidth = dueWidth_;
    return DrawToDoRow(facts, rect, state, context, widthOf_, lineHeight_);
}

void ToDoPages::TDCatComboChange() {
    Guarded(listPage_, [&] {
        ToDoCategory = TDCatCombo->currentIndex();
        BuildToDoList(ToDoCategory);
    });
}

void ToDoPages::StepCategory() {
    if (host_.CurrentPage() != Page::ToDo || !TDCatCombo->isEnabled()) return;
    TDCatCombo->setCurrentIndex(NextComboIndex(TDCatCombo->currentIndex(), TDCatCombo->count()));
    // Setting the index in code does not send `activated`, the signal this handler is connected
    // to, so it is called directly.
    TDCatComboChange();
}

bool ToDoPages::SelectedItemIsCurrent() {
    // The current row counts only when it is selected: a list that gains the focus makes a row
    // current that nobody chose.
    const int row = TDListBox->currentRow();
    const int index = TDListBox->RowIndex(row);
    if (index < 0 || !TDListBox->selectionModel()->isRowSelected(row, {})) return false;
    // Description, Note and HasNote take no index and go by this entry, so a caller has to get
    // true from here before asking for them.
    list_.SetEntryIndex(index);
    return true;
}

void ToDoPages::TDListBoxClick() {
    Guarded(listPage_, [&] { SelectedItemIsCurrent(); });
}

bool ToDoPages::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TDListBox->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The press has already selected the row when the release arrives. The release is handled
        // here first, and the base class then returns false, which lets it go on to the list box.
        QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        Guarded(listPage_, [&] { TDListBoxMouseUp(pos); });
    }
    return QObject::eventFilter(watched, event);
}

void ToDoPages::TDListBoxMouseUp(const QPoint& pos) {
    // The order of the tests counts: SelectedItemIsCurrent sets the entry that HasNote then asks
    // about. A release below the last row stops at the first test.
    if (!TDListBox->indexAt(pos).isValid() || !SelectedItemIsCurrent() || !list_.HasNote()) return;
    int a = 1;
    if (cbTDShowCategories->isChecked()) a += 35;
    if (cbTDShowDueDates->isChecked()) a += 35;
    const int w = TDListBox->viewport()->width();
    // Both bounds are exclusive, which leaves a band 8 pixels wide. In a viewport 200 wide with
    // only the categories shown, a is 36 and x from 156 to 163 opens the note.
    if (pos.x() > w - a - 9 && pos.x() < w - a) bTDNoteClick();
}

// Finds the button that the key stands for on the page shown and presses it. False means that the
// key was not used and is still the caller's to handle.
bool ToDoPages::KeyPressed(Page shown, QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape) return false;
    QPushButton* button = nullptr;
    switch (shown) {
        case Page::ToDo:
            // Escape finds no button on the list page, and Enter finds one only while the list has
            // the focus, so that it does not open details from another control.
            if (enter && TDListBox->hasFocus()) button = bTDDetails;
            break;
        case Page::TDShow:
            button = enter ? TDShowOK : TDShowCancel;
            break;
        case Page::TDDetail:
            button = enter ? detailsOkButton : detailsCancelButton;
            break;
        case Page::TDNote:
            button = bTDNoteDone;
            break;
        default:
            break;
    }
    if (!button) return false;
    // click() does nothing on a disabled button, but the key still counts as used.
    button->click();
    return true;
}

QWidget* ToDoPages::FirstFocus(Page shown) const {
    switch (shown) {
        case Page::TDShow:
            return cbTDSortCombo;
        case Page::TDDetail:
            return detailsOkButton;
        case Page::TDNote:
            return TDNote;
        default:
            return TDListBox;
    }
}

// ---------------------------------------------------------------------------------------------
// Display options

void ToDoPages::ReadSettings(const Settings& settings) {
    // Sets the field and the controls only. The category reaches the box when FillToDoCategories
    // runs, and the rows follow at the next build.
    ToDoCategory = settings.ToDoListCategory;
    ShowOptions(ToDoOptionsOf(settings));
}

void ToDoPages::WriteSettings(Settings& settings) const {
    // The display options are not stored here; they go to the file through SaveToDoDisplayOptions,
    // which "OK" on their page calls.
    settings.ToDoListCategory = ToDoCategory;
}

void ToDoPages::ShowOptions(const ToDoDisplayOptions& options) {
    cbTDShowCompleted->setChecked(options.ShowCompleted);
    cbTDShowOnlyDue->setChecked(options.ShowOnlyDue);
    cbTDShowDueDates->setChecked(options.ShowDueDates);
    cbTDShowPriorities->setChecked(options.ShowPriorities);
    cbTDShowCategories->setChecked(options.ShowCategories);
    // The box offers only its four entries; a damaged value selects the first.
    cbTDSortCombo->setCurrentIndex(ToDoSortEntry(options.SortBy));
}

void ToDoPages::LoadToDoDisplayOptions() {
    // The prefix is needed: inside the class, the plain name would find the member ReadSettings
    // and hide the free function.
    ShowOptions(ToDoOptionsOf(lodestar::ReadSettings(host_.SettingsPath(), kToDoOptions)));
}

void ToDoPages::SaveToDoDisplayOptions() {
    Settings options;
    StoreToDoOptions(DisplayOptions(), options);
    lodestar::WriteSettings(host_.SettingsPath(), kToDoOptions, options);
}

void ToDoPages::bTDShowClick() {
    Guarded(listPage_, [&] {
        // Reading the file again makes the page open with the saved options, not with what the
        // controls last held.
        LoadToDoDisplayOptions();
        host_.ShowPage(Page::TDShow);
    });
}

void ToDoPages::TDShowOKClick() {
    Guarded(listPage_, [&] {
        // Saving comes before the rebuild. If the rebuild then throws, the options are already
        // stored, but ShowPage is not reached.
        SaveToDoDisplayOptions();
        BuildToDoList(TDCatCombo->currentIndex());
        host_.ShowPage(Page::ToDo);
    });
}

void ToDoPages::TDShowCancelClick() {
    Guarded(listPage_, [&] {
        // The controls themselves are the options in force, as DisplayOptions reads them at each
        // build and draw. Without this reload, cancelled changes would show in the list.
        LoadToDoDisplayOptions();
        host_.ShowPage(Page::ToDo);
    });
}

// ---------------------------------------------------------------------------------------------
// Details and note

void ToDoPages::bTDDetailsClick() {
    Guarded(listPage_, [&] {
        // A rebuilt list has no selected row: there is no item to show.
        if (SelectedItemIsCurrent()) ShowDetails();
    });
}

void ToDoPages::OpenRecord(Page, int record) {
    Guarded(listPage_, [&] {
        const int all = TDCatCombo->count() - 1;
        if (TDListBox->RowOfIndex(record) < 0 && ToDoCategory != all) {
            {
                const QSignalBlocker block(TDCatCombo);
                TDCatCombo->setCurrentIndex(all);
            }
            ToDoCategory = all;
            BuildToDoList(ToDoCategory);
        }
        // Looked up afresh, since the rebuild above may have given the record another row.
        if (const int row = TDListBox->RowOfIndex(record); row >= 0) {
            TDListBox->setCurrentRow(row);
            TDListBox->scrollTo(TDListBox->model()->index(row, 0));
        }
        // An item the display options leave out of the list opens all the same.
        list_.SetEntryIndex(record);
        ShowDetails();
    });
}

// Reads the item at the record list's entry index, so the caller has to set that index first.
void ToDoPages::ShowDetails() {
    const ViewState& view = host_.View();
    ToDoDetails d = ReadToDoDetails(list_, view.NoDateThreshold, view.Formats);
    // priorityButton counts from 1: a 3 checks bPriority[2], and the exclusive group releases the
    // button checked before.
    if (d.priorityButton > 0) {
        bPriority[d.priorityButton - 1]->setChecked(true);
    } else {
        // No button stands for a priority outside 1 to 5.
        priorityGroup->setExclusive(false);
        // An exclusive group does not let its checked button be released without another taking
        // its place, so the rule is lifted for this loop and then restored.
        for (QPushButton* b : bPriority) b->setChecked(false);
        priorityGroup->setExclusive(true);
    }
    lTDCat->setText(RecordText(d.category));
    lTDDue->setText(Utf8Text(d.due));
    cbTDPrivate->setChecked(d.isPrivate);
    bTDNote->setEnabled(d.noteEnabled);
    host_.ShowPage(Page::TDDetail);
}

void ToDoPages::bTDNoteClick() {
    Guarded(listPage_, [&] {
        if (!SelectedItemIsCurrent()) return;
        // 1. and 2. The note, the caret at its start, with ten tab stops 21 points apart.
        TDNote->clear();
        TDNote->setPlainText(BoxText(list_.Note()));
        // setPlainText makes the paragraphs that receive the stops, so this has to follow it. The
        // stops lie at 21, 42 and so on up to 210 points.
        SetTabStops(TDNote, EvenTabStops(21, 10));
        TDNote->moveCursor(QTextCursor::Start);
        // 3. The description in the header, cut to the list's width with "...".
        QString header = OneLineText(list_.Description());
        // The cut works on the record's bytes, so the text is converted for it and converted back
        // for the label. The limit is the list box's width, measured in the header's own font.
        std::string shortened =
            NoteHeader(RecordBytes(header), TDListBox->width(), TextWidthIn(TDNoteTop->font()));
        TDNoteTop->setText(RecordText(shortened));
        host_.ShowPage(Page::TDNote);
    });
}

void ToDoPages::DetailsOkClicked() {
    // Does the same as "Cancel": a changed priority or "Private" box is not written to the record,
    // and ShowDetails sets the controls anew the next time.
    Guarded(listPage_, [&] { host_.ShowPage(Page::ToDo); });
}

void ToDoPages::DetailsCancelClicked() {
    Guarded(listPage_, [&] { host_.ShowPage(Page::ToDo); });
}

void ToDoPages::bTDNoteDoneClick() {
    // Returns to the list even when the note was opened from the details page.
    Guarded(listPage_, [&] { host_.ShowPage(Page::ToDo); });
}

}  // namespace lodestar
