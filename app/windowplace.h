// Where the program's windows stand. A window's place is the top-left corner of its frame as the
// window manager reports it; it is read (WindowFrame) and set (PlaceWindow) here and nowhere else,
// for every window: the main window, the counters window, the playback bar and the secondary
// windows. Window managers frame, place and report windows differently (openbox, icewm), so the
// frame is taken from the manager itself while a window shows, and a place given to a hidden window
// is checked once the manager has framed it.
#pragma once

#include <QPoint>
#include <QRect>

#include <functional>

#include "core/uihooks.h"

class QWidget;

namespace quorlet {

// The frame of `window` on the screen, at the window's present size: its place as the manager
// reports it while it shows; else where it was last put or seen, with the frame it had then. A
// window never shown yet counts the main window's frame around it (what keeping it on the screen
// needs), never for its place.
QRect WindowFrame(const QWidget* window);
QPoint WindowPlace(const QWidget* window);

// Puts the top-left corner of `window`'s frame at `place`, shown or hidden. A window that the
// manager frames elsewhere once it shows (managers read a place given to a hidden window each
// their own way) is moved there then. Nothing where the platform does not place windows.
void PlaceWindow(QWidget* window, const QPoint& place);

// `moved(before, after, byPlayer)` runs when `window`'s frame moves while it shows, other than
// where PlaceWindow put it: the player moved it (by its title bar), or the manager kept it
// elsewhere than it was put (off its task bar: `byPlayer` false).
using TWindowMoved = std::function<void(const QRect& before, const QRect& after, bool byPlayer)>;
void WatchWindowMoves(QWidget* window, TWindowMoved moved);

// The window whose place the settings keep as `kind` (null: none); UiHooks.WindowRect and
// UiHooks.MoveWindow reach it through WindowFrame and PlaceWindow.
void RegisterPlacedWindow(TWindowKind kind, QWidget* window);

// `window` shows beside the main window without taking the keyboard from it, under every window
// manager (it is shown as taking no keyboard: some managers give a new window the keyboard
// whatever Qt::WA_ShowWithoutActivating asks). With `takesKeysWhenClicked` the player's click
// gives it the keyboard once it is on the screen (the manager is told so after it has shown it).
void ShowWithoutTakingKeyboard(QWidget* window, bool takesKeysWhenClicked);

// Every other window of the program that shows goes with the main window when it minimises and
// comes back when it is restored: the windows beside it (counters, playback bar) hide, the others
// minimise.
void FollowMainWindowState(bool minimised);

} // namespace quorlet
