#include "app/windowplace.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <array>
#include <optional>
#include <vector>

#include "app/FMain.h"
#include "platform/session.h"
#include "platform/x11.h"

namespace quorlet {

namespace {

// What the program knows of one window's place; a child of the window.
class TWindowPlace : public QObject {
  public:
    static constexpr const char* kName = "quorletWindowPlace";

    explicit TWindowPlace(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(kName));
        window->installEventFilter(this);
    }

    // The place last put or seen while shown.
    bool known = false;
    QPoint place;
    // The frame the manager last drew around the window.
    bool marginsKnown = false;
    QMargins margins;
    // Put while hidden: checked once the manager has framed the window.
    bool pending = false;
    // Moves asked of the manager that it has not answered yet: what it reports meanwhile is news
    // from before them.
    int unanswered = 0;
    // A move seen, waiting for the manager to be done before it counts.
    bool confirming = false;
    // Shown, waiting for the manager to be done with the map.
    bool mapping = false;
    // The program's own moves are no moves of the player's.
    bool moving = false;
    TWindowMoved moved;
    bool keyboardOff = false;
    bool takesKeysWhenClicked = false;

    void Move(const QPoint& to);
    // Puts the window's own area where the manager will frame it at `to` once it maps.
    void AskBeforeMap(const QPoint& to);
    // Compares the manager's frame with the place: the first look after a show puts the window
    // where it belongs, later ones learn of the player's moves.
    void Check();
    // Once the manager has answered: where it keeps the window is its place, moved there by the
    // player, or kept there by the manager against the program's move (off its panel).
    void Settle(bool byPlayer);
    // The Expose of the window's native window (made at its first show) tells it is on the screen.
    void WatchHandle();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    QPointer<QWindow> handle_;
};

TWindowPlace* Find(const QWidget* window) {
    return window ? window->findChild<TWindowPlace*>(QString::fromLatin1(TWindowPlace::kName),
                                                     Qt::FindDirectChildrenOnly)
                  : nullptr;
}

TWindowPlace* Ensure(QWidget* window) {
    TWindowPlace* t = Find(window);
    if (!t) {
        t = new TWindowPlace(window);
        // A window shown again at once after a hide stays shown, where it was.
        X11KeepShownWindowsMapped([](uint32_t id) {
            QWidget* w = QWidget::find(static_cast<WId>(id));
            if (!w || !w->isWindow() || !w->isVisible()) return false;
            // Checked where the manager frames it.
            if (TWindowPlace* placed = Find(w); placed && placed->known) placed->pending = true;
            return true;
        });
    }
    // Found in the middle of a show, too.
    t->WatchHandle();
    return t;
}

QRect Logical(const QRect& r, qreal ratio) {
    if (ratio == 1.0) return r;
    return QRect(QPoint(qFloor(r.left() / ratio), qFloor(r.top() / ratio)),
                 QSize(qRound(r.width() / ratio), qRound(r.height() / ratio)));
}

// The frame as the manager reports it, while the window shows on the screen and the manager says
// what its frame is; in the program's coordinates.
struct TManagerFrame {
    QPoint place;
    QMargins margins;
};
std::optional<TManagerFrame> ManagerFrame(const QWidget* window) {
    if (!window->isVisible() || !window->internalWinId()) return std::nullopt;
    const std::optional<X11Frame> f = X11WindowFrame(static_cast<uint32_t>(window->internalWinId()));
    if (!f || !f->viewable || !f->framed || !f->settled) return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    const auto scaled = [ratio](int v) { return qRound(v / ratio); };
    return TManagerFrame{Logical(f->outer, ratio).topLeft(),
                         QMargins(scaled(f->margins.left()), scaled(f->margins.top()),
                                  scaled(f->margins.right()), scaled(f->margins.bottom()))};
}

QMargins Margins(const QWidget* window);

// A window never framed yet: its frame is the main window's, or another shown one's (ours are
// all framed alike).
QMargins ExpectedMargins(const QWidget* window) {
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    const QWidget* like = MainWindow();
    if (!like || !like->isVisible())
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != window && w->isVisible() && !w->windowFlags().testFlag(Qt::FramelessWindowHint) &&
                w->frameGeometry() != w->geometry()) {
                like = w;
                break;
            }
    return like && like != window ? Margins(like) : QMargins();
}

QMargins Margins(const QWidget* window) {
    if (const TWindowPlace* t = Find(window); t && t->marginsKnown) return t->margins;
    if (const std::optional<TManagerFrame> f = ManagerFrame(window)) return f->margins;
    // Without a window manager to ask (offscreen), Qt's own.
    const QRect frame = window->frameGeometry(), own = window->geometry();
    if (!X11Connection() && frame != own)
        return QMargins(own.left() - frame.left(), own.top() - frame.top(), frame.right() - own.right(),
                        frame.bottom() - own.bottom());
    return ExpectedMargins(window);
}

