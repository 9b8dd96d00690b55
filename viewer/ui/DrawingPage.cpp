/*
 * Shows one drawing as a picture above the Done and Copy buttons. Open takes the bitmap from the
 * workspace's drawings and turns it into an image; from then on the label's pixmap is what the
 * page works with, and Copy reads it back from there. Done, by button or by Enter, leads to the
 * memo pad.
 */
#include "viewer/ui/DrawingPage.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "drawings/MemoPlusDrawingDB.h"
#include "viewer/ui/DrawingImage.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/PagePanels.h"

namespace lodestar {

DrawingPage::DrawingPage(PageHost& host, QWidget* tsDrawing) : host_(host), page_(tsDrawing) {
    const int width = page_->width();
    const int height = page_->height();
    // The strip takes the lowest 24 pixels and pDrawing the height less 24, so both numbers have
    // to change together.
    pDrwBottom = MakePanel(page_, "pDrwBottom", QRect(0, height - 24, width, 24));
    QFont arial("Arial");
    arial.setPixelSize(12);
    bDrawDone = new QPushButton("Done", pDrwBottom);
    bDrawDone->setObjectName("bDrawDone");
    bDrawDone->setGeometry(16, 1, 56, 22);
    copyButton = new QPushButton(ButtonGlyph(":/glyphs/copy.xpm", pDrwBottom), "Copy", pDrwBottom);
    copyButton->setObjectName("BitBtn1");
    copyButton->setGeometry(152, 1, 56, 22);
    for (QPushButton* b : {bDrawDone, copyButton}) {
        b->setFont(arial);
        b->setStyleSheet("QPushButton { padding: 0px; }");
    }
    connect(bDrawDone, &QPushButton::clicked, this, &DrawingPage::bDrawDoneClick);
    connect(copyButton, &QPushButton::clicked, this, &DrawingPage::CopyClicked);

    pDrawing = new QFrame(page_);
    pDrawing->setObjectName("pDrawing");
    pDrawing->setGeometry(0, 0, width, height - 24);
    pDrawing->setFrameShape(QFrame::Box);
    imDrawing = new QLabel(pDrawing);
    imDrawing->setObjectName("imDrawing");
    imDrawing->setGeometry(28, 23, 160, 140);
}

void DrawingPage::Open(Page) {
    // Passes no record: the drawing shown is the one the database holds at this moment.
    ShowDrawing(DrawingImage(host_.Work().Drawings().Bitmap()));
}

void DrawingPage::ShowDrawing(const QImage& drawing) {
    imDrawing->setPixmap(QPixmap::fromImage(drawing));
    host_.ShowPage(Page::Drawing);
}

bool DrawingPage::KeyPressed(Page shown, QKeyEvent* event) {
    // Done is the page's default button.
    if (shown != Page::Drawing) return false;
    // Key_Return is the main key and Key_Enter the one on the keypad. False means that the key was
    // not used here.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    bDrawDoneClick();
    return true;
}

void DrawingPage::bDrawDoneClick() {
    Guarded(page_, [&] { host_.ShowPage(Page::MemoPad); });
}

void DrawingPage::CopyClicked() {
    Guarded(page_, [&] {
        // Copies what is on show, whatever the drawing database has moved to since.
        QPixmap shown = imDrawing->pixmap();
        QApplication::clipboard()->setImage(shown.toImage());
    });
}

}  // namespace lodestar
