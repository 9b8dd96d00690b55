/*
 * Lays out the day page and ties the workspace's shown date, rows_ and the rows of lbDayView
 * together. The navigation buttons set the date and call BuildDayView, which replaces the rows;
 * the delegate then draws and measures them by row number. A selection travels back in two ways:
 * ShareSelection puts the event into the workspace, and lbDayViewClick moves the date book's entry
 * index. Rows count records from 1, with 0 for none, while the date book and the workspace count
 * from 0, so each crossing adds or subtracts one.
 */
#include "viewer/ui/DayPage.h"

#include <QButtonGroup>
#include <QFrame>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "common/Clock.h"
#include "datafiles/DateBook.h"
#include "viewer/ui/DateBookButtons.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/PagePanels.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/Widgets.h"

namespace lodestar {

namespace {
constexpr int kTopPanelHeight = 25;
constexpr int kBottomPanelHeight = 19;
constexpr const char* kWeekdayCaptions[7] = {"S", "M", "T", "W", "T", "F", "S"};
}  // namespace

DayPage::DayPage(PageHost& host, QWidget* tsDayView, TPDateBook& dateBook)
    : host_(host), page_(tsDayView), dateBook_(dateBook) {
    const int width = page_->width();
    const int height = page_->height();
    topPanel = MakePanel(page_, "Panel7", QRect(0, 0, width, kTopPanelHeight));
    bbDayView = host_.AddTitleButton(topPanel, QString());
    bbDayView->setObjectName("bbDayView");
    bbDayView->setGeometry(3, 3, 92, 19);
    bbDayView->SetRoom(95);  // up to the week arrow at 99
    previousWeekButton =
        MakeArrowButton(topPanel, "SpeedButton12", Qt::LeftArrow, QRect(99, 3, 15, 18));
    connect(previousWeekButton, &QToolButton::clicked, this, &DayPage::PreviousWeekClicked);
    auto* week = new QButtonGroup(this);
    for (int k = 1; k <= 7; ++k) {
        auto* b = new QToolButton(topPanel);
        b->setObjectName(QString("sbDOW%1").arg(k));
        b->setText(kWeekdayCaptions[k - 1]);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // The first button is a pixel wider and overlaps the second, which starts at 128. The
        // seventh starts at 198 and ends at 212, where the right arrow begins.
        b->setGeometry(k == 1 ? 114 : 114 + 14 * (k - 1), 3, k == 1 ? 15 : 14, 18);
        b->setStyleSheet("QToolButton { padding: 0px; }");
        // The id k, 1 for Sunday to 7 for Saturday, is what idClicked hands to sbDOW1Click.
        week->addButton(b, k);
        sbDOW[static_cast<size_t>(k - 1)] = b;
    }
    connect(week, &QButtonGroup::idClicked, this, &DayPage::sbDOW1Click);
    nextWeekButton =
        MakeArrowButton(topPanel, "SpeedButton11", Qt::RightArrow, QRect(212, 3, 15, 18));
    connect(nextWeekButton, &QToolButton::clicked, this, &DayPage::NextWeekClicked);

    const QRect middle(0, kTopPanelHeight, width, height - kTopPanelHeight - kBottomPanelHeight);
    lbDayView = new RowList(page_);
    lbDayView->setObjectName("lbDayView");
    lbDayView->setGeometry(middle);
    lbDayView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are as high as their wrapped descriptions. A day of a thousand events is measured
    // in batches, the first rows before the list is painted, the rest as the loop idles.
    lbDayView->setUniformItemSizes(false);
    lbDayView->setLayoutMode(QListView::Batched);
    lbDayView->setBatchSize(40);
    // Both functions look the row up in rows_ when called, so the delegate needs no word of a
    // rebuild.
    delegate_ = new OwnerDrawDelegate(
        [this](const QModelIndex& index, const Rect& rect, RowState state) {
            return lbDayViewDrawItem(index.row(), rect, state);
        },
        [this](const QModelIndex& index) { return lbDayViewMeasureItem(index.row()); }, lbDayView);
    lbDayView->setItemDelegate(delegate_);
    timeColumn_ = DayTimeColumn(TextWidthIn(lbDayView->font()));
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss the releases.
    lbDayView->viewport()->installEventFilter(this);
    connect(lbDayView, &RowList::currentRowChanged, this, [this](int) { lbDayViewClick(); });
    // A click on the row that is already current changes no current row; this connection still
    // sets the entry index.
    connect(lbDayView, &RowList::rowClicked, this, [this](int) { lbDayViewClick(); });
    // Bound to the present selection model: giving the list another model would replace it and
    // silently end this connection.
    connect(lbDayView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShareSelection(); });
    connect(lbDayView, &QListView::doubleClicked, this,
            [this] { host_.OpenPage(Page::DBDetails); });

