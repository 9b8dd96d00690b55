#pragma once
// The drawing page (tsDrawing): the drawing of the memo open on the memo pad page (the drawing
// database's current record), with Done and Copy.

#include <QObject>

#include "viewer/ui/ViewerPage.h"

class QFrame;
class QLabel;
class QImage;
class QPushButton;

namespace lodestar {

class DrawingPage : public QObject, public ViewerPage {
    Q_OBJECT
  public:
    DrawingPage(PageHost& host, QWidget* tsDrawing);

    /// The memo page's Drawing button: the drawing of the current drawing record.
    void Open(Page page) override;
    /// Shows a drawing on the page and brings the page to the front.
    void ShowDrawing(const QImage& drawing);

    bool KeyPressed(Page shown, QKeyEvent* event) override;
    QWidget* FirstFocus(Page shown) const override;

    // Controls; their object names are the form's.
    QFrame* pDrwBottom = nullptr;
    QPushButton* bDrawDone = nullptr;
    QPushButton* copyButton = nullptr;
    QFrame* pDrawing = nullptr;
    QLabel* imDrawing = nullptr;

  public slots:
    void bDrawDoneClick();
    void CopyClicked();

  private:
    PageHost& host_;
    QWidget* page_;
};

}  // namespace lodestar
