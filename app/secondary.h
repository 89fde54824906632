// Placement and showing of the secondary windows (history, options, high scores, dialogs ...).
#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

namespace quorlet {

// The frame the window manager puts around `window`: its own once it has shown, else the main
// window's (a window not shown yet has no frame to ask about, and ours are all framed alike).
QMargins FrameMargins(const QWidget* window);
// Puts the top-left corner of the frame of `window` at `corner`, whether it has shown or not.
void MoveFrameTo(QWidget* window, const QPoint& corner);

// Moves `window` (by its frame) centred over the main window, kept on the window's screen.
void CenterFormOnMain(QWidget* window);

// Shows `window` without modality and disables the main window until `window` hides again,
// whichever way it hides (a button, Esc, the close box, the boss key).
void ShowSecondaryWindow(QWidget* window);

} // namespace quorlet
