#include "app/secondary.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "app/FMain.h"
#include "app/windowplace.h"
#include "settings/options.h"

namespace quorlet {
namespace {

// Enables the main window again when the watched window hides, then removes itself.
class TEnableMainOnHide : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == parent()) {
            if (TMain* main = MainWindow()) main->setEnabled(true);
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }
};

// A window disabled by one it keeps in front passes on the activation that the window manager
// gives it (a click on its title bar), so the player's keys reach the window that takes them.
class TPassActivation : public QObject {
  public:
    explicit TPassActivation(QObject* parent) : QObject(parent) { setObjectName(kName); }
    static constexpr const char* kName = "quorletPassActivation";

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate) return false;
        const auto* owner = qobject_cast<QWidget*>(watched);
        if (!owner || owner->isEnabled()) return false;
        if (QWidget* front = FrontWindowOf(owner)) {
            // After the activation in hand has ended.
            QTimer::singleShot(0, front, [front] {
                if (front->isVisible()) front->activateWindow();
            });
        }
        return false;
    }
};

} // namespace

QWidget* FrontWindowOf(const QWidget* owner, int depth) {
    const QWindow* handle = owner ? owner->windowHandle() : nullptr;
    if (!handle || depth > 8) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Not the windows that stand beside it without taking the keyboard (counters, playback).
        if (w == owner || w->testAttribute(Qt::WA_ShowWithoutActivating) || !w->isVisible() ||
            !w->windowHandle() || w->windowHandle()->transientParent() != handle)
            continue;
        if (!w->isEnabled())
            if (QWidget* front = FrontWindowOf(w, depth + 1)) return front;
        return w;
    }
    return nullptr;
}

void CenterFormOn(QWidget* window, const QWidget* opener) {
    if (!window || !opener) return;
    // The size its first show would give it, before that show.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    const QRect o = WindowFrame(opener);
    const QSize size = WindowFrame(window).size();
    const QScreen* screen = opener->screen() ? opener->screen() : QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    const TWindowRect r = CenterOnMain(TWindowRect{o.left(), o.top(), o.width(), o.height()}, size.width(),
                                       size.height(), TScreenSize{s.width(), s.height()});
    PlaceWindow(window, QPoint(r.Left, r.Top));
}

void CenterFormOnMain(QWidget* window) {
    CenterFormOn(window, MainWindow());
}

void KeepInFrontOf(QWidget* window, QWidget* opener) {
    if (!window || !opener || opener->window() == window) return;
    QWidget* owner = opener->window();
    window->winId();
    owner->winId();
    if (QWindow* handle = window->windowHandle()) handle->setTransientParent(owner->windowHandle());
    if (!owner->findChild<QObject*>(QString::fromLatin1(TPassActivation::kName), Qt::FindDirectChildrenOnly))
        owner->installEventFilter(new TPassActivation(owner));
}

void ShowSecondaryWindow(QWidget* window) {
    if (!window) return;
    if (TMain* main = MainWindow(); main && main != window) {
        KeepInFrontOf(window, main);
        main->setEnabled(false);
        // One watcher per showing: a window shown twice still enables the main window once.
        for (QObject* child : window->children())
            if (auto* old = dynamic_cast<TEnableMainOnHide*>(child)) {
                window->removeEventFilter(old);
                delete old;
            }
        window->installEventFilter(new TEnableMainOnHide(window));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace quorlet
