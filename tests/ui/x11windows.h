// The program's windows as a window manager has them (openbox or icewm, started by the
// ui_tests_x11_* runs): the fixtures of the X11 window cases and their helpers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BoardView.h"
#include "app/FMain.h"
#include "app/FProgressBar.h"
#include "app/Fdebug.h"
#include "app/programwindows.h"
#include "app/secondary.h"
#include "app/settings/FAbout.h"
#include "app/settings/FOptions.h"
#include "app/settings/Fcustom_board_size.h"
#include "app/settings/Fdebug_command.h"
#include "app/stats/FCounters.h"
#include "app/stats/FFormula.h"
#include "app/stats/FHistory.h"
#include "app/stats/Flhs_gain.h"
#include "app/stats/Flocal_high_scores.h"
#include "app/uihooks_qt.h"
#include "core/FData.h"
#include "core/debuglog.h"
#include "core/qvf.h"
#include "core/uihooks.h"
#include "kit/KitGlobalHotKey.h"
#include "platform/x11.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "stats/historyfile.h"
#include "stats/test_queries_history.h"
#include "testutil.h"
#include "ui/test_fmain_fixture.h"
#include "ui/x11wm.h"

namespace quorlet::test {

inline std::string Describe(const std::optional<QRect>& r) {
    if (!r) return "not shown";
    return std::to_string(r->left()) + "," + std::to_string(r->top()) + " " + std::to_string(r->width()) +
           "x" + std::to_string(r->height());
}

class X11WindowManagerTest : public test::EngineTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X11 display";
        ASSERT_TRUE(x.Ok());
        ASSERT_TRUE(x.WindowManagerRuns()) << "run under a window manager (tests/x11session.sh)";
        x.Wait = [](int ms) { QTest::qWait(ms); };
        EngineTest::SetUp();
    }
    void TearDown() override {
        windows.reset();
        EngineTest::TearDown();
    }

    // The program's windows as the player's start makes them, the main window shown with its
    // frame's corner at `at`.
    TMain* Start(const QPoint& at) {
        windows = std::make_unique<TProgramWindows>();
        UiHooks.ShowMessageBox = [](const std::string&) {};
        TMain* main = windows->mainWindow.get();
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        EXPECT_TRUE(QTest::qWaitFor([&] { return x.Frame(Id(main)).has_value(); }, 3000));
        main->move(at);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return x.Frame(Id(main)).value_or(QRect()).topLeft() == at; }, 3000))
            << "the main window went to " << x.Frame(Id(main)).value_or(QRect()).left() << ","
            << x.Frame(Id(main)).value_or(QRect()).top();
        return main;
    }
    static xcb_window_t Id(const QWidget* window) { return static_cast<xcb_window_t>(window->winId()); }
    // The player's key, to the window that has the focus.
    static void Key(const char* key) {
        test::Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QString::fromLatin1(key)});
    }
    // Asked again when the window manager let a request pass, as a player clicks again.
    void Activate(QWidget* window) {
        bool active = false;
        for (int attempt = 0; attempt < 4 && !active; ++attempt) {
            test::Xdotool(
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(Id(window))});
            active = QTest::qWaitFor(
                [&] { return x.ActiveWindow() == Id(window) && window->isActiveWindow(); }, 1500);
        }
        if (active) return;
        // Who has it instead, for the failure's reader.
        const QWidget* qtActive = QApplication::activeWindow();
        const QWidget* modal = QApplication::activeModalWidget();
        ADD_FAILURE() << window->metaObject()->className() << " did not become active: the manager's active window is "
                      << x.ActiveWindow() << " (this one " << Id(window) << "), Qt's is "
                      << (qtActive ? qtActive->metaObject()->className() : "none") << ", the modal one "
                      << (modal ? modal->metaObject()->className() : "none");
    }
    // The topmost of the managed windows at `point`.
    xcb_window_t TopWindowAt(const QPoint& point) {
        const std::vector<xcb_window_t> stacking = x.Stacking();
        for (auto it = stacking.rbegin(); it != stacking.rend(); ++it)
            if (x.Frame(*it).value_or(QRect()).contains(point)) return *it;
        return 0;
    }
    // The player brings `window` to the front: a click on its title bar where no other window
    // covers it, else (covered all along) its activation, as a task bar gives it. True for a click.
    bool RaiseByPlayer(QWidget* window) {
        const QRect frame = x.Frame(Id(window)).value_or(QRect());
        const QRect client = x.Client(Id(window)).value_or(QRect());
        const int y = (frame.top() + client.top()) / 2;
        bool clicked = false;
        // Clear of the window menu on the left and the buttons on the right.
        for (int at = frame.left() + 30; at < frame.right() - 60 && !clicked; at += 10) {
            if (TopWindowAt(QPoint(at, y)) != Id(window)) continue;
            test::Xdotool({QStringLiteral("mousemove"), QString::number(at), QString::number(y),
                           QStringLiteral("click"), QStringLiteral("1")});
            clicked = true;
        }
        if (!clicked) test::Xdotool({QStringLiteral("windowactivate"), QString::number(Id(window))});
        EXPECT_TRUE(x.SyncWithWindowManager());
        QApplication::processEvents();
        return clicked;
    }
    // The player brings `behind` to the front: `front` stays in front of it.
    void ExpectStaysInFront(const QWidget* front, QWidget* behind) {
        const bool clicked = RaiseByPlayer(behind);
        EXPECT_GT(x.StackIndex(Id(front)), x.StackIndex(Id(behind)))
            << (clicked ? "a click on the title bar of " : "the activation of ")
            << behind->metaObject()->className();
    }
    // The player changes the level by its key on the main window; true once the level is
    // `level` and the manager has given the main window its new frame.
    bool ChangeLevel(TMain* main, const char* key, int level) {
        Activate(main);
        const QSize before = x.Frame(Id(main)).value_or(QRect()).size();
        Key(key);
        return QTest::qWaitFor([&] { return GameLevel == level; }, 2000) &&
               QTest::qWaitFor([&] { return x.Frame(Id(main)).value_or(QRect()).size() != before; }, 2000);
    }
    // `open` opens `window` from the active main window; true once the window shows, framed.
    bool OpenFromMain(TMain* main, const std::function<void()>& open, QWidget* window) {
        Activate(main);
        open();
        return QTest::qWaitFor([&] { return window->isVisible() && x.Frame(Id(window)); }, 3000);
    }

    test::TX11Display x;
    std::unique_ptr<TProgramWindows> windows;
};

