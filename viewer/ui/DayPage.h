#pragma once
// The day page (tsDayView): the events of the shown date in time order between the hours of
// the working day, with the week's day buttons, the arrows to the previous and next week,
// "Today", "Details" and the day, week and month buttons. The rows come from viewer/model
// (BuildDayView, DrawDayRow); this class owns the controls and the handlers.

#include <QObject>
#include <array>
#include <vector>

#include "viewer/model/DayView.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/ViewerPage.h"

class QFrame;
class QPushButton;
class QToolButton;

namespace lodestar {

class OwnerDrawDelegate;
class TPDateBook;

class DayPage : public QObject, public ViewerPage {
    Q_OBJECT
  public:
    DayPage(PageHost& host, QWidget* tsDayView, TPDateBook& dateBook);

    /// After a load: the rows of the shown date. The page on show stays, also when a later
    /// step of the load fails.
    void Reload() override { BuildDayView(false); }
    void FillCategories() override {}
    void BuildList() override { BuildDayView(); }
    void Repaint() override;
    /// Neither the page menu nor the preferences rebuild the day view: its rows follow the new
    /// settings at the next build, its colours at once.
    void FilterChanged() override { Repaint(); }
    void FontChanged(const QFont& listFont) override;
    /// The month page's day button, its calendar or its page button: the day view of the shown
    /// date.
    void Open(Page page) override;
    /// The day view of the shown date with an event's row selected, as a click on it would.
    void OpenRecord(Page page, int record) override;

    /// Rebuilds lbDayView for the shown date and brings the page forward (unless `show` is
    /// false).
    void BuildDayView(bool show = true);
    /// The record number (index + 1) of the selected row; 0 for none or a blank row.
    int SelectedRecord() const;
    const std::vector<DayRow>& Rows() const { return rows_; }
    /// The date the rows were built for.
    DateTime RowsDate() const { return rowsDate_; }

    /// The operations that draw row `row` and its measured height (for the delegate and the
    /// tests).
    DrawOps lbDayViewDrawItem(int row, const Rect& rect, RowState state);
    int lbDayViewMeasureItem(int row);

    // Controls; their object names are the form's.
    QFrame* topPanel = nullptr;
    TitleButton* bbDayView = nullptr;
    QToolButton* previousWeekButton = nullptr;
    std::array<QToolButton*, 7> sbDOW{};  ///< sbDOW1 (Sunday) to sbDOW7 (Saturday)
    QToolButton* nextWeekButton = nullptr;
    RowList* lbDayView = nullptr;
    QFrame* bottomPanel = nullptr;
    QToolButton* bDayView2 = nullptr;
    QToolButton* bWeekView2 = nullptr;
    QToolButton* bMonthView2 = nullptr;
    QPushButton* bDBDetails = nullptr;
    QPushButton* todayButton = nullptr;

  public slots:
    /// The day button: builds and shows the day view.
    void bDayViewClick();
    void PreviousWeekClicked();
    void NextWeekClicked();
    /// Shared by sbDOW1 to sbDOW7: `k` is the digit at the end of the button's name.
    void sbDOW1Click(int k);
    void TodayClicked();
    void lbDayViewClick();
    void lbDayViewMouseUp(const QPoint& position);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// Shows another date: the day view of it, the focus on "Today".
    void ShowDate(DateTime date);
    /// The selected row's event, on the day of the rows, into the workspace for the details.
    void ShareSelection();

    PageHost& host_;
    QWidget* page_;
    TPDateBook& dateBook_;
    std::vector<DayRow> rows_;
    DateTime rowsDate_ = 0;
    OwnerDrawDelegate* delegate_ = nullptr;
    // The right edge of the time column in the list's font.
    int timeColumn_ = kDayTimeColumn;
};

}  // namespace lodestar
