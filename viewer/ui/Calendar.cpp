/*
 * Keeps one date and paints its month as a 7 by 7 grid. Clicks and keys that move the date end in
 * SetCalendarDate, which stores the day, marks what has to be repainted and emits changed().
 * paintEvent then works out each cell afresh from date_ and startOfWeek_, so no cell has a state
 * of its own that could go stale. CellRect places the cells for painting and partial updates, and
 * CellAt is its inverse for the mouse, so the two have to change together.
 */
#include "viewer/ui/Calendar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "common/Clock.h"
#include "common/FormatSettings.h"
#include "viewer/model/MonthView.h"
#include "viewer/ui/QtText.h"

namespace lodestar {

namespace {
// The grid calendar's lines: the button face colour of the desktop the control comes from.
const QColor kGridLineColour(192, 192, 192);
}  // namespace

TCalendar::TCalendar(QWidget* parent) : QWidget(parent), date_(std::trunc(Today())) {
    // This promises Qt that paintEvent covers every exposed pixel itself; Qt no longer clears the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

int TCalendar::Year() const {
    return DecodeDate(date_).year;
}
int TCalendar::Month() const {
    return DecodeDate(date_).month;
}
int TCalendar::Day() const {
    return DecodeDate(date_).day;
}

void TCalendar::SetCalendarDate(DateTime date) {
    date = std::trunc(date);
    const DateTime old = date_;
    date_ = date;
    DateParts was = DecodeDate(old), now = DecodeDate(date);
    // Within one month each day keeps its cell, so a move from the 14th to the 15th repaints two
    // cells. Another month or year can shift every number and needs the whole grid.
    if (was.year == now.year && was.month == now.month) {
        UpdateDay(was.day);
        UpdateDay(now.day);
    } else {
        update();
    }
    // Emitted even when the date is the one already shown, so a directly connected slot that sets
    // the date again needs a check of its own to end the recursion.
    emit changed();
}

void TCalendar::SetStartOfWeek(int day) {
    if (day == startOfWeek_) return;
    startOfWeek_ = day;
    update();
}

void TCalendar::PrevMonth() {
    SetCalendarDate(StepMonth(date_, -1));
}
void TCalendar::NextMonth() {
    SetCalendarDate(StepMonth(date_, 1));
}

int TCalendar::ColWidth() const {
    // Six lines stand between seven columns: a width of 220 gives (220 - 6) / 7 = 30. The 4 pixels
    // left over stay empty at the right edge.
    return (width() - 6 * kGridLineWidth) / 7;
}
int TCalendar::RowHeight() const {
    return (height() - 6 * kGridLineWidth) / 7;
}

QRect TCalendar::CellRect(int column, int row) const {
    return QRect(column * (ColWidth() + kGridLineWidth), row * (RowHeight() + kGridLineWidth),
                 ColWidth(), RowHeight());
}

bool TCalendar::CellAt(const QPoint& point, int* column, int* row) const {
    // Integer division rounds towards zero, so without this test an x of -5 would count as column
    // 0.
    if (point.x() < 0 || point.y() < 0) return false;
    // A cell answers for the line after it too: with columns of 30 pixels, x = 30 is still column
    // 0 and x = 31 is column 1. From x = 217 on the result is 7, the unused strip, which is
    // refused below.
    int c = point.x() / (ColWidth() + kGridLineWidth);
    int r = point.y() / (RowHeight() + kGridLineWidth);
    if (c > 6 || r > 6) return false;
    *column = c;
    *row = r;
    return true;
}

int TCalendar::CellDay(int column, int row) const {
    return CalendarCellDay(Year(), Month(), startOfWeek_, column, row);
}

QString TCalendar::CellText(int column, int row) const {
    if (row == 0)
        return Utf8Text(
            CurrentFormatSettings()
                .ShortDayNames[static_cast<size_t>(HeaderWeekday(column, startOfWeek_))]);
    int day = CellDay(column, row);
    return day == 0 ? QString() : QString::number(day);
}

void TCalendar::UpdateDay(int day) {
    // Year and month come from date_, so the day must belong to the month now shown;
    // SetCalendarDate passes the former day only when the month has not changed.
    GridCell cell = CalendarCellOf(Year(), Month(), startOfWeek_, day);
    update(CellRect(cell.column, cell.row));
}

void TCalendar::DrawCell(QPainter& painter, int column, int row, const QRect& rect, bool) {
    painter.drawText(rect, Qt::AlignCenter, CellText(column, row));
}

void TCalendar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(event->rect(), pal.color(QPalette::Base));
    // The grid lines between the cells.
    const int gridWidth = 7 * ColWidth() + 6 * kGridLineWidth;
    const int gridHeight = 7 * RowHeight() + 6 * kGridLineWidth;
    for (int k = 0; k < 6; ++k) {
        // QRect::right() is the last pixel inside the cell: 29 for a first column of 30, which
        // puts the line at x = 30.
        painter.fillRect(QRect(CellRect(k, 0).right() + 1, 0, kGridLineWidth, gridHeight),
                         kGridLineColour);
        painter.fillRect(QRect(0, CellRect(0, k).bottom() + 1, gridWidth, kGridLineWidth),
                         kGridLineColour);
    }
    const int selectedDay = Day();
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            QRect cell = CellRect(c, r);
            // Tests the region, not its bounding rectangle: when two distant days change places,
            // the cells between them are not drawn.
            if (!event->region().intersects(cell)) continue;
            const bool selected = r > 0 && CellDay(c, r) == selectedDay;
            // Whatever a derived DrawCell does to the painter is undone by restore(), so it cannot
            // leak into the focus frame or the next cell.
            painter.save();
            painter.setClipRect(cell);
            painter.setFont(font());
            painter.fillRect(cell,
                             selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
            painter.setPen(selected ? pal.color(QPalette::HighlightedText)
                                    : pal.color(QPalette::Text));
            DrawCell(painter, c, r, cell, selected);
            painter.restore();
            // The focus: a dotted frame inside the selected cell, in its text colour, which
            // reads on the highlight whatever the style draws for a focus frame.
            if (selected && hasFocus()) {
                painter.setPen(QPen(pal.color(QPalette::HighlightedText), 1, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                // A one-pixel pen draws one pixel beyond the rectangle's width, hence -2: in a
                // cell from 0 to 29 the frame runs from 1 to 28.
                painter.drawRect(cell.adjusted(1, 1, -2, -2));
            }
        }
}

void TCalendar::mousePressEvent(QMouseEvent* event) {
    int c = 0, r = 0;
    // A click on the day already selected sets nothing, so it emits no changed().
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), &c, &r)) {
        // Empty cells and the header row cannot be selected.
        if (int day = CellDay(c, r); day != 0 && day != Day())
            SetCalendarDate(EncodeDate(Year(), Month(), day));
    }
    QWidget::mousePressEvent(event);
}

void TCalendar::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    emit mouseUp(event->button(), event->position().toPoint());
}

void TCalendar::keyPressEvent(QKeyEvent* event) {
    // Dates are day numbers, so plain addition crosses month ends: Right on 31 January gives 1
    // February.
    switch (event->key()) {
        case Qt::Key_Left:
            SetCalendarDate(date_ - 1);
            break;
        case Qt::Key_Right:
            SetCalendarDate(date_ + 1);
            break;
        case Qt::Key_Up:
            SetCalendarDate(date_ - 7);
            break;
        case Qt::Key_Down:
            SetCalendarDate(date_ + 7);
            break;
        case Qt::Key_PageUp:
            PrevMonth();
            break;
        case Qt::Key_PageDown:
            NextMonth();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit activated();
            break;
        default:
            QWidget::keyPressEvent(event);
            // Returns before accept() below, which would undo the base class's ignoring of the key
            // and keep it from the parent widget.
            return;
    }
    event->accept();
}

void TCalendar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The frame appears in the selected cell only, so that is the cell to paint again.
    UpdateDay(Day());
}

void TCalendar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    UpdateDay(Day());
}

}  // namespace lodestar