void TWindowPlace::AskBeforeMap(const QPoint& to) {
    const QMargins m = marginsKnown ? margins : ExpectedMargins(window_);
    moving = true;
    window_->setGeometry(QRect(to + QPoint(m.left(), m.top()), window_->size()));
    moving = false;
}

void TWindowPlace::Move(const QPoint& to) {
    moving = true;
    if (window_->isVisible() && !pending) {
        if (const std::optional<TManagerFrame> f = ManagerFrame(window_)) {
            // Qt turns a frame's corner into the window's own by the frame it believes in, which
            // for a while after the manager framed the window anew is none: asked for the
            // window's own area inside the frame the manager reports.
            const QRect own(to + QPoint(f->margins.left(), f->margins.top()), window_->size());
            if (f->place == to && window_->geometry() == own) {
                moving = false;
                return;
            }
            // Qt sends nothing for a place it believes the window has already; the manager may
            // not have put it there (it reports some frames late).
            if (window_->geometry() == own) window_->setGeometry(own.translated(1, 0));
            window_->setGeometry(own);
        } else if (window_->pos() != to) {
            // No frame reported now (offscreen, or the manager in the middle of a change): Qt's own.
            window_->move(to);
        } else {
            moving = false;
            return;
        }
        if (X11Connection()) {
            ++unanswered;
            X11AfterWindowManager(this, [this] {
                if (--unanswered == 0) Settle(false);
            });
        }
    } else if (window_->internalWinId()) {
        // Qt asks for a place of the window's own area: inside the frame the manager drew last
        // time, or the one it draws around our other windows.
        moving = false;
        AskBeforeMap(to);
        moving = true;
    } else {
        // Not made yet: Qt asks for the frame's corner itself, which managers honour exactly.
        window_->move(to);
    }
    moving = false;
}

void TWindowPlace::Check() {
    if (moving) return;
    const std::optional<TManagerFrame> f = ManagerFrame(window_);
    if (!f) return;
    margins = f->margins;
    marginsKnown = true;
    if (!known) {
        known = true;
        place = f->place;
        return;
    }
    if (pending) {
        // The manager may still be framing and placing it: looked at once it is done.
        if (!mapping) {
            mapping = true;
            X11AfterWindowManager(this, [this] {
                mapping = false;
                const std::optional<TManagerFrame> now = ManagerFrame(window_);
                if (!now) return;
                pending = false;
                if (now->place != place) Move(place);
            });
        }
        return;
    }
    if (unanswered > 0 || confirming || f->place == place) return;
    // Frames pass through other places while the manager works (a restore from the task bar):
    // a move counts once the manager has done its work and the window is still there.
    confirming = true;
    X11AfterWindowManager(this, [this] {
        confirming = false;
        if (unanswered == 0) Settle(true);
    });
}

void TWindowPlace::Settle(bool byPlayer) {
    const std::optional<TManagerFrame> f = ManagerFrame(window_);
    if (!f || f->place == place || pending) return;
    const QRect before(place, window_->size().grownBy(margins));
    place = f->place;
    if (moved) moved(before, QRect(place, before.size()), byPlayer);
}

void TWindowPlace::WatchHandle() {
    QWindow* handle = window_->windowHandle();
    if (!handle || handle == handle_) return;
    handle_ = handle;
    handle->installEventFilter(this);
}

bool TWindowPlace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            WatchHandle();
            if (keyboardOff && handle_) handle_->setFlag(Qt::WindowDoesNotAcceptFocus, true);
            // Back from the task bar, where the manager keeps it.
            if (event->spontaneous()) break;
            // Wherever the manager maps it, it shows where it was: asked for before the map (Qt
            // asks for whatever it believes, which is wrong where the manager took the frame off
            // a hidden window), and checked after it.
            pending = known && X11Connection();
            if (pending && marginsKnown && !moving) AskBeforeMap(place);
            break;
        case QEvent::Move:
            // A move of a shown window asked by code that went round PlaceWindow: the place it
            // asked for.
            if (!event->spontaneous() && !moving && handle_ && handle_->isExposed()) {
                known = true;
                place = window_->pos();
                break;
            }
            if (window_->isVisible()) Check();
            break;
        default: break;
        }
    } else if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed()) {
        Check();
        // Shown without the keyboard: from here on a click may give it.
        if (keyboardOff && takesKeysWhenClicked) handle_->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    }
    return false;
}

// Runs `work` once when the watched window is exposed, then goes.
class TOnExposed : public QObject {
  public:
    TOnExposed(QWindow* window, std::function<void()> work) : QObject(window), work_(std::move(work)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            watched->removeEventFilter(this);
            deleteLater();
            // After the expose is handled.
            QTimer::singleShot(0, parent(), work_);
        }
        return false;
    }

  private:
    std::function<void()> work_;
};

