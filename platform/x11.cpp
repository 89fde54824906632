#include "platform/x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// After the Qt headers: X11 headers define macros that clash with Qt's names.
#include <xcb/xcb.h>

namespace quorlet {

namespace {

struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree>;

} // namespace

xcb_connection_t* X11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

uint32_t X11RootWindow() {
    xcb_connection_t* c = X11Connection();
    if (!c) return 0;
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem > 0 ? it.data->root : 0;
}

void X11Sync() {
    if (xcb_connection_t* c = X11Connection())
        TReply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

namespace {

// Sees the mark X11TakeInPendingEvents sent itself come back.
class TMarkWatch : public QAbstractNativeEventFilter {
  public:
    explicit TMarkWatch(xcb_window_t mark) : mark_(mark) {}
    bool Seen() const { return seen_; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        if (reinterpret_cast<const xcb_client_message_event_t*>(event)->window != mark_) return false;
        seen_ = true;
        return true;
    }

  private:
    xcb_window_t mark_;
    bool seen_ = false;
};

} // namespace

void X11TakeInPendingEvents(QEventLoop::ProcessEventsFlags flags) {
    xcb_connection_t* c = X11Connection();
    const uint32_t root = X11RootWindow();
    if (!c || !root) return;
    // A window of ours that is never shown: the server sends the mark to its maker, after all
    // it had for us before.
    const xcb_window_t mark = xcb_generate_id(c);
    const uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, mark, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    TMarkWatch watch(mark);
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = mark;
    event.type = XCB_ATOM_INTEGER;
    xcb_send_event(c, 0, mark, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_destroy_window(c, mark);
    xcb_flush(c);
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(1000);
    while (!watch.Seen() && limit.isActive())
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    QCoreApplication::instance()->removeNativeEventFilter(&watch);
}

namespace {

// Up to `count` 32-bit values of `window`'s property `name` of `type`; fewer when it has fewer.
std::vector<uint32_t> Property32(xcb_connection_t* c, xcb_window_t window, const char* name, xcb_atom_t type,
                                 uint32_t count) {
    TReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return {};
    TReply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom->atom, type, 0, count), nullptr));
    if (!property || property->type != type || property->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    const int n = xcb_get_property_value_length(property.get()) / 4;
    return std::vector<uint32_t>(values, values + n);
}

} // namespace

std::optional<QRect> X11ActiveWindowRect() {
    xcb_connection_t* c = X11Connection();
    const uint32_t root = X11RootWindow();
    if (!c || !root) return std::nullopt;
    const std::vector<uint32_t> active = Property32(c, root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 1);
    if (active.empty() || active[0] == 0) return std::nullopt;
    const xcb_window_t window = active[0];
    TReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    TReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!geometry || !origin || geometry->width == 0 || geometry->height == 0) return std::nullopt;
    QRect rect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // The window's rectangle takes in the title bar and borders the window manager draws.
    if (const std::vector<uint32_t> frame = Property32(c, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
        frame.size() == 4)
        rect.adjust(-static_cast<int>(frame[0]), -static_cast<int>(frame[2]), static_cast<int>(frame[1]),
                    static_cast<int>(frame[3]));
    return rect;
}

} // namespace quorlet
