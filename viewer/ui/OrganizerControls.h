#pragma once
// The month calendar of the date book page: a grid calendar whose day cells carry marks for the
// busy parts of each day, read afresh from the date book at every paint.

#include <exception>
#include <memory>
#include <string>

#include "viewer/model/MonthView.h"
#include "viewer/ui/Calendar.h"

namespace lodestar {

class TPDateBook;

class TPMVCalendar : public TCalendar {
    Q_OBJECT
  public:
    explicit TPMVCalendar(QWidget* parent);

    /// The date book whose events are marked; none marks nothing.
    const TPDateBook* PDateBook() const { return dateBook_; }
    void SetPDateBook(const TPDateBook* book) { dateBook_ = book; }
    bool ShowDeleted() const { return rules_.showDeleted; }
    void SetShowDeleted(bool on) { rules_.showDeleted = on; }
    bool ShowPrivate() const { return rules_.showPrivate; }
    void SetShowPrivate(bool on) { rules_.showPrivate = on; }
    FilterMode FilterType() const { return rules_.filterType; }
    void SetFilterType(FilterMode type) { rules_.filterType = type; }
    const std::string& FindString() const { return rules_.findString; }
    void SetFindString(std::string text) { rules_.findString = std::move(text); }
    bool ShowTimed() const { return rules_.showTimed; }
    void SetShowTimed(bool on) { rules_.showTimed = on; }
    bool ShowUntimed() const { return rules_.showUntimed; }
    void SetShowUntimed(bool on) { rules_.showUntimed = on; }
    const MonthMarkRules& MarkRules() const { return rules_; }

  protected:
    void DrawCell(QPainter& painter, int column, int row, const QRect& rect,
                  bool selected) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void ReportAfterPaint(const std::exception& error);

    QString reported_;  // the last error a paint met
    // The marker of the paint under way: the cells of one paint share what they read.
    std::unique_ptr<MonthMarker> marker_;
    const TPDateBook* dateBook_ = nullptr;
    MonthMarkRules rules_;
};

}  // namespace lodestar
