/*
 * Shows an address as a link and turns mouse events into two actions: a left release opens it, the
 * context menu copies it. Opening goes through one replaceable function that the labels share,
 * with the desktop's service as the fallback.
 */
#include "settings/ui/UrlLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QMouseEvent>

namespace lodestar {

namespace {
// Function-local, so it exists from the first call on; it starts empty, which OpenAddress tests
// for.
std::function<void(const QUrl&)>& Opener() {
    static std::function<void(const QUrl&)> opener;
    return opener;
}
}  // namespace

UrlLabel::UrlLabel(const QString& address, QWidget* parent)
    : QLabel(address, parent), address_(address), menu_(new QMenu(this)) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    setToolTip(address);
    QAction* copy = menu_->addAction(tr("Copy"));
    copy->setObjectName(QStringLiteral("Copy1"));
    connect(copy, &QAction::triggered, this, &UrlLabel::CopyAddress);
}

void UrlLabel::CopyAddress() {
    QApplication::clipboard()->setText(address_);
}

void UrlLabel::OpenAddress() {
    const QUrl url(address_);
    if (Opener())
        Opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void UrlLabel::SetOpener(std::function<void(const QUrl&)> opener) {
    Opener() = std::move(opener);
}

void UrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the label and released outside opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        OpenAddress();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void UrlLabel::contextMenuEvent(QContextMenuEvent* event) {
    // popup returns at once; the copy runs later from the triggered signal.
    menu_->popup(event->globalPos());
    event->accept();
}

}  // namespace lodestar
