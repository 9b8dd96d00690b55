#pragma once
// A hyperlink label: blue, underlined, a pointing hand; a left click opens its address in the
// system's browser, a right click offers "Copy" (the address to the clipboard).

#include <QLabel>
#include <QUrl>

#include <functional>

class QMenu;

namespace lodestar {

class UrlLabel : public QLabel {
    Q_OBJECT
  public:
    UrlLabel(const QString& address, QWidget* parent = nullptr);

    QString Address() const { return address_; }

    /// The menu of the right click, with its one entry "Copy".
    QMenu* PopupMenu() const { return menu_; }
    /// Copies the address to the clipboard.
    void CopyAddress();
    /// Opens the address through the current opener.
    void OpenAddress();

    /// The seam for the browser: a test records the address instead. Empty restores the
    /// system's browser.
    static void SetOpener(std::function<void(const QUrl&)> opener);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QString address_;
    QMenu* menu_;
};

}  // namespace lodestar
