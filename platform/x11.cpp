#include "platform/x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

// The X input extension's device event as xcb hands it over (the full sequence number inserted
// after the first 32 bytes); only the fixed part is read.
struct TXIDeviceEvent {
    uint8_t response_type;
    uint8_t extension;
    uint16_t sequence;
    uint32_t length;
    uint16_t event_type;
    uint16_t deviceid;
    uint32_t time;
    uint32_t detail;
    uint32_t root;
    uint32_t event;
    uint32_t child;
    uint32_t full_sequence;
    int32_t root_x, root_y, event_x, event_y; // 16.16 fixed point
    uint16_t buttons_len;
    uint16_t valuators_len;
    uint16_t sourceid;
    uint16_t pad;
    uint32_t flags;
    uint32_t mods_base, mods_latched, mods_locked, mods_effective;
    uint8_t group_base, group_latched, group_locked, group_effective;
    // buttons_len 32-bit words of the buttons held down follow.
};

// The input extension's key and button events, by their numbers in its protocol.
constexpr uint16_t kXIKeyPress = 2, kXIKeyRelease = 3, kXIButtonPress = 4, kXIButtonRelease = 5;

} // namespace

class TX11InputKeeper::TFilter : public QAbstractNativeEventFilter {
  public:
    TFilter(xcb_window_t window, std::function<bool()> keep) : window_(window), keep_(std::move(keep)) {
        if (xcb_connection_t* c = X11Connection()) {
            static const char name[] = "XInputExtension";
            TReply<xcb_query_extension_reply_t> extension(xcb_query_extension_reply(
                c, xcb_query_extension(c, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
            if (extension && extension->present) inputExtension_ = extension->major_opcode;
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TFilter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        xcb_key_press_event_t core{}; // a button event has the same fields
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: core = *reinterpret_cast<const xcb_key_press_event_t*>(event); break;
        case XCB_GE_GENERIC:
            if (!FromInputExtension(event, core)) return false;
            break;
        default: return false;
        }
        if (core.event != window_ || !keep_()) return false;
        kept_.push_back(core);
        return true;
    }

    void Replay() {
        // What is sent back must reach Qt.
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_connection_t* c = X11Connection();
        std::vector<xcb_key_press_event_t> kept;
        kept.swap(kept_);
        if (!c) return;
        // With no mask the server gives the event to the window's maker: to us.
        for (xcb_key_press_event_t& event : kept) {
            event.response_type &= 0x7f;
            xcb_send_event(c, 0, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        xcb_flush(c);
    }

  private:
    // The key or button event of the input extension in `event` as the core event it stands for.
    bool FromInputExtension(const xcb_generic_event_t* event, xcb_key_press_event_t& core) const {
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (inputExtension_ == 0 || ge->extension != inputExtension_) return false;
        uint8_t type = 0;
        switch (ge->event_type) {
        case kXIKeyPress: type = XCB_KEY_PRESS; break;
        case kXIKeyRelease: type = XCB_KEY_RELEASE; break;
        case kXIButtonPress: type = XCB_BUTTON_PRESS; break;
        case kXIButtonRelease: type = XCB_BUTTON_RELEASE; break;
        default: return false;
        }
        const auto* xi = reinterpret_cast<const TXIDeviceEvent*>(event);
        // A device's event comes twice: from the device itself and from the master device it
        // moves (the one Qt reads as the mouse or keyboard). The master's is kept.
        if (xi->deviceid == xi->sourceid) return false;
        core.response_type = type;
        core.detail = static_cast<uint8_t>(xi->detail);
        core.time = xi->time;
        core.root = xi->root;
        core.event = xi->event;
        core.child = xi->child;
        core.root_x = static_cast<int16_t>(xi->root_x >> 16);
        core.root_y = static_cast<int16_t>(xi->root_y >> 16);
        core.event_x = static_cast<int16_t>(xi->event_x >> 16);
        core.event_y = static_cast<int16_t>(xi->event_y >> 16);
        // The modifiers, and the first five buttons held down (bit n for button n), as the core
        // state has them from bit 8 on.
        uint16_t state = static_cast<uint16_t>(xi->mods_effective & 0xff);
        if (xi->buttons_len > 0) {
            uint32_t buttons = 0;
            std::memcpy(&buttons, reinterpret_cast<const char*>(xi) + sizeof(TXIDeviceEvent), sizeof buttons);
            state |= static_cast<uint16_t>(((buttons >> 1) & 0x1f) << 8);
        }
        core.state = state;
        core.same_screen = 1;
        return true;
    }

    xcb_window_t window_;
    std::function<bool()> keep_;
    uint8_t inputExtension_ = 0;
    std::vector<xcb_key_press_event_t> kept_;
};

TX11InputKeeper::TX11InputKeeper(uint32_t window, std::function<bool()> keep) {
    if (X11Connection()) filter_ = std::make_unique<TFilter>(window, std::move(keep));
}

TX11InputKeeper::~TX11InputKeeper() = default;

void TX11InputKeeper::Replay() {
    if (filter_) filter_->Replay();
}

namespace {

// The atom of `name`, asked of the server once per connection (a round trip each time would slow
// every place and move). With `onlyIfExists` NONE where no client has made it yet, which is not
// kept: a window manager may make it later.
xcb_atom_t Atom(xcb_connection_t* c, const char* name, bool onlyIfExists) {
    static xcb_connection_t* cachedFor = nullptr;
    static std::map<std::string, xcb_atom_t> cache;
    if (cachedFor != c) {
        cache.clear();
        cachedFor = c;
    }
    if (const auto it = cache.find(name); it != cache.end()) return it->second;
    TReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    if (atom != XCB_ATOM_NONE) cache.emplace(name, atom);
    return atom;
}

// Up to `count` 32-bit values of `window`'s property `name` of `type`; fewer when it has fewer.
std::vector<uint32_t> Property32(xcb_connection_t* c, xcb_window_t window, const char* name, xcb_atom_t type,
                                 uint32_t count) {
    const xcb_atom_t atom = Atom(c, name, true);
    if (atom == XCB_ATOM_NONE) return {};
    TReply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, type, 0, count), nullptr));
    if (!property || property->type != type || property->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    const int n = xcb_get_property_value_length(property.get()) / 4;
    return std::vector<uint32_t>(values, values + n);
}

// Sees the window manager withdraw a window (its WM_STATE deleted or set to Withdrawn).
class TWithdrawWatch : public QAbstractNativeEventFilter {
  public:
    explicit TWithdrawWatch(std::function<bool(uint32_t)> shown) : shown_(std::move(shown)) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        xcb_connection_t* c = X11Connection();
        if (!c || notify->atom != Atom(c, "WM_STATE", false)) return false;
        bool withdrawn = notify->state == XCB_PROPERTY_DELETE;
        if (!withdrawn) {
            const std::vector<uint32_t> state =
                Property32(c, notify->window, "WM_STATE", Atom(c, "WM_STATE", false), 1);
            withdrawn = !state.empty() && state[0] == 0;
        }
        // Managers that take the map after the withdrawal have it on the screen already.
        if (withdrawn) {
            TReply<xcb_get_window_attributes_reply_t> a(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, notify->window), nullptr));
            withdrawn = a && a->map_state == XCB_MAP_STATE_UNMAPPED;
        }
        if (withdrawn && shown_ && shown_(notify->window)) {
            xcb_map_window(c, notify->window);
            xcb_flush(c);
        }
        return false;
    }

  private:
    std::function<bool(uint32_t)> shown_;
};

// Waits for the window manager's answer to a frame-extents request for a window of its own.
class TManagerAnswer : public QObject, public QAbstractNativeEventFilter {
  public:
    TManagerAnswer(QObject* context, xcb_connection_t* c, std::function<void()> then)
        : QObject(context), c_(c), then_(std::move(then)) {
        const uint32_t root = X11RootWindow();
        probe_ = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe_, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        extents_ = Atom(c, "_NET_FRAME_EXTENTS", false);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = probe_;
        message.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS", false);
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c);
        QCoreApplication::instance()->installNativeEventFilter(this);
        QTimer::singleShot(1000, this, [this] { Done(); });
    }
    ~TManagerAnswer() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
        if (X11Connection() == c_) {
            xcb_destroy_window(c_, probe_);
            xcb_flush(c_);
        }
    }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || done_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window != probe_ || notify->atom != extents_) return false;
        // After the event in hand.
        QTimer::singleShot(0, this, [this] { Done(); });
        return true;
    }

  private:
    void Done() {
        if (done_) return;
        done_ = true;
        if (then_) then_();
        deleteLater();
    }
    xcb_connection_t* c_;
    xcb_window_t probe_ = 0;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
    std::function<void()> then_;
    bool done_ = false;
};

} // namespace