// The program started as the player starts it (the main window painted first) on the test's
// program folder, with a counters template and the settings file `settings` (none when empty).
class X11WindowPlacesTest : public X11WindowManagerTest {
  protected:
    // A won Beginner game saved as a video in the program folder; its path.
    std::string RecordAVideo() {
        windows = std::make_unique<TProgramWindows>();
        UiHooks.ShowMessageBox = [](const std::string&) {};
        WinGameByClicks(*windows->mainWindow);
        EXPECT_TRUE(GameOver);
        const std::string path = Home() + "won.qvf";
        EXPECT_TRUE(SaveReplayFile(path));
        windows.reset();
        return path;
    }
    // `video`, when given, is named on the command line.
    TMain* StartGame(const std::string& settings, const std::string& video = {}) {
        windows.reset();
        std::filesystem::remove(Home() + kSettingsFileName);
        if (!settings.empty()) std::ofstream(Home() + kSettingsFileName, std::ios::binary) << settings;
        return StartAgain(video);
    }
    // The program started again on the settings file its last close wrote.
    TMain* StartAgain(const std::string& video = {}) {
        windows.reset();
        ResetGlobals();
        Options.LastPath = Home();
        std::ofstream(Home() + "_counter_template.txt", std::ios::binary) << "Time| TIME\r\n3BV| BBBV\r\n";
        windows = std::make_unique<TProgramWindows>(video, TMain::TStartupPaint::PaintFirst);
        UiHooks.ShowMessageBox = [](const std::string&) {};
        TMain* main = windows->mainWindow.get();
        main->show();
        EXPECT_TRUE(Framed(main));
        return main;
    }
    // The frame of `window` once it is as `wanted` says (the program puts a window the manager
    // framed elsewhere back where it belongs, a moment after), or the last one seen after two
    // seconds.
    QRect FrameOnceItIs(QWidget* window, const std::function<bool(const QRect&)>& wanted) {
        QRect frame;
        (void)QTest::qWaitFor(
            [&] {
                frame = x.Frame(Id(window)).value_or(QRect());
                return wanted(frame);
            },
            2000);
        return frame;
    }
    // The frame of `window` once it stands at `place`, or where it stands after two seconds.
    QRect FrameOnceAt(QWidget* window, const QPoint& place) {
        return FrameOnceItIs(window, [&](const QRect& f) { return f.topLeft() == place; });
    }
    // The frame of `window` once it stands docked flush beside the main window's right edge with
    // the tops level, or where it stands after two seconds.
    QRect FrameOnceBesideMain(QWidget* window) {
        return FrameOnceItIs(window, [&](const QRect& f) {
            const QRect m = x.Frame(Id(windows->mainWindow.get())).value_or(QRect());
            return f.topLeft() == QPoint(m.left() + m.width(), m.top());
        });
    }
    // The frame of a shown window, once the manager has framed it and placed it.
    std::optional<QRect> Framed(QWidget* window) {
        if (!QTest::qWaitFor([&] { return window->isVisible() && x.Frame(Id(window)); }, 3000))
            return std::nullopt;
        EXPECT_TRUE(x.SyncWithWindowManager());
        QApplication::processEvents();
        return x.Frame(Id(window));
    }
};

