#include "viewer/ui/OrganizerControls.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "common/Clock.h"
#include "datafiles/DateBook.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/OwnerDraw.h"

namespace lodestar {

TPMVCalendar::TPMVCalendar(QWidget* parent) : TCalendar(parent) {}

void TPMVCalendar::ReportAfterPaint(const std::exception& error) {
    // Once for each message: the cells painted again behind the box would raise it anew.
    const QString message = QString::fromUtf8(error.what());
    if (message == reported_) return;
    reported_ = message;
    QMetaObject::invokeMethod(
        this, [this, message] { ShowMessage(this, MessageKind::Error, kErrorTitle, message); },
        Qt::QueuedConnection);
}

void TPMVCalendar::paintEvent(QPaintEvent* event) {
    if (dateBook_) {
        // The days of the cells this paint draws, tested against every repeating event at once.
        marker_ = std::make_unique<MonthMarker>(*dateBook_, rules_);
        std::vector<int> days;
        for (int r = 1; r < 7; ++r)
            for (int c = 0; c < 7; ++c)
                if (int day = CellDay(c, r); day && event->region().intersects(CellRect(c, r)))
                    days.push_back(DayNumber(EncodeDate(Year(), Month(), day)));
        marker_->Prepare(days);
    }
    TCalendar::paintEvent(event);
    marker_.reset();
}

void TPMVCalendar::DrawCell(QPainter& painter, int column, int row, const QRect& rect,
                            bool selected) {
    QFont f = font();
    const QString text = CellText(column, row);
    if (row == 0) {
        // The first letter of the short day name, bold, centred (divisions toward zero).
        const QString letter = text.left(1);
        f.setBold(true);
        painter.setFont(f);
        QFontMetrics fm(f);
        int x = rect.left() + (rect.width() - fm.horizontalAdvance(letter)) / 2;
        int y = rect.top() + (rect.height() - fm.height()) / 2;
        painter.drawText(QPoint(x, y + fm.ascent()), letter);
        return;
    }
    const int day = CellDay(column, row);
    if (day == 0) return;
    const DateTime date = EncodeDate(Year(), Month(), day);
    f.setBold(date == std::trunc(Today()));
    painter.setFont(f);
    painter.drawText(QPoint(rect.left() + 2, rect.top() + QFontMetrics(f).ascent()), text);
    if (!dateBook_) return;
    // Every paint asks the date book afresh.
    // A record whose values do not convert draws no marks; its error is shown once the paint
    // is over, never from inside it.
    DayMarks marks;
    try {
        marks = marker_ ? marker_->MarksOfDay(DayNumber(date))
                        : MarksOfDay(*dateBook_, DayNumber(date), rules_);
    } catch (const std::exception& e) {
        ReportAfterPaint(e);
        return;
    }
    const Rect cell{rect.left(), rect.top(), rect.left() + rect.width(),
                    rect.top() + rect.height()};
    // The mark colours are made legible on the base; on the selected day's highlight they
    // stay as they are, as the rows' red does.
    const QColor ground = palette().color(QPalette::Base);
    for (const MarkPixels& p : MarkPixelsIn(marks, cell))
        painter.fillRect(
            QRect(p.rect.left, p.rect.top, p.rect.Width(), p.rect.Height()),
            selected ? RoleColour(palette(), p.colour) : RoleColourOn(palette(), p.colour, ground));
}

}  // namespace lodestar
