// Small X11 facts Qt does not offer, read through Qt's own xcb connection. On another
// platform (offscreen, Wayland) every call answers "none".
#pragma once

#include <QEventLoop>
#include <QMargins>
#include <QObject>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace quorlet {

// Qt's xcb connection, or null when the application does not run on xcb.
xcb_connection_t* X11Connection();
// The root window of the first screen (0 without xcb).
uint32_t X11RootWindow();

// Returns once the X server has handled every request sent so far (a round trip): what was
// painted is on the screen. Nothing without xcb; no event is handled.
void X11Sync();

// Returns once every event the X server held for the program when called has been taken in by
// the event loop run with `flags`: handled, or with QEventLoop::ExcludeUserInputEvents, keys and
// clicks kept back for the next pass (a round trip alone is not enough: Qt reads the display on a
// thread of its own). A mark the program sends itself, waited for a second at most. Nothing
// without xcb.
void X11TakeInPendingEvents(QEventLoop::ProcessEventsFlags flags);

// Keeps the keys and clicks the X server sends to `window` (a window of the program's, by its X
// id) while `keep()` says so when they are taken in, instead of letting Qt handle them (Qt drops
// what reaches a window blocked by a box); Replay() sends them back to the window in their order,
// for the event loop to handle afresh, and keeps no more. Clicks come back as core pointer events,
// as a server without the input extension gives them. Nothing without xcb.
class TX11InputKeeper {
  public:
    TX11InputKeeper(uint32_t window, std::function<bool()> keep);
    ~TX11InputKeeper();
    TX11InputKeeper(const TX11InputKeeper&) = delete;
    TX11InputKeeper& operator=(const TX11InputKeeper&) = delete;

    void Replay();

  private:
    class TFilter;
    std::unique_ptr<TFilter> filter_;
};

// A window as the X server and the window manager have it, in screen pixels.
struct X11Frame {
    QRect client;     // the window's own area
    QMargins margins; // the frame the manager draws around it (_NET_FRAME_EXTENTS)
    QRect outer;      // the two together
    bool viewable = false;
    bool framed = false; // the manager said what its frame is
    bool settled = true; // the frame stands where the window and its extents say
};

// The window `window` (an X id of the program's), empty without xcb or when it does not exist.
std::optional<X11Frame> X11WindowFrame(uint32_t window);

// A window of the program's that the program hides and shows again at once stays withdrawn
// under some window managers (icewm): they take the withdrawal, which reaches them late, as the
// last word. Once installed, a window the manager withdraws while `shown(window)` says the program
// shows it is mapped again. Nothing without xcb; installed once.
void X11KeepShownWindowsMapped(std::function<bool(uint32_t window)> shown);

// Runs `then` once the window manager has handled every request the program sent before this
// call (a move it may grant or refuse): the manager answers a frame-extents request only in its
// turn. Without an answer within a second (a manager that does not take the request), `then`
// runs all the same. Without xcb it runs at once.
void X11AfterWindowManager(QObject* context, std::function<void()> then);

// The window the window manager names active (_NET_ACTIVE_WINDOW of the root), with the frame
// it draws around it, in screen coordinates; empty without xcb, without the property (no window
// manager) or without a window.
std::optional<QRect> X11ActiveWindowRect();

} // namespace quorlet
