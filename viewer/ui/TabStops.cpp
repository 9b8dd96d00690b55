/*
 * Turns tab stops given in points into pixel positions at a text box's resolution and merges them
 * into the format of the document's paragraphs.
 */
#include "viewer/ui/TabStops.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>

namespace lodestar {

std::vector<double> EvenTabStops(double every, int count) {
    std::vector<double> stops;
    for (int k = 1; k <= count; ++k) stops.push_back(every * k);
    return stops;
}

void SetTabStops(QTextEdit* box, const std::vector<double>& points) {
    // An inch has 72 points: at 96 dots per inch, 21 points become 28 pixels.
    const double pixelsPerPoint = box->logicalDpiX() / 72.0;
    QList<QTextOption::Tab> tabs;
    for (double p : points) tabs.append(QTextOption::Tab(p * pixelsPerPoint, QTextOption::LeftTab));
    QTextBlockFormat format;
    format.setTabPositions(tabs);
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(format);
}

}  // namespace lodestar
