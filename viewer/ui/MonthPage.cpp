/*
 * Puts a month calendar on a page with a caption, month arrows, view buttons and a Today button.
 * The shown date is kept in the workspace behind host_.Work(). A change on the calendar runs
 * PMVCalendarChange, which stores the date there and renews the caption; a date stored by another
 * page comes back through the listener made in the constructor. View options take a separate path,
 * from the host's view state through SyncCalendar.
 */
#include "viewer/ui/MonthPage.h"

#include <QButtonGroup>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>

#include "common/Clock.h"
#include "datafiles/DateBook.h"
#include "viewer/model/MonthView.h"
#include "viewer/ui/DateBookButtons.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/OrganizerControls.h"
#include "viewer/ui/PagePanels.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/Widgets.h"

namespace lodestar {

namespace {
constexpr int kTopPanelHeight = 25;
constexpr int kBottomPanelHeight = 19;
}  // namespace

MonthPage::MonthPage(PageHost& host, QWidget* tsMonthView, TPDateBook& dateBook)
    : host_(host), page_(tsMonthView), dateBook_(dateBook) {
    const int width = page_->width();
    const int height = page_->height();
    DBTopPanel = MakePanel(page_, "DBTopPanel", QRect(0, 0, width, kTopPanelHeight));
    bDBLabel = host_.AddTitleButton(DBTopPanel, QString());
    bDBLabel->setObjectName("bDBLabel");
    bDBLabel->setGeometry(3, 3, 110, 19);
    bDBLabel->SetRoom(190);  // up to the month arrows at 197
    bMVLeft = MakeArrowButton(DBTopPanel, "bMVLeft", Qt::LeftArrow, QRect(197, 2, 15, 21),
                              "Previous Month");
    bMVRight = MakeArrowButton(DBTopPanel, "bMVRight", Qt::RightArrow, QRect(212, 2, 15, 21),
                               "Next Month");
    connect(bMVLeft, &QToolButton::clicked, this, &MonthPage::bMVLeftClick);
    connect(bMVRight, &QToolButton::clicked, this, &MonthPage::bMVRightClick);

    // The middle gets what the two bars leave: a page 300 high gives 256, from y 25 to 281, where
    // the bottom bar starts.
    const QRect middle(0, kTopPanelHeight, width, height - kTopPanelHeight - kBottomPanelHeight);
    DBMVPanel = MakePanel(page_, "DBMVPanel", middle);
    PMVCalendar = new TPMVCalendar(DBMVPanel);
    PMVCalendar->setObjectName("PMVCalendar");
    PMVCalendar->setGeometry(0, 0, middle.width(), middle.height());
    PMVCalendar->SetPDateBook(&dateBook_);
    // The date the date book's pages show: today, or the date another page has shown since,
    // which a page made with the window would have followed.
    PMVCalendar->SetCalendarDate(host_.Work().ShownDate());
    connect(PMVCalendar, &TCalendar::changed, this, &MonthPage::PMVCalendarChange);
    connect(PMVCalendar, &TCalendar::mouseUp, this, &MonthPage::PMVCalendarMouseUp);
    connect(PMVCalendar, &TCalendar::activated, this, &MonthPage::PMVCalendarMouseUp);
    PMVCalendar->setAccessibleName("Month Calendar");

    DBBottomPanel = MakePanel(page_, "DBBottomPanel",
                              QRect(0, height - kBottomPanelHeight, width, kBottomPanelHeight));
    const ViewButtons views = MakeViewButtons(DBBottomPanel, this, "", 17);
    bDayView = views.day;
    bWeekView = views.week;
    bMonthView = views.month;
    bMonthView->setChecked(true);
    bDBGoTo = new QPushButton("Today", DBBottomPanel);
    bDBGoTo->setObjectName("bDBGoTo");
    bDBGoTo->setGeometry(56, 2, 49, 17);
    bDBGoTo->setFont(SmallSansFont(11));
    bDBGoTo->setStyleSheet("QPushButton { padding: 0px; }");
    connect(bDayView, &QToolButton::clicked, this, [this] {
        host_.OpenPage(Page::DayView);
        bMonthView->setChecked(true);
    });
    connect(bMonthView, &QToolButton::clicked, this, &MonthPage::bMonthViewClick);
    connect(bDBGoTo, &QPushButton::clicked, this, &MonthPage::bDBGoToClick);
    // The date another page shows comes onto the calendar.
    listener_ = host_.Work().Listen([this](WorkspaceChange change) {
        const DateTime shown = host_.Work().ShownDate();
        if (change == WorkspaceChange::ShownDate && PMVCalendar->CalendarDate() != shown)
            PMVCalendar->SetCalendarDate(shown);
    });
    // The calendar got its date before its signals were connected, so the first caption has to be
    // made by hand.
    PMVCalendarChange();
}

// The listener captures this page, so it must be taken off before the page goes.
MonthPage::~MonthPage() {
    host_.Work().StopListening(listener_);
}

// The values come from host_.View(), not from the argument, so the view state must be current
// before this call.
void MonthPage::ReadSettings(const Settings&) {
    SyncCalendar();
}

// A further view option that the calendar should follow has to be handed over here as well.
void MonthPage::SyncCalendar() {
    const ViewState& v = host_.View();
    PMVCalendar->SetShowDeleted(v.ShowDeleted);
    PMVCalendar->SetShowPrivate(v.ShowPrivate);
    PMVCalendar->SetFilterType(v.FilterType);
    PMVCalendar->SetFindString(v.FindString);
    PMVCalendar->SetShowTimed(v.ShowTimed);
    PMVCalendar->SetShowUntimed(v.ShowUntimed);
    PMVCalendar->SetStartOfWeek(v.WeekStartDay);
}

// The calendar was given the date book's address once, in the constructor, so new records need
// only a repaint.
void MonthPage::Reload() {
    PMVCalendarChange();
    Repaint();
}

void MonthPage::Repaint() {
    PMVCalendar->update();
}

void MonthPage::FilterChanged() {
    SyncCalendar();
    Repaint();
}

void MonthPage::StepCategory() {
    bMonthView->setChecked(true);
    host_.OpenPage(Page::DayView);
}

void MonthPage::Shown() {
    bMonthView->setChecked(true);
}

QWidget* MonthPage::FirstFocus(Page) const {
    return PMVCalendar;
}

void MonthPage::Open(Page) {
    bMonthViewClick();
}

DateTime MonthPage::ShownDate() const {
    return host_.Work().ShownDate();
}

// Sets only the calendar; the workspace and the caption follow when its changed signal runs
// PMVCalendarChange.
void MonthPage::SetShownDate(DateTime date) {
    PMVCalendar->SetCalendarDate(date);
}

void MonthPage::PMVCalendarChange() {
    Guarded(page_, [&] {
        // Stored first, because the caption below reads the date back from the workspace and would
        // otherwise name the previous one.
        host_.Work().SetShownDate(PMVCalendar->CalendarDate());
        bDBLabel->setText(Utf8Text(MonthCaption(ShownDate())));
    });
}

void MonthPage::bMVLeftClick() {
    Guarded(page_, [&] { PMVCalendar->PrevMonth(); });
}

void MonthPage::bMVRightClick() {
    Guarded(page_, [&] { PMVCalendar->NextMonth(); });
}

void MonthPage::bDBGoToClick() {
    Guarded(page_, [&] { SetShownDate(Today()); });
}

// No date is passed along: the day view is opened after PMVCalendarChange has put the calendar's
// date in the workspace.
void MonthPage::PMVCalendarMouseUp() {
    Guarded(page_, [&] {
        host_.OpenPage(Page::DayView);
        bMonthView->setChecked(true);
    });
}

void MonthPage::bMonthViewClick() {
    Guarded(page_, [&] {
        bMonthView->setChecked(true);
        host_.ShowPage(Page::MonthView);
    });
}

}  // namespace lodestar