    bottomPanel = MakePanel(page_, "Panel6",
                            QRect(0, height - kBottomPanelHeight, width, kBottomPanelHeight));
    auto* views = new QButtonGroup(this);
    bDayView2 = MakeViewButton(bottomPanel, "bDayView2", "dayview.xpm", QRect(4, 2, 14, 15), views);
    bWeekView2 =
        MakeViewButton(bottomPanel, "bWeekView2", "weekview.xpm", QRect(18, 2, 14, 15), views);
    bMonthView2 =
        MakeViewButton(bottomPanel, "bMonthView2", "monthview.xpm", QRect(32, 2, 14, 15), views);
    bWeekView2->setEnabled(false);
    bDayView2->setChecked(true);
    bDBDetails = new QPushButton("Details", bottomPanel);
    bDBDetails->setObjectName("bDBDetails");
    bDBDetails->setGeometry(56, 2, 49, 17);
    todayButton = new QPushButton("Today", bottomPanel);
    todayButton->setObjectName("Button6");
    todayButton->setGeometry(128, 2, 49, 17);
    for (QPushButton* b : {bDBDetails, todayButton}) {
        b->setFont(SmallSansFont(11));
        b->setStyleSheet("QPushButton { padding: 0px; }");
    }
    connect(bDayView2, &QToolButton::clicked, this, &DayPage::bDayViewClick);
    // The click has moved the group's check mark to the month button. It is put back so that this
    // page shows its own button when it returns.
    connect(bMonthView2, &QToolButton::clicked, this, [this] {
        host_.OpenPage(Page::MonthView);
        bDayView2->setChecked(true);
    });
    connect(bDBDetails, &QPushButton::clicked, this, [this] { host_.OpenPage(Page::DBDetails); });
    connect(todayButton, &QPushButton::clicked, this, &DayPage::TodayClicked);
}

// ---------------------------------------------------------------------------------------------
// The rows

void DayPage::BuildDayView(bool show) {
    // The date is read from the workspace, so callers set it there before they build.
    const DateTime date = host_.Work().ShownDate();
    lbDayView->setUpdatesEnabled(false);
    rows_ = lodestar::BuildDayView(dateBook_, date, DayViewRulesOf(host_.View()));
    // Kept with the rows because the workspace's date can move on before the next build;
    // ShareSelection must name the day the rows stand for.
    rowsDate_ = date;
    std::vector<ListRow> rows;
    rows.reserve(rows_.size());
    // The key text carries the record number that SelectedRecord decodes later. The second field
    // is the index, so a record of 0 becomes -1.
    for (const DayRow& r : rows_) rows.push_back(ListRow{r.key, r.record - 1});
    lbDayView->SetRows(std::move(rows));
    // A rebuilt day starts at its top, where its untimed events stand, as a first one does;
    // the list would otherwise keep the scroll position of the day before.
    lbDayView->scrollToTop();
    // The group unchecks the button of the former day. setChecked raises no clicked signal, so
    // this does not come back through sbDOW1Click and build again.
    sbDOW[static_cast<size_t>(DayOfWeek(date) - 1)]->setChecked(true);
    bbDayView->setText(RecordText(DayViewCaption(date)));
    bDayView2->setChecked(true);
    if (show) host_.ShowPage(Page::DayView);
    lbDayView->setUpdatesEnabled(true);
    // Called outright because a selection model that is reset emits no selectionChanged; the
    // workspace could otherwise keep an event of the former day.
    ShareSelection();
}

void DayPage::ShareSelection() {
    const int r = SelectedRecord();
    // Record 3 on the page becomes index 2 with the date of the rows; 0 clears the workspace's
    // event.
    host_.Work().SetSelectedEvent(r >= 1 ? std::optional(EventOccurrence{r - 1, rowsDate_})
                                         : std::nullopt);
}

int DayPage::SelectedRecord() const {
    // The selected row: a row the list made current on gaining the focus is not selected.
    const QModelIndexList selected = lbDayView->selectionModel()->selectedIndexes();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    return RecordOfDayRowKey(RecordBytes(lbDayView->itemText(row)));
}

