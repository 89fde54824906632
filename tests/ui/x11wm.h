// The X server's view of windows under a window manager, read over a connection of the test's
// own: which window a window belongs to, the stacking order the manager keeps, where a frame
// lies, and xdotool for the player's keys and clicks. The ctest entry ui_tests_x11 runs the X11
// suites with openbox managing the display (tests/x11session.sh).
#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

#include <xcb/xcb.h>

namespace quorlet::test {

class TX11Display {
  public:
    // Lets the program's own windows go on while the display is waited for.
    std::function<void(int ms)> Wait = [](int ms) { usleep(static_cast<useconds_t>(ms) * 1000); };

    TX11Display() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~TX11Display() { xcb_disconnect(c_); }
    TX11Display(const TX11Display&) = delete;
    TX11Display& operator=(const TX11Display&) = delete;

    bool Ok() const { return root_ != 0; }
    xcb_window_t Root() const { return root_; }

    // The manager announces itself on the root window once it manages the screen.
    bool WindowManagerRuns() { return !Windows(root_, "_NET_SUPPORTING_WM_CHECK").empty(); }
    // WM_TRANSIENT_FOR of `window`: the window it belongs to (0 for none).
    xcb_window_t TransientFor(xcb_window_t window) {
        const std::vector<xcb_window_t> v = Windows(window, "WM_TRANSIENT_FOR");
        return v.empty() ? 0 : v.front();
    }
    // A dialog by its window type (_NET_WM_WINDOW_TYPE), as a message box is.
    bool IsDialog(xcb_window_t window) {
        const std::vector<uint32_t> types = Values(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
        return std::find(types.begin(), types.end(), Atom("_NET_WM_WINDOW_TYPE_DIALOG")) != types.end();
    }
    // The managed windows, oldest first.
    std::vector<xcb_window_t> Clients() { return Windows(root_, "_NET_CLIENT_LIST"); }
    // The process that made `window` (_NET_WM_PID), 0 when it does not say.
    uint32_t Pid(xcb_window_t window) {
        const std::vector<uint32_t> v = Cardinals(window, "_NET_WM_PID");
        return v.empty() ? 0 : v.front();
    }
    // The managed windows from bottom to top.
    std::vector<xcb_window_t> Stacking() { return Windows(root_, "_NET_CLIENT_LIST_STACKING"); }
    // -1 when `window` is not in the stacking order.
    int StackIndex(xcb_window_t window) {
        const std::vector<xcb_window_t> v = Stacking();
        const auto it = std::find(v.begin(), v.end(), window);
        return it == v.end() ? -1 : static_cast<int>(it - v.begin());
    }
    xcb_window_t ActiveWindow() {
        const std::vector<xcb_window_t> v = Windows(root_, "_NET_ACTIVE_WINDOW");
        return v.empty() ? 0 : v.front();
    }
    // The window that has the keyboard focus (what keys go to), 0 for none.
    xcb_window_t InputFocus() {
        TReply<xcb_get_input_focus_reply_t> r(
            xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        return r ? r->focus : 0;
    }
    // The window's frame on the screen (its area and the frame the manager put around it);
    // empty while the manager has not framed it.
    std::optional<QRect> Frame(xcb_window_t window) {
        const std::vector<uint32_t> extents = Cardinals(window, "_NET_FRAME_EXTENTS");
        if (extents.size() != 4) return std::nullopt;
        const std::optional<QRect> client = Client(window);
        if (!client) return std::nullopt;
        return client->adjusted(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]),
                                static_cast<int>(extents[1]), static_cast<int>(extents[3]));
    }
    // Whether the window is on the screen (mapped, and not minimised: a manager unmaps those).
    bool Viewable(xcb_window_t window) {
        TReply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The window's own area in screen coordinates.
    std::optional<QRect> Client(xcb_window_t window) {
        TReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
        TReply<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr));
        if (!g || !at) return std::nullopt;
        return QRect(at->dst_x, at->dst_y, g->width, g->height);
    }
    // Returns once the window manager has handled everything the server gave it before this
    // call (a click, an activation): it answers a frame-extents request only in its turn.
    // False when it did not answer within two seconds.
    bool SyncWithWindowManager() {
        const xcb_window_t probe = xcb_generate_id(c_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = probe;
        request.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(c_);
        bool answered = false;
        for (int tries = 0; tries < 400 && !answered; ++tries) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                    const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    answered = answered || (notify->window == probe && notify->atom == extents);
                }
                std::free(event);
            }
            if (!answered) Wait(5);
        }
        xcb_destroy_window(c_, probe);
        xcb_flush(c_);
        return answered;
    }
    // A window of another program (this connection's), shown at `where` for the manager to
    // frame; DestroyWindow removes it.
    xcb_window_t CreateWindow(const QRect& where) {
        const xcb_window_t window = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, root_, static_cast<int16_t>(where.x()),
                          static_cast<int16_t>(where.y()), static_cast<uint16_t>(where.width()),
                          static_cast<uint16_t>(where.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c_, window);
        xcb_flush(c_);
        return window;
    }
    void DestroyWindow(xcb_window_t window) {
        xcb_destroy_window(c_, window);
        xcb_flush(c_);
    }
    // The part of the screen the manager keeps windows in (without its panels: icewm's task
    // bar), as it announces it (_NET_WORKAREA); the screen where it says nothing.
    QRect WorkArea() {
        const std::vector<uint32_t> v = Cardinals(root_, "_NET_WORKAREA");
        if (v.size() < 4) return Screen();
        return QRect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                     static_cast<int>(v[3]));
    }
    QRect Screen() {
        TReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, root_), nullptr));
        return g ? QRect(0, 0, g->width, g->height) : QRect();
    }

  private:
    struct TFree {
        void operator()(void* p) const { std::free(p); }
    };
    template <typename T> using TReply = std::unique_ptr<T, TFree>;

    xcb_atom_t Atom(const char* name) {
        TReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    std::vector<uint32_t> Values(xcb_window_t window, const char* name, xcb_atom_t type) {
        TReply<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, Atom(name), type, 0, 4096), nullptr));
        if (!p || p->format != 32) return {};
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p.get()));
        return std::vector<uint32_t>(v, v + xcb_get_property_value_length(p.get()) / 4);
    }
    std::vector<xcb_window_t> Windows(xcb_window_t window, const char* name) {
        return Values(window, name, XCB_ATOM_WINDOW);
    }
    std::vector<uint32_t> Cardinals(xcb_window_t window, const char* name) {
        return Values(window, name, XCB_ATOM_CARDINAL);
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

// xdotool with `arguments`; its output, trimmed.
inline QString Xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(5000);
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
}

} // namespace quorlet::test
