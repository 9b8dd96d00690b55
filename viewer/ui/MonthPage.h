#pragma once
// The month page (tsMonthView): the month calendar PMVCalendar with its marks, the month and
// year in the title button, the arrows to the previous and next month, "Today" and the day,
// week and month buttons. The calendar holds the shown date of the date book, which the day
// view shows as well; a release of the mouse on the calendar opens the day view.

#include <QObject>

#include "common/DateTime.h"
#include "viewer/ui/ViewerPage.h"

class QButtonGroup;
class QFrame;
class QPushButton;
class QToolButton;

namespace lodestar {

class TPDateBook;
class TPMVCalendar;

class MonthPage : public QObject, public ViewerPage {
    Q_OBJECT
  public:
    MonthPage(PageHost& host, QWidget* tsMonthView, TPDateBook& dateBook);
    ~MonthPage() override;

    /// The calendar takes the filter, record rules and week start of the view state.
    void ReadSettings(const Settings& settings) override;
    /// After a load: the caption, and the marks painted afresh.
    void Reload() override;
    void FillCategories() override {}
    void BuildList() override {}
    /// Paints the calendar again; every cell asks the date book afresh.
    void Repaint() override;
    /// The page menu's filter mode or the preferences changed: the calendar takes the view
    /// state's filter, record rules and week start, and is painted again.
    void FilterChanged() override;
    /// The date book page button with the month page in front: the day view of the shown date.
    void StepCategory() override;
    /// The date book page button brought the month page to the front.
    void Shown() override;
    /// The calendar: the arrows, Page Up, Page Down and Enter.
    QWidget* FirstFocus(Page shown) const override;
    /// The day view's month button: the month page in front.
    void Open(Page page) override;

    /// Copies the view state's filter, find text, private, deleted, timed, untimed and week
    /// start settings into the calendar.
    void SyncCalendar();

    /// The shown date, which the day view shows too (the workspace's; the calendar follows it).
    DateTime ShownDate() const;
    /// Sets the shown date: the calendar is repainted and the caption follows.
    void SetShownDate(DateTime date);

    // Controls, named as on the form.
    QFrame* DBTopPanel = nullptr;
    TitleButton* bDBLabel = nullptr;
    QToolButton* bMVLeft = nullptr;
    QToolButton* bMVRight = nullptr;
    QFrame* DBMVPanel = nullptr;
    TPMVCalendar* PMVCalendar = nullptr;
    QFrame* DBBottomPanel = nullptr;
    QToolButton* bDayView = nullptr;
    QToolButton* bWeekView = nullptr;
    QToolButton* bMonthView = nullptr;
    QPushButton* bDBGoTo = nullptr;

  public slots:
    void PMVCalendarChange();
    void bMVLeftClick();
    void bMVRightClick();
    void bDBGoToClick();
    void PMVCalendarMouseUp();
    /// Shared by bMonthView and the day page's bMonthView2.
    void bMonthViewClick();

  private:
    PageHost& host_;
    QWidget* page_;
    TPDateBook& dateBook_;
    int listener_ = -1;  // the workspace's shown date, followed by the calendar
};

}  // namespace lodestar
