#pragma once
// Places a dialog in the middle of the primary screen's work area.

class QWidget;

namespace lodestar {

/// Centres the window's client area. It sets the client geometry, not the frame position: the
/// frame is unknown before the first showing, and a frame position on the first opening and a
/// client position on later ones would put the window lower by its caption from then on.
void CentreOnScreen(QWidget* window);

}  // namespace lodestar
