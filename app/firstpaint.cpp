#include "app/firstpaint.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

#include "core/clock.h"
#include "core/debuglog.h"
#include "core/uihooks.h"
#include "platform/x11.h"

namespace quorlet {

namespace {

// Ends the loop once the window has painted; the quit is queued so that the paint's flush to
// the display runs first.
class TFirstPaintWatch : public QObject {
  public:
    explicit TFirstPaintWatch(QEventLoop& loop) : loop_(loop) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QEventLoop& loop_;
    bool painted_ = false;
};

// A window that is never painted or made active (no display, minimised by the desktop, another
// program in front) must not hold the start.
constexpr int kGiveUpMs = 500;

} // namespace

void ShowAndAwaitFirstPaint(QWidget* window) {
    QEventLoop loop;
    TFirstPaintWatch watch(loop);
    window->installEventFilter(&watch);
    QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);
    window->show();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    window->removeEventFilter(&watch);
}

TStartupMessageHold::TStartupMessageHold(QWidget* window)
    : window_(window), show_(std::move(UiHooks.ShowMessageBox)) {
    UiHooks.ShowMessageBox = [this](const std::string& text) { held_.push_back(text); };
}

TStartupMessageHold::~TStartupMessageHold() {
    // A start that failed on the way only gives the messages their box back.
    if (!ended_) UiHooks.ShowMessageBox = std::move(show_);
}

void TStartupMessageHold::End(const std::function<bool()>& stillOpen) {
    if (ended_) return;
    ended_ = true;
    UiHooks.ShowMessageBox = std::move(show_);
    // The focus first: a key whose window is not yet the active one finds no shortcut. And all
    // the display holds for us: a key read only once the box below is open would go to the
    // window under it and be lost.
    X11TakeInPendingEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    std::vector<std::string> held;
    held.swap(held_);
    // With a message to show, what the player did on the window meanwhile waits for its answer:
    // a click on the board must not start a game behind the box. A box blocks the window under
    // it as it opens, and the window manager gives it the keyboard only a moment later: what
    // reaches the window till then is kept too. Once a box is in front, the window is blocked as
    // under any box.
    std::optional<TX11InputKeeper> keeper;
    if (window_ && !held.empty())
        keeper.emplace(static_cast<uint32_t>(window_->winId()), [] {
            const QWindow* box = QGuiApplication::modalWindow();
            return !box || QGuiApplication::focusWindow() != box;
        });
    // Those passes kept the keys and clicks back; the display's events are handled again only
    // after a wake-up, which nothing new on the display may bring.
    if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher()) dispatcher->wakeUp();
    QCoreApplication::processEvents();
    if (stillOpen && !stillOpen()) return;
    if (held.empty()) return;
    {
        // No game clock runs behind a box (a video named on the command line waits too).
        const TGameTimerPause pause;
        for (const std::string& text : held)
            ShowMessageBox(text);
    }
    if (!keeper) return;
    // A key handed on before the window is active again would find no shortcut.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(kGiveUpMs);
    while (window_->isVisible() && !window_->isActiveWindow() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Whatever reached the window till now goes before what is handed on.
    X11TakeInPendingEvents(QEventLoop::AllEvents);
    keeper->Replay();
}

} // namespace quorlet