void X11AfterWindowManager(QObject* context, std::function<void()> then) {
    xcb_connection_t* c = X11Connection();
    if (!c || !X11RootWindow()) {
        if (then) then();
        return;
    }
    new TManagerAnswer(context, c, std::move(then));
}

void X11KeepShownWindowsMapped(std::function<bool(uint32_t window)> shown) {
    static std::unique_ptr<TWithdrawWatch> watch;
    if (watch || !X11Connection()) return;
    watch = std::make_unique<TWithdrawWatch>(std::move(shown));
    QCoreApplication::instance()->installNativeEventFilter(watch.get());
}

std::optional<X11Frame> X11WindowFrame(uint32_t window) {
    xcb_connection_t* c = X11Connection();
    const uint32_t root = X11RootWindow();
    if (!c || !root || window == 0) return std::nullopt;
    // All three asked at once: one wait for the answers.
    const auto geometryCookie = xcb_get_geometry(c, window);
    const auto originCookie = xcb_translate_coordinates(c, window, root, 0, 0);
    const auto attributesCookie = xcb_get_window_attributes(c, window);
    TReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    TReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, originCookie, nullptr));
    TReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
    if (!geometry || !origin || !attributes || geometry->width == 0 || geometry->height == 0)
        return std::nullopt;
    X11Frame frame;
    frame.client = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    frame.outer = frame.client;
    frame.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    // The title bar and borders the window manager draws around the window.
    const std::vector<uint32_t> e = Property32(c, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
    if (e.size() != 4) return frame;
    frame.margins = QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                             static_cast<int>(e[3]));
    frame.outer = frame.client.marginsAdded(frame.margins);
    frame.framed = true;
    // While the manager is at work the window may stand elsewhere in its frame for a moment (a
    // change of size on its way), or the frame elsewhere than the window: the frame is said only
    // while the two agree.
    xcb_window_t top = window;
    for (int depth = 0; depth < 8; ++depth) {
        TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree || tree->parent == XCB_WINDOW_NONE) return frame;
        if (tree->parent == root) break;
        top = tree->parent;
    }
    if (top == window) return frame;
    TReply<xcb_get_geometry_reply_t> outer(xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    // (openbox draws a window going to or coming from the task bar as a frame that shrinks or
    // grows along a path.)
    if (!outer || QRect(outer->x, outer->y, outer->width, outer->height) != frame.outer)
        frame.settled = false;
    return frame;
}

std::optional<QRect> X11ActiveWindowRect() {
    xcb_connection_t* c = X11Connection();
    const uint32_t root = X11RootWindow();
    if (!c || !root) return std::nullopt;
    const std::vector<uint32_t> active = Property32(c, root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 1);
    if (active.empty() || active[0] == 0) return std::nullopt;
    const std::optional<X11Frame> frame = X11WindowFrame(active[0]);
    if (!frame) return std::nullopt;
    return frame->outer;
}

} // namespace quorlet
