// Placement and showing of the secondary windows (history, options, high scores, dialogs ...).
#pragma once

#include <Qt>

#include "app/windowplace.h"

class QWidget;

namespace quorlet {

// A large window that disables the main window: a dialog, so that the window manager can keep
// it in front of the main window (KeepInFrontOf), with the buttons of a normal window.
inline constexpr Qt::WindowFlags kOwnedWindowFlags = Qt::Dialog | Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                                     Qt::WindowCloseButtonHint;

// Moves `window` (by its frame) centred over `opener`, kept on the opener's screen.
void CenterFormOn(QWidget* window, const QWidget* opener);
// CenterFormOn the main window.
void CenterFormOnMain(QWidget* window);

// Tells the window manager that `window` belongs to `opener`, so that it keeps `window` in
// front of it (a window that disables its opener must not fall behind it). Before each show.
// While `opener` is disabled, an activation it gets goes on to the window in front of it.
void KeepInFrontOf(QWidget* window, QWidget* opener);

// The visible window that `owner` keeps in front of it (KeepInFrontOf), leaving out those that
// never take the keyboard; while that window is disabled in turn, the one in front of it. Null
// when there is none.
QWidget* FrontWindowOf(const QWidget* owner, int depth = 0);

// Shows `window` without modality and disables the main window until `window` hides again,
// whichever way it hides (a button, Esc, the close box, the boss key).
void ShowSecondaryWindow(QWidget* window);

} // namespace quorlet
