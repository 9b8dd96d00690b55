#pragma once
// A grid calendar: 7 columns by 7 rows sized from the client area, the short day names of the
// week in row 0 and the days of the shown month below, one of them selected. Cells are drawn
// one by one through DrawCell, which a derived calendar replaces; only the cells that changed
// are repainted. With the keyboard focus the selected cell is framed.

#include <QWidget>

#include "common/DateTime.h"

namespace lodestar {

class TCalendar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kGridLineWidth = 1;

    explicit TCalendar(QWidget* parent);

    /// The shown date (a day number); its day is the selected cell.
    DateTime CalendarDate() const { return date_; }
    /// Sets the shown date (its day only); repaints what changed and emits changed().
    void SetCalendarDate(DateTime date);
    int Year() const;
    int Month() const;
    int Day() const;
    /// 0 Sunday, 1 Monday: the weekday of column 0.
    int StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(int day);

    /// The same day of the previous or next month, or that month's last day.
    void PrevMonth();
    void NextMonth();

    int ColWidth() const;
    int RowHeight() const;
    /// The rectangle of a cell in client coordinates (right and bottom exclusive).
    QRect CellRect(int column, int row) const;
    /// The cell at a point; false outside the grid.
    bool CellAt(const QPoint& point, int* column, int* row) const;
    /// The day number a cell shows, 0 for the header row and for an empty cell.
    int CellDay(int column, int row) const;
    /// The text of a cell: the short day name in row 0, the day of the month, or nothing.
    QString CellText(int column, int row) const;
    /// Repaints the cell of a day of the shown month.
    void UpdateDay(int day);

  signals:
    /// The shown date changed (OnChange).
    void changed();
    /// A mouse button was released over the calendar (OnMouseUp).
    void mouseUp(Qt::MouseButton button, const QPoint& position);
    /// Enter or Return on the focused calendar: the shown date is chosen.
    void activated();

  protected:
    /// Draws one cell; the painter's font is the control's, and the selected cell is already
    /// filled with the highlight colour with the pen set to the highlight text colour.
    virtual void DrawCell(QPainter& painter, int column, int row, const QRect& rect, bool selected);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// The arrows move a day or a week, Page Up and Page Down a month.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    DateTime date_ = 0;
    int startOfWeek_ = 0;
};

}  // namespace lodestar
