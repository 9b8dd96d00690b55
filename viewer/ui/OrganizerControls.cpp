#include "viewer/ui/OrganizerControls.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "common/Clock.h"
#include "datafiles/DateBook.h"
#include "viewer/ui/OwnerDraw.h"

namespace lodestar {

TPMVCalendar::TPMVCalendar(QWidget* parent) : TCalendar(parent) {}

void TPMVCalendar::DrawCell(QPainter& painter, int column, int row, const QRect& rect, bool) {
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
    const DayMarks marks = MarksOfDay(*dateBook_, DayNumber(date), rules_);
    const Rect cell{rect.left(), rect.top(), rect.left() + rect.width(),
                    rect.top() + rect.height()};
    for (const MarkPixels& p : MarkPixelsIn(marks, cell))
        painter.fillRect(QRect(p.rect.left, p.rect.top, p.rect.Width(), p.rect.Height()),
                         RoleColour(palette(), p.colour));
}

}  // namespace lodestar
