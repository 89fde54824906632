/*
 * Drives one desktop notification icon for an owner window. The QSystemTrayIcon is only made on
 * first use, and its activations are turned into the component's mouse, click, double-click and
 * pop-up callbacks. SetActive(true) starts the owner's event hook, the animation timer and the
 * icon together, and hides the owner if it is already minimised. While animated, a high-resolution
 * timer calls AnimateStep, which shows the frames of item ListIndex of the frame source one after
 * another. OwnerWndProc sends the owner into the tray when it is minimised, and turns a close into
 * a hide while NoClose is set.
 */
#include "kit/KitTrayIcon.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

#include "kit/KitGraphics.h"
#include "kit/KitLists.h"
#include "platform/session.h"

namespace quorlet {

TKitTrayIcon::TKitTrayIcon(QObject* owner) : TKitWndProcComponent(owner) {
    // TrayAvailable can be replaced; every caller checks that it is set before calling it.
    TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
}

QSystemTrayIcon* TKitTrayIcon::NotifyIconObject() {
    // Made when first needed: asking the desktop for its notification area costs the start.
    if (!tray_) {
        tray_ = new QSystemTrayIcon(this);
        tray_->setContextMenu(popupMenu_.data());
        connect(tray_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { IconActivated(reason); });
    }
    return tray_;
}

// The timer is freed first, so AnimateStep cannot run and set an icon while the rest is taken
// down.
TKitTrayIcon::~TKitTrayIcon() {
    FreeAnimationTimer();
    SetHookEnabled(false);
    NotifyIcon(TNotifyAction::Delete);
}

// Add and Modify create the tray object if it does not exist yet. Delete only hides an existing
// one and keeps it for a later Add.
void TKitTrayIcon::NotifyIcon(TNotifyAction action) {
    switch (action) {
    case TNotifyAction::Add:
    case TNotifyAction::Modify:
        NotifyIconObject()->setIcon(icon_);
        // The desktop's record holds 63 characters of tip.
        tray_->setToolTip(hint_.left(63));
        // Without a notification area (GNOME's Wayland session has none) Qt only warns.
        if (action == TNotifyAction::Add && TrayAvailable && TrayAvailable()) tray_->show();
        break;
    case TNotifyAction::Delete:
        if (tray_) tray_->hide();
        break;
    }
}

// Setting the same value again returns at once. Loaded clears active_ first so that this full
// start-up still runs.
void TKitTrayIcon::SetActive(bool value) {
    if (value == active_) return;
    active_ = value;
    if (value) {
        SetHookEnabled(true);
        CreateAnimationTimer();
        NotifyIcon(TNotifyAction::Add);
        StartAnimation(true);
        // This only hides the owner if it is already minimised.
        HideOwnerIntoTray();
    } else {
        SetHookEnabled(false);
        NotifyIcon(TNotifyAction::Delete);
        FreeAnimationTimer();
    }
}

void TKitTrayIcon::SetHint(const QString& value) {
    if (value == hint_) return;
    hint_ = value;
    if (active_) NotifyIcon(TNotifyAction::Modify);
}

void TKitTrayIcon::SetIcon(const QIcon& value) {
    icon_ = value;
    if (active_) NotifyIcon(TNotifyAction::Modify);
}

void TKitTrayIcon::SetPopupMenu(QMenu* menu) {
    popupMenu_ = menu;
    if (tray_) tray_->setContextMenu(menu);
}

void TKitTrayIcon::SetImageList(TKitTrayFrameSource* list) {
    imageList_ = list;
    // Frames restart at 0, so the new source is never read at an old frame index.
    frame_ = 0;
}

// A new timer is made only if one existed before, so changing the mode never creates animation
// that was not already there.
void TKitTrayIcon::SetTimerMode(TKitTimerMode value) {
    if (value == timerMode_) return;
    const bool hadTimer = animationTimer_ != nullptr;
    FreeAnimationTimer();
    timerMode_ = value;
    if (hadTimer) CreateAnimationTimer();
}

void TKitTrayIcon::SetAnimated(bool value) {
    if (value == animated_) return;
    animated_ = value;
    if (!value) {
        FreeAnimationTimer();
        return;
    }
    CreateAnimationTimer();
    StartAnimation(true);
}

// While loading, active_ may be set before the owner is ready. Clearing it here lets
// SetActive(true) run every step of the start.
void TKitTrayIcon::Loaded() {
    TKitWndProcComponent::Loaded();
    if (active_) {
        active_ = false;
        SetActive(true);
    }
}

void TKitTrayIcon::CreateAnimationTimer() {
    // Returns early when not animated or when a timer already exists, so repeated calls never make
    // a second timer.
    if (!animated_ || animationTimer_) return;
    // Every mode runs on the high-resolution timer; only tmThreaded uses its thread.
    animationTimer_ = new TKitHiTimer(this);
    animationTimer_->SetUseThread(timerMode_ == TKitTimerMode::tmThreaded);
    animationTimer_->SetOnTimer([this](QObject*) { AnimateStep(); });
}

void TKitTrayIcon::FreeAnimationTimer() {
    delete animationTimer_;
    animationTimer_ = nullptr;
}

// Both starting and stopping reset frame_ to 0. Only a start passes on the current Interval and
// ThreadPriority.
void TKitTrayIcon::StartAnimation(bool start) {
    if (!animated_ || !animationTimer_) return;
    frame_ = 0;
    if (start) {
        animationTimer_->SetInterval(Interval);
        animationTimer_->SetThreadPriority(ThreadPriority);
    }
    animationTimer_->SetEnabled(start);
}

int TKitImageListFrames::ItemCount() const {
    return list_ ? list_->Count() : 0;
}

// An item out of range, or a null list, gives 0 frames.
int TKitImageListFrames::FrameCount(int item) const {
    const TKitImageListItem* i = list_ && item >= 0 && item < list_->Count() ? list_->ImageItem(item) : nullptr;
    return i ? i->FrameCount() : 0;
}

QIcon TKitImageListFrames::Frame(int item, int frame) const {
    // FrameCount is 0 when list_ is null, so past this check list_ and the item both exist.
    if (frame < 0 || frame >= FrameCount(item)) return {};
    const TKitImageListItem* i = list_->ImageItem(item);
    return BitmapToIcon(i->Frame(frame), i->Width(), i->Height());
}

// With 3 frames the icon shows frame 0, then 1, then 2, then 0 again.
void TKitTrayIcon::AnimateStep() {
    if (!imageList_ || ListIndex < 0 || ListIndex >= imageList_->ItemCount()) return;
    const int frames = imageList_->FrameCount(ListIndex);
    if (frames <= 0) return;
    // frame_ can lie past the end if the source changed to an item with fewer frames.
    if (frame_ >= frames) frame_ = 0;
    NotifyIconObject()->setIcon(imageList_->Frame(ListIndex, frame_));
    if (++frame_ >= frames) frame_ = 0;
}

namespace {

// Qt's own title bar on Wayland minimises the window and leaves the widget's state alone.
bool Minimised(const QWidget* owner) {
    const QWindow* window = owner->windowHandle();
    return owner->isMinimized() || (window && (window->windowStates() & Qt::WindowMinimized));
}

} // namespace

void TKitTrayIcon::HideOwnerIntoTray() {
    QWidget* owner = OwnerControl();
    // The owner is only hidden when the tray is active, ShowMinimizedIcon is off and the owner is
    // minimised.
    if (!owner || !active_ || ShowMinimizedIcon || !Minimised(owner)) return;
    if (!TrayAvailable || !TrayAvailable()) return;
    // On Wayland the minimised state is gone again by then (the platform reports a normal
    // window at once): the window hides all the same.
    const bool stateKept = MinimisedStateReported();
    // After the event: showMinimized() makes the window visible again once its state is set.
    QPointer<QWidget> target(owner);
    // Queued, so the hide runs after the current state-change event has been handled.
    QMetaObject::invokeMethod(
        this,
        [this, target, stateKept] {
            // The QPointer is null once the owner has been destroyed. When the platform reports
            // state, a window that was restored in the meantime stays visible.
            if (target && active_ && (!stateKept || target->isMinimized())) target->hide();
        },
        Qt::QueuedConnection);
}

void TKitTrayIcon::MouseDown(Qt::MouseButton button, bool doubleClick) {
    // The position is the cursor position taken when the icon was activated; no modifier keys are
    // passed.
    if (OnMouseDown) OnMouseDown(this, button, Qt::NoModifier, doubleClick, cursor_.x(), cursor_.y());
}

void TKitTrayIcon::MouseUp(Qt::MouseButton button) {
    if (OnClick) OnClick(this);
    if (OnMouseUp) OnMouseUp(this, button, Qt::NoModifier, false, cursor_.x(), cursor_.y());
}

void TKitTrayIcon::IconActivated(QSystemTrayIcon::ActivationReason reason) {
    cursor_ = QCursor::pos();
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        MouseDown(Qt::LeftButton, false);
        MouseUp(Qt::LeftButton);
        break;
    // A double click fires OnDblClick and a mouse-down with doubleClick set, and no mouse-up.
    case QSystemTrayIcon::DoubleClick:
        if (OnDblClick) OnDblClick(this);
        MouseDown(Qt::LeftButton, true);
        break;
    case QSystemTrayIcon::Context:
        MouseDown(Qt::RightButton, false);
        // The desktop pops the context menu up itself.
        if (popupMenu_ && OnPopUp) OnPopUp(this);
        MouseUp(Qt::RightButton);
        break;
    case QSystemTrayIcon::MiddleClick:
        MouseDown(Qt::MiddleButton, false);
        MouseUp(Qt::MiddleButton);
        break;
    default: break;
    }
}

bool TKitTrayIcon::OwnerWndProc(QEvent* event) {
    QWidget* owner = OwnerControl();
    // The base class sees the event first, and its result is returned after the hide has been
    // queued.
    if (owner && event->type() == QEvent::WindowStateChange) {
        const bool swallowed = TKitWndProcComponent::OwnerWndProc(event);
        HideOwnerIntoTray();
        return swallowed;
    }
    // A close only becomes a hide while a tray exists, so the window cannot disappear without an
    // icon to bring it back.
    if (owner && event->type() == QEvent::Close && NoClose && active_ && TrayAvailable && TrayAvailable()) {
        owner->hide();
        if (OnNoClose) OnNoClose(owner);
        event->ignore();
        return true;
    }
    return TKitWndProcComponent::OwnerWndProc(event);
}

} // namespace quorlet