std::array<QPointer<QWidget>, 4> gPlaced;

QWidget* Placed(TWindowKind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < gPlaced.size() ? gPlaced[i].data() : nullptr;
}

std::optional<TWindowRect> PlacedWindowRect(TWindowKind kind) {
    const QWidget* window = Placed(kind);
    if (!window) return std::nullopt;
    const QRect r = WindowFrame(window);
    return TWindowRect{r.left(), r.top(), r.width(), r.height()};
}

void MovePlacedWindow(TWindowKind kind, int32_t left, int32_t top) {
    if (QWidget* window = Placed(kind)) PlaceWindow(window, QPoint(left, top));
}

// The windows that went with the minimised main window, and whether they belong to it.
std::vector<std::pair<QPointer<QWidget>, bool>> gWentWithMain;

} // namespace

QRect WindowFrame(const QWidget* window) {
    if (!window) return {};
    // Without a window manager to ask (offscreen) Qt's own place is the place. Under one, the
    // place last put or seen: the manager's frame read now may be in the middle of a change.
    QPoint place = window->pos();
    const TWindowPlace* t = Find(window);
    if (t && t->known && X11Connection())
        place = t->place;
    else if (const std::optional<TManagerFrame> f = ManagerFrame(window))
        place = f->place;
    return QRect(place, window->size().grownBy(Margins(window)));
}

QPoint WindowPlace(const QWidget* window) {
    return WindowFrame(window).topLeft();
}

void PlaceWindow(QWidget* window, const QPoint& place) {
    if (!window || !WindowsPlaceable()) return;
    TWindowPlace* t = Ensure(window);
    t->known = true;
    t->place = place;
    // A window the manager has not shown yet is checked once it has (a hidden one when it
    // shows: the Show event sets pending), when its first Expose comes.
    const QWindow* handle = window->windowHandle();
    t->pending = window->isVisible() && X11Connection() && (t->pending || !handle || !handle->isExposed());
    t->Move(place);
}

void WatchWindowMoves(QWidget* window, TWindowMoved moved) {
    if (window) Ensure(window)->moved = std::move(moved);
}

void RegisterPlacedWindow(TWindowKind kind, QWidget* window) {
    const auto i = static_cast<size_t>(kind);
    if (i >= gPlaced.size()) return;
    gPlaced[i] = window;
    if (window) Ensure(window);
    UiHooks.WindowRect = &PlacedWindowRect;
    UiHooks.MoveWindow = &MovePlacedWindow;
    UiHooks.WindowPlacesKnown = &WindowsPlaceable;
}

void ShowWithoutTakingKeyboard(QWidget* window, bool takesKeysWhenClicked) {
    if (!window) return;
    TWindowPlace* t = Ensure(window);
    t->keyboardOff = true;
    t->takesKeysWhenClicked = takesKeysWhenClicked;
    window->setAttribute(Qt::WA_ShowWithoutActivating);
}

void FollowMainWindowState(bool minimised) {
    TMain* main = MainWindow();
    if (!main) return;
    if (minimised) {
        const QWindow* owner = main->windowHandle();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main || !w->isVisible()) continue;
            const Qt::WindowType type = w->windowType();
            if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
            // The manager minimises the windows that belong to the main window along with it (a
            // hide of ours would cross its work; it may have done so already); the others hide.
            const bool belongs = owner && w->windowHandle() && w->windowHandle()->transientParent() == owner;
            if (!belongs && w->isMinimized()) continue;
            gWentWithMain.emplace_back(w, belongs);
            if (!belongs) w->hide();
        }
        return;
    }
    std::vector<QPointer<QWidget>> belonging;
    for (const auto& [w, belongs] : gWentWithMain) {
        if (!w) continue;
        if (belongs)
            belonging.push_back(w);
        else
            w->show();
    }
    gWentWithMain.clear();
    // Where the manager did not bring a window that belongs to the main window back with it (out
    // of the tray, where the main window was hidden), it is shown afresh once the main window is
    // on the screen again (before, the manager would keep it with its minimised owner).
    const auto bringBack = [belonging] {
        for (const QPointer<QWidget>& w : belonging) {
            if (!w || !w->isVisible()) continue;
            const std::optional<X11Frame> f =
                w->internalWinId() ? X11WindowFrame(static_cast<uint32_t>(w->internalWinId())) : std::nullopt;
            if (w->isMinimized() || (f && !f->viewable)) {
                w->hide();
                w->showNormal();
            }
        }
    };
    QWindow* handle = main->windowHandle();
    if (!handle || handle->isExposed()) {
        bringBack();
        return;
    }
    auto* once = new TOnExposed(handle, bringBack);
    handle->installEventFilter(once);
}

} // namespace quorlet
