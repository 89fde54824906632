// Which display the program runs on, and what that display lets a program do. One detection,
// asked by the boss key, the screenshots, the tray icon, the window places and the options
// that move the cursor or a window.
#pragma once

#include <QString>

namespace quorlet {

enum class TDisplayKind {
    X11,       // xcb on an X server of its own
    XWayland,  // xcb on the X server a Wayland compositor runs for its X clients
    Wayland,   // Qt's native Wayland platform
    Offscreen, // no display (tests)
    Other,
};

// The kind for Qt's platform name and the session's environment: WAYLAND_DISPLAY, and
// XDG_SESSION_TYPE ("wayland" where the desktop runs one, also when WAYLAND_DISPLAY is not
// passed on to the program).
TDisplayKind ClassifyDisplay(const QString& platformName, const QString& waylandDisplay,
                             const QString& sessionType);
// The running application's.
TDisplayKind DisplayKind();
// The platform as the debug log's start report names it: "xcb", "xcb in a Wayland session",
// "wayland", "offscreen" or Qt's own name of another.
QString DisplayKindText();

// A Wayland compositor owns the screen and the keyboard (native Wayland and XWayland alike).
bool WaylandSession();
// A key can be grabbed for the whole desktop (X11 only: under XWayland a grab sees keys only
// while the game has the keyboard).
bool GlobalKeysAvailable();
// The screen's pixels can be read (X11 only: XWayland's root reads black, Wayland offers none).
// Offscreen, the program's own windows are its screen.
bool ScreenReadable();
// The program places its windows and reads where their frames are (not on native Wayland).
bool WindowsPlaceable();
// The program can move the mouse pointer (X11 only: a compositor ignores a client's warp).
bool PointerMovable();
// The platform reports a minimised window as minimised (Qt's Wayland platform never does).
bool MinimisedStateReported();
// Qt draws the title bars itself (native Wayland, unless the decorations are switched off).
bool QtDrawsTitleBars();
// The width of a window's own area that the title bar Qt draws needs to show `title` whole;
// 0 where Qt draws none (the window manager's title bar is measured by each window).
int QtTitleBarClientWidth(const QString& title);

} // namespace quorlet