DrawOps DayPage::lbDayViewDrawItem(int row, const Rect& rect, RowState state) {
    // rows_ is replaced before the list receives its new rows, so the list may still ask for a row
    // past the new end. It then gets nothing to draw.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    // Time format, filter and search text are read at each drawing, which is why Repaint() is
    // enough to show their effect on the rows already built.
    const ViewState& v = host_.View();
    return DrawDayRow(dateBook_, rows_[static_cast<size_t>(row)], rect, state, v.MilitaryTime,
                      v.FilterType, v.FindString, TextWidthIn(lbDayView->font()), timeColumn_);
}

int DayPage::lbDayViewMeasureItem(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    // Uses the same timeColumn_ as the drawing. If the two differed, descriptions would wrap at
    // another width than the one their row height was measured for.
    DayRowMeasure m = MeasureDayRow(dateBook_, rows_[static_cast<size_t>(row)], timeColumn_);
    return WrappedTextHeight(lbDayView->font(), m.text, m.width);
}

void DayPage::Repaint() {
    lbDayView->viewport()->update();
}

void DayPage::FontChanged(const QFont& listFont) {
    lbDayView->setFont(listFont);
    // The width of the times depends on the font, so the column is worked out again as in the
    // constructor.
    timeColumn_ = DayTimeColumn(TextWidthIn(listFont));
}

// ---------------------------------------------------------------------------------------------
// Handlers

void DayPage::bDayViewClick() {
    Guarded(page_, [&] { BuildDayView(); });
}

void DayPage::Open(Page) {
    bDayViewClick();
}

void DayPage::OpenRecord(Page, int record) {
    Guarded(page_, [&] {
        BuildDayView();
        // If the event has no row on the shown date, the loop ends without a match and the day
        // page still opens. With several matching rows the first is taken.
        for (size_t row = 0; row < rows_.size(); ++row) {
            if (rows_[row].record != record + 1) continue;
            lbDayView->setCurrentRow(static_cast<int>(row));
            lbDayView->scrollTo(lbDayView->model()->index(static_cast<int>(row), 0));
            // Set directly, so the entry index is right even if setCurrentRow finds the row
            // current already and signals nothing.
            dateBook_.SetEntryIndex(record);
            break;
        }
        ShareSelection();
        lbDayView->setFocus();
    });
}

void DayPage::ShowDate(DateTime date) {
    // Must come first, since BuildDayView takes its date from the workspace. The callers wrap this
    // method in Guarded; it has no guard of its own.
    host_.Work().SetShownDate(date);
    BuildDayView();
    todayButton->setFocus();
}

void DayPage::PreviousWeekClicked() {
    // Seven days keep the weekday, so the same day button stays down.
    Guarded(page_, [&] { ShowDate(host_.Work().ShownDate() - 7); });
}

void DayPage::NextWeekClicked() {
    Guarded(page_, [&] { ShowDate(host_.Work().ShownDate() + 7); });
}

void DayPage::sbDOW1Click(int k) {
    Guarded(page_, [&] { ShowDate(WeekdayOfWeek(host_.Work().ShownDate(), k)); });
}

void DayPage::TodayClicked() {
    Guarded(page_, [&] { ShowDate(Today()); });
}

void DayPage::lbDayViewClick() {
    Guarded(page_, [&] {
        // A row without a record leaves the date book's entry index where it was.
        if (int r = SelectedRecord(); r >= 1) dateBook_.SetEntryIndex(r - 1);
    });
}

void DayPage::lbDayViewMouseUp(const QPoint& position) {
    Guarded(page_, [&] {
        const int r = SelectedRecord();
        // The selection outlives a click below the last row, so the point itself has to lie on a
        // row before a note may open.
        if (r < 1 || !lbDayView->indexAt(position).isValid()) return;
        // The release comes before the list reports its click: the note to open is the
        // selected event's.
        dateBook_.SetEntryIndex(r - 1);
        // HasNote() takes no record and answers for the current entry, so it can only be asked
        // after SetEntryIndex.
        if (!dateBook_.HasNote()) return;
        if (!InNoteStrip(position.x(), lbDayView->viewport()->width())) return;
        host_.OpenPage(Page::DBNote);
    });
}

bool DayPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbDayView->viewport() && event->type() == QEvent::MouseButtonRelease)
        lbDayViewMouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The base class returns false, so the list still receives the release and can report its
    // click.
    return QObject::eventFilter(watched, event);
}

}  // namespace lodestar