// The place the counters window stands at, once the manager has placed it after a change of
// the main window's size.
inline std::optional<QRect> SettledFrame(test::TX11Display& x, QWidget* window) {
    EXPECT_TRUE(x.SyncWithWindowManager());
    QApplication::processEvents();
    EXPECT_TRUE(x.SyncWithWindowManager());
    return x.Frame(static_cast<xcb_window_t>(window->winId()));
}

// The player drags `window` by its title bar's middle, which comes to `drop`; the window's frame
// once the manager has placed it; empty without a title bar.
inline std::optional<QRect> DragByTitleBar(test::TX11Display& x, QWidget* window, const QPoint& drop) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    const QRect frame = x.Frame(id).value_or(QRect());
    const QRect client = x.Client(id).value_or(QRect());
    if (client.top() <= frame.top()) return std::nullopt;
    const QPoint grab(client.center().x(), (frame.top() + client.top()) / 2);
    test::Xdotool({QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y()),
                   QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = grab + (drop - grab) * step / 5;
        test::Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(20);
    }
    test::Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    return SettledFrame(x, window);
}

// The player drags `window` with Alt held from the middle of its own area, which comes to `drop`
// (a title bar narrower than its buttons leaves no room to grab it: icewm's over a Beginner board);
// the window's frame once the manager has placed it.
inline std::optional<QRect> DragWithAlt(test::TX11Display& x, QWidget* window, const QPoint& drop) {
    const QRect client = x.Client(static_cast<xcb_window_t>(window->winId())).value_or(QRect());
    const QPoint grab = client.center();
    test::Xdotool({QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y()),
                   QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("mousedown"),
                   QStringLiteral("1")});
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = grab + (drop - grab) * step / 5;
        test::Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(20);
    }
    test::Xdotool(
        {QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("alt")});
    return SettledFrame(x, window);
}

} // namespace quorlet::test
