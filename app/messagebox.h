// The game's message boxes: each stands over the window it belongs to, in front of it.
#pragma once

#include <QMessageBox>

class QWidget;

namespace quorlet {

// The window a message of the game belongs to: the active window of the game; without one (a
// dialog just closed and the window manager has not focused the next, the player works in
// another program) the main window, shown or hidden. A disabled window waits for the window it
// opened, which the message belongs to then.
QWidget* MessageOwner();

// Shows a message box and returns the button pressed (Cancel when none was). It stands centred
// over `owner` and on the screen (where Qt puts it while `owner` is hidden), is transient for it,
// so that the window manager keeps it in front of it, and is wide enough for its title to read
// whole in the frame.
QMessageBox::StandardButton AskMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                                          const QString& text, QMessageBox::StandardButtons buttons);

} // namespace quorlet
