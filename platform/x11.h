// Small X11 facts Qt does not offer, read through Qt's own xcb connection. On another
// platform (offscreen, Wayland) every call answers "none".
#pragma once

#include <QEventLoop>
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

// The window the window manager names active (_NET_ACTIVE_WINDOW of the root), with the frame
// it draws around it, in screen coordinates; empty without xcb, without the property (no window
// manager) or without a window.
std::optional<QRect> X11ActiveWindowRect();

} // namespace quorlet
