/*
 * Builds the playback bar as a fixed-size, stay-on-top tool window with three flat buttons, a
 * speed track bar and a position track bar, each track bar with a label beside it. A file-level
 * pointer lets the UiHooks lambdas set in InstallHooks reach whichever bar is alive. The
 * constructor builds, names and wires the widgets, then runs InstallHooks and FormCreate in that
 * order. FormCreate hides the bar, or in ReplayMode opens the startup video and restarts it.
 * SetupBar later resets the position bar for a video, and the event filter sends Left and Right on
 * either track bar to its own step handler.
 */
#include "app/FProgressBar.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QSlider>
#include <QToolButton>

#include "app/FMain.h"
#include "app/windowplace.h"
#include "core/FData.h"
#include "core/playback.h"
#include "core/textutil.h"
#include "core/uihooks.h"
#include "settings/FCap.h"
#include "settings/options.h"

namespace quorlet {

namespace {

// Set by the constructor, and cleared by the destructor only while it still points at that
// instance; ProgressBarWindow returns it, so every hook does nothing once the bar is gone.
TProgressBar* gProgressBar = nullptr;

constexpr int kClientWidth = 503;
constexpr int kClientHeight = 30;

enum class TGlyph { Restart, Pause, Stop };

// Our own button pictures: play-from-start, pause bars and a stop square.
QPixmap Glyph(TGlyph kind) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // With antialiasing off the rectangles keep hard edges on whole pixels of the 16 by 16
    // picture.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    switch (kind) {
    case TGlyph::Restart:
        // A 2-pixel bar at x 3 to 4, then a right-pointing triangle from x 6 to 13 whose tip sits
        // on row 8.
        p.drawRect(3, 3, 2, 10);
        p.drawPolygon(QPolygon({QPoint(6, 3), QPoint(13, 8), QPoint(6, 13)}));
        break;
    case TGlyph::Pause:
        p.drawRect(4, 3, 3, 10);
        p.drawRect(9, 3, 3, 10);
        break;
    case TGlyph::Stop: p.drawRect(4, 4, 8, 8); break;
    }
    return pixmap;
}

QToolButton* FlatButton(QWidget* parent, TGlyph glyph, int left) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(QIcon(Glyph(glyph)));
    button->setGeometry(left, 3, 24, 24);
    // The player's click gives the bar the keyboard: Space presses the button, Tab goes on.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Both track bars move by their key handlers only (a line size of 0).
QSlider* TrackBar(QWidget* parent, int left, int width) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setGeometry(left, 3, width, 24);
    slider->setSingleStep(0);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

} // namespace

TProgressBar* ProgressBarWindow() {
    return gProgressBar;
}

TProgressBar::TProgressBar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // Set first, so the hooks installed at the end of the constructor already find this bar.
    gProgressBar = this;
    setObjectName(QStringLiteral("TProgressBar"));
    // Shown beside the main window without its keyboard; a click on it gives it the keyboard.
    ShowWithoutTakingKeyboard(this, true);
    setFixedSize(kClientWidth, kClientHeight);

    // The 24-pixel buttons start at x 2, 27 and 52, which leaves a 1-pixel gap between neighbours;
    // the speed bar follows at x 80.
    RestartBtn = FlatButton(this, TGlyph::Restart, 2);
    PauseBtn = FlatButton(this, TGlyph::Pause, 27);
    StopBtn = FlatButton(this, TGlyph::Stop, 52);
    trSpeed = TrackBar(this, 80, 120);
    trSpeed->setRange(kSlowestSpeed, kFastestSpeed);
    trSpeed->setTickInterval(10);
    lSpeed = new QLabel(this);
    lSpeed->setGeometry(202, 3, 44, 24);
    trProgress = TrackBar(this, 250, 196);
    // An empty range until SetupBar gives the video's length in hundredths.
    trProgress->setRange(0, 0);
    trProgress->setTickInterval(100);
    lProgress = new QLabel(this);
    lProgress->setGeometry(448, 3, 52, 24);
    lProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const std::pair<QObject*, const char*> names[] = {
        {RestartBtn, "RestartBtn"}, {PauseBtn, "PauseBtn"}, {StopBtn, "StopBtn"},
        {trSpeed, "trSpeed"},       {lSpeed, "lSpeed"},     {trProgress, "trProgress"},
        {lProgress, "lProgress"},
    };
    // Each child gets its member's name as its object name, so it can be looked up by that name.
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    connect(RestartBtn, &QToolButton::clicked, this, [this] { RestartBtnClick(); });
    connect(PauseBtn, &QToolButton::clicked, this, [this] { PauseBtnClick(); });
    connect(StopBtn, &QToolButton::clicked, this, [this] { StopBtnClick(); });
    connect(trSpeed, &QSlider::valueChanged, this, [this] { trSpeedChange(); });
    connect(trProgress, &QSlider::valueChanged, this, [this] { trProgressChange(); });
    // The filters let eventFilter see key presses before the sliders handle them.
    trSpeed->installEventFilter(this);
    trProgress->installEventFilter(this);
    // Esc closes the bar as a new game does: the video ends.
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    close->setShortcut(Qt::Key_Escape);
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, [] {
        if (TMain* main = MainWindow()) {
            main->NewBtnClick();
            // The main window is activated again only when it is enabled after NewBtnClick.
            if (main->isEnabled()) main->activateWindow();
        }
    });

    InstallHooks();
    FormCreate();
}

