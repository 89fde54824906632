#include "platform/x11.h"

#include <QGuiApplication>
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