TProgressBar::~TProgressBar() {
    if (gProgressBar == this) gProgressBar = nullptr;
    // Undoes the ready flag that FormCreate set.
    ProgressBarReady = 0;
}

void TProgressBar::InstallHooks() {
    // The hooks capture nothing and look the bar up on each call, so they stay harmless after the
    // bar is destroyed.
    UiHooks.SetupProgressBar = [](int32_t maximum) {
        if (TProgressBar* bar = ProgressBarWindow()) bar->SetupBar(maximum);
    };
    UiHooks.SetProgressPosition = [](int32_t position, const std::string& label) {
        if (TProgressBar* bar = ProgressBarWindow()) {
            // This setValue is not blocked, so valueChanged runs trProgressChange and
            // progressSelEnd_ follows the played position.
            bar->trProgress->setValue(position);
            bar->lProgress->setText(QString::fromStdString(label));
        }
    };
    UiHooks.SetProgressLabel = [](const std::string& label) {
        if (TProgressBar* bar = ProgressBarWindow()) bar->lProgress->setText(QString::fromStdString(label));
    };
    RegisterPlacedWindow(TWindowKind::ProgressBar, this);
    // Where the player moves it is where it stays, from now on and at the next start.
    WatchWindowMoves(this, [](const QRect&, const QRect& after, bool byPlayer) {
        // Moves made by the program's own placing are ignored, so the default place stays in force
        // until the player drags the bar.
        if (!byPlayer) return;
        ProgressBarPlaceDefault = 0;
        Options.posProgressBarX = after.left();
        Options.posProgressBarY = after.top();
    });
}

void TProgressBar::FormCreate() {
    ProgressBarReady = 1;
    {
        // Only the speed label's start text: the speed itself is set when a video starts.
        const QSignalBlocker block(trSpeed);
        // Blocking the signal keeps trSpeedChange from running here, which is why speedSelEnd_ is
        // set by hand below.
        trSpeed->setValue(kRealTimeSpeed);
    }
    speedSelEnd_ = kRealTimeSpeed;
    lSpeed->setText(QStringLiteral("1,00x"));
    lProgress->setText(QStringLiteral("0,00"));
    PlaceSettingsWindow(TWindowKind::ProgressBar);
    setWindowTitle(QString::fromStdString(UIText("0020")));
    // Outside ReplayMode the bar starts hidden, through the main window when there is one.
    if (!ReplayMode) {
        if (TMain* main = MainWindow())
            main->HideProgressBarWindow();
        else
            hide();
        return;
    }
    OpenReplayFile(StartupVideoFile);
    // ReplayMode is read again after OpenReplayFile, so the restart runs only while it is still
    // set.
    if (ReplayMode) RestartBtnClick();
}

void TProgressBar::SetupBar(int maximum) {
    {
        const QSignalBlocker block(trProgress);
        // A negative maximum becomes 0, so for -5 the range is 0 to 0.
        trProgress->setRange(0, std::max(maximum, 0));
        trProgress->setTickInterval(100);
        trProgress->setValue(0);
    }
    // Called by hand because the signals were blocked above, which sets progressSelEnd_ back to 0.
    trProgressChange();
    trSpeed->show();
    trProgress->show();
    if (TMain* main = MainWindow())
        main->ShowProgressBarWindow();
    else
        ShowWindow();
}

void TProgressBar::ShowWindow() {
    PlaceSettingsWindow(TWindowKind::ProgressBar);
    show();
}

void TProgressBar::RestartBtnClick() {
    RestartPlayback();
}

void TProgressBar::StopBtnClick() {
    StopPlayback();
}

void TProgressBar::PauseBtnClick() {
    PausePlayback();
}

void TProgressBar::trSpeedChange() {
    // Outside ReplayMode a moved speed bar changes neither the playback speed nor its label.
    if (!ReplayMode) return;
    speedSelEnd_ = trSpeed->value();
    SetPlaybackSpeed(trSpeed->value());
    lSpeed->setText(QString::fromStdString(PlaybackSpeedLabel(trSpeed->value())));
}

bool TProgressBar::trSpeedKeyDown(int key) {
    // Other keys return false, so eventFilter passes them on and the slider handles them as usual.
    if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
    // Left and Right are swallowed outside ReplayMode, so the speed bar cannot move.
    if (!ReplayMode) return true;
    // The new value's valueChanged runs trSpeedChange, which applies the speed and updates the
    // label.
    trSpeed->setValue(StepPlaybackSpeed(key == Qt::Key_Right));
    return true;
}

void TProgressBar::trProgressChange() {
    progressSelEnd_ = trProgress->value();
}

bool TProgressBar::trProgressKeyDown(int key) {
    if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
    const int position =
        ProgressKeyPosition(trProgress->value(), trProgress->maximum(), key == Qt::Key_Right);
    trProgress->setValue(position);
    // The position is in hundredths, so 1234 is passed to FormatGameTime as 12 and 34; setValue
    // above has already run trProgressChange.
    lProgress->setText(QString::fromStdString(
        FormatGameTime(static_cast<uint16_t>(position / 100), static_cast<uint8_t>(position % 100))));
    return true;
}

bool TProgressBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == trSpeed && trSpeedKeyDown(key)) return true;
        if (watched == trProgress && trProgressKeyDown(key)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorlet
