// The windows as a window manager has them (openbox, started by the ui_tests_x11 run): a window
// that disables the main window stays in front of it, and every window shows on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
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
#include "ui/x11wm.h"

namespace quorlet {
namespace {

std::string Describe(const std::optional<QRect>& r) {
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
        EXPECT_TRUE(active) << window->metaObject()->className() << " did not become active";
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
    // `open` opens `window` from the active main window; true once the window shows, framed.
    bool OpenFromMain(TMain* main, const std::function<void()>& open, QWidget* window) {
        Activate(main);
        open();
        return QTest::qWaitFor([&] { return window->isVisible() && x.Frame(Id(window)); }, 3000);
    }

    test::TX11Display x;
    std::unique_ptr<TProgramWindows> windows;
};

// The custom board dialog and the options were transient for Qt's hidden leader window: a click
// on the main window's title bar raised it over them, and with the main window disabled the game
// looked frozen. The custom dialog's first opening put its title bar above the screen.
TEST_F(X11WindowManagerTest, EveryWindowThatDisablesAnotherStaysInFrontOfItAndShowsOnTheScreen) {
    // At the screen's corner: a dialog centred on the main window is pushed to the edge. On
    // Expert, where the custom dialog leaves the main window's title bar free.
    TMain* main = Start(QPoint(0, 0));
    Activate(main);
    Key("3");
    ASSERT_TRUE(QTest::qWaitFor([] { return GameLevel == glExpert; }, 2000));
    TOptions_window* options = windows->optionsWindow.get();
    Tdebug* debug = windows->debugWindow.get();
    struct TCase {
        const char* what;
        QWidget* window;
        QWidget* opener;
        std::function<void()> open, close;
    };
    const TCase cases[] = {
        {"custom board (4)", windows->customBoard.get(), main, [] { Key("4"); },
         [this] { windows->customBoard->ExitBtnClick(); }},
        {"options (F5)", options, main, [] { Key("F5"); }, [options] { options->ExitBtnClick(); }},
        {"high scores (F6)", windows->localHighScores.get(), main, [] { Key("F6"); },
         [this] { windows->localHighScores->ExitBtnClick(); }},
        {"history (F7)", windows->historyWindow.get(), main, [] { Key("F7"); },
         [this] { windows->historyWindow->ExitBtnClick(); }},
        {"about (F1)", windows->aboutBox.get(), main, [] { Key("F1"); },
         [this] { windows->aboutBox->ExitBtnClick(); }},
        {"debug protocol (D)", debug, main, [] { Key("d"); }, [debug] { debug->CloseBtnClick(); }},
        {"high-score notice", windows->highScoreNotice.get(), main,
         [this] { windows->highScoreNotice->ShowNotice(QStringLiteral("Congratulations")); },
         [this] { windows->highScoreNotice->hide(); }},
        // The two windows that disable another window than the main one.
        {"formula editor over the options", windows->formulaEditor.get(), options,
         [options] {
             Key("F5");
             ASSERT_TRUE(QTest::qWaitFor([options] { return options->isActiveWindow(); }, 2000));
             options->sbAddFormulaClick();
         },
         [this, options] {
             windows->formulaEditor->cancelBtnClick();
             options->ExitBtnClick();
         }},
        {"command box over the debug protocol", windows->debugCommandBox.get(), debug,
         [this, debug] {
             Key("d");
             ASSERT_TRUE(QTest::qWaitFor([debug] { return debug->isVisible(); }, 2000));
             Activate(debug);
             Key("Return");
         },
         [this, debug] {
             windows->debugCommandBox->ExitBtnClick();
             debug->CloseBtnClick();
         }},
    };
    // The playback bar of a video stands by the main window too, but never takes the keyboard.
    windows->progressBar->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.Frame(Id(windows->progressBar.get())).has_value(); }, 3000));
    const QRect screen = x.Screen();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenFromMain(main, c.open, c.window));
        EXPECT_FALSE(c.opener->isEnabled());
        EXPECT_EQ(x.TransientFor(Id(c.window)), Id(c.opener));
        const QRect frame = *x.Frame(Id(c.window));
        EXPECT_TRUE(screen.contains(frame))
            << frame.left() << "," << frame.top() << " " << frame.width() << "x" << frame.height();

        // The player brings the window behind to the front.
        std::vector<QWidget*> behind = {main};
        if (c.opener != main) behind.push_back(c.opener);
        for (QWidget* window : behind) {
            ExpectStaysInFront(c.window, window);
            // The keys go to the window in front, not to the disabled one behind it.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return x.ActiveWindow() == Id(c.window) && c.window->isActiveWindow(); }, 2000))
                << "the keyboard stayed with the disabled " << window->metaObject()->className();
        }
        c.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->isEnabled() && !c.window->isVisible(); }, 2000));
    }
}

// A message shown while none of the program's windows was active (the start's held messages
// before the window manager focused the main window, a message while the player works in another
// program) had no owner: a click on the main window's title bar put the main window over it, and
// the game, waiting for the hidden box, looked frozen.
TEST_F(X11WindowManagerTest, AMessageWhileNoWindowOfOursIsActiveStaysInFrontOfTheMainWindow) {
    TMain* main = Start(QPoint(100, 100));
    InstallQtUiHooks();
    const xcb_window_t other = x.CreateWindow(QRect(700, 500, 200, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.Frame(other).has_value(); }, 3000));
    test::Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(other)});
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 3000));
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
                return box && x.Frame(Id(box));
            },
            3000);
        if (!shown) {
            ADD_FAILURE() << "no box";
            if (box) box->done(QMessageBox::Yes);
            return;
        }
        EXPECT_EQ(x.TransientFor(Id(box)), Id(main));
        ExpectStaysInFront(box, main);
        checked = true;
        box->done(QMessageBox::Yes);
    });
    ShowMessageBox("A message of the start");
    EXPECT_TRUE(checked);
    x.DestroyWindow(other);
}

// A focus the X server sent `window` before it was hidden (the window manager focused it a moment
// before the player's key): sent to it over the program's own connection, so it comes before
// anything the program asks after it.
void FocusOnItsWay(const QWidget* window) {
    xcb_connection_t* c = X11Connection();
    ASSERT_NE(c, nullptr);
    xcb_focus_in_event_t event{};
    event.response_type = XCB_FOCUS_IN;
    event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    event.event = static_cast<xcb_window_t>(window->winId());
    event.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(c, 0, event.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// The boss key hid the window the player had in front (the statistics), and the focus the window
// manager gave it a moment before came after: Qt named the hidden window active, and a message then
// belonged to it, not to the main window the player brings back.
TEST_F(X11WindowManagerTest, AMessageWhileTheBossKeyHidesTheActiveWindowBelongsToTheMainWindow) {
    Options.doEnableBossKey = true;
    TMain* main = Start(QPoint(100, 100));
    InstallQtUiHooks();
    main->ApplyBossKeyOption();
    ASSERT_TRUE(main->bossBtn->Registered()) << main->bossBtn->LastError();
    THistory* history = windows->historyWindow.get();
    ASSERT_TRUE(OpenFromMain(
        main, [] { Key("F7"); }, history));
    Activate(history);
    Key("alt+F2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return BossKeyHidden == 1 && !main->isVisible(); }, 3000));
    EXPECT_FALSE(history->isVisible());
    // What the window manager did about it has reached the program.
    ASSERT_TRUE(x.SyncWithWindowManager());
    X11TakeInPendingEvents(QEventLoop::ExcludeUserInputEvents);
    FocusOnItsWay(history);
    X11TakeInPendingEvents(QEventLoop::ExcludeUserInputEvents);
    ASSERT_EQ(QApplication::activeWindow(), history);

    std::optional<xcb_window_t> owner;
    QTimer poll;
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++polls;
        for (QWidget* w : QApplication::topLevelWidgets())
            // Answered also when the window manager never frames it.
            if (auto* box = qobject_cast<QMessageBox*>(w);
                box && box->isVisible() && (x.Frame(Id(box)) || polls > 60)) {
                poll.stop();
                owner = x.TransientFor(Id(box));
                box->done(QMessageBox::Yes);
                return;
            }
    });
    poll.start(50);
    ShowMessageBox("A message while the windows are hidden");
    ASSERT_TRUE(owner.has_value()) << "no box";
    EXPECT_EQ(*owner, Id(main)) << "the box belongs to " << *owner << ", the hidden statistics are "
                                << Id(history);
}

// A message box of the game stood where Qt put it: centred over the active window's own area
// (its frame some 20 pixels too high), and, when no window was active, as in the moment after a
// question closes, over the main window, even with the statistics window open: at the screen's
// corner at the default places, and transient for a window behind. Its title was cut in the frame.
TEST_F(X11WindowManagerTest, AMessageBoxStandsCentredOverTheWindowItBelongsToAndInFrontOfIt) {
    // Clear of the statistics window at its default place, the screen's corner.
    TMain* main = Start(QPoint(850, 100));
    InstallQtUiHooks();
    {
        std::ofstream out(Home() + "stats.dat", std::ios::binary);
        for (uint16_t seconds : {50, 40}) {
            TGameRecord r = test::Game(2, seconds, 0);
            r.bbbv = 30;
            const THistoryFileRecord stored = EncodeHistoryRecord(r);
            out.write(reinterpret_cast<const char*>(stored.data()),
                      static_cast<std::streamsize>(stored.size()));
        }
    }
    THistory* history = windows->historyWindow.get();
    TOptions_window* options = windows->optionsWindow.get();
    Tcustom_board_size* custom = windows->customBoard.get();
    TFormula* formula = windows->formulaEditor.get();
    struct TCase {
        const char* what;
        QWidget* window; // the one the box belongs to
        std::function<void()> open, ask, close;
        const char* typed = nullptr; // into a question before the box, instead of its default
    };
    const TCase cases[] = {
        {"the Index of Speed's result, after its question", history,
         [history] {
             UiHooks.ShowHistoryWindow(27); // the search page
             history->cbDate->setChecked(false);
             history->searchBtn->click();
         },
         [history] { history->SpeedButton4->click(); }, [history] { history->ExitBtnClick(); }},
        // A short message: the box is as narrow as Qt makes one.
        {"the Index of Speed without games found", history,
         [history] {
             UiHooks.ShowHistoryWindow(27);
             history->sClearBtn->click();
         },
         [history] { history->SpeedButton4->click(); }, [history] { history->ExitBtnClick(); }},
        {"the statistics' question", history, [] { UiHooks.ShowHistoryWindow(26); },
         [history] { history->ClearBtn->click(); }, [history] { history->ExitBtnClick(); }},
        {"the options' reminder", options, [] { Key("F5"); },
         [options] {
             auto* marks = options->findChild<QCheckBox*>(QStringLiteral("cbMarks"));
             ASSERT_NE(marks, nullptr);
             if (marks->isChecked()) marks->click();
             marks->click();
         },
         [options] { options->ExitBtnClick(); }},
        {"the options' question", options, [] { Key("F5"); }, [options] { options->DefaultPageBtnClick(); },
         [options] { options->ExitBtnClick(); }},
        // Two windows down: the options wait for the formula editor, the main window for them.
        {"the formula editor's bad cell number, after its question", formula,
         [this, options] {
             Key("F5");
             ASSERT_TRUE(QTest::qWaitFor([options] { return options->isActiveWindow(); }, 2000));
             options->sbAddFormulaClick();
         },
         [formula] { formula->findChild<QPushButton*>(QStringLiteral("sbCELLbrd"))->click(); },
         [formula, options] {
             formula->cancelBtnClick();
             options->ExitBtnClick();
         },
         "x"},
        {"the custom board's bad value", custom,
         [this, custom] {
             Key("4");
             ASSERT_TRUE(QTest::qWaitFor([custom] { return custom->isVisible(); }, 2000));
             Activate(custom);
             custom->edMines->setFocus();
             Key("ctrl+a");
             test::Xdotool({QStringLiteral("type"), QStringLiteral("999")});
             ASSERT_TRUE(QTest::qWaitFor(
                 [custom] { return custom->edMines->text() == QStringLiteral("999"); }, 2000));
         },
         [] { Key("Return"); }, [custom] { custom->ExitBtnClick(); }},
    };
    const QRect screen = x.Screen();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenFromMain(main, c.open, c.window));
        Activate(c.window);
        bool checked = false, answered = false;
        QTimer poll;
        // Inside the box's own event loop; a question that comes before the box is answered first.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* question = qobject_cast<QInputDialog*>(w);
                    question && question->isVisible() && !answered && x.Frame(Id(question))) {
                    answered = true;
                    Activate(question);
                    if (c.typed) {
                        Key("ctrl+a");
                        test::Xdotool({QStringLiteral("type"), QString::fromLatin1(c.typed)});
                    }
                    Key("Return");
                    return;
                }
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible() || !x.Frame(Id(box)) || checked) continue;
                poll.stop();
                checked = true;
                EXPECT_TRUE(x.SyncWithWindowManager());
                const QRect frame = x.Frame(Id(box)).value_or(QRect());
                const QRect client = x.Client(Id(box)).value_or(QRect());
                const QRect over = x.Frame(Id(c.window)).value_or(QRect());
                SCOPED_TRACE("the box " + Describe(frame) + " over " + Describe(over));
                EXPECT_EQ(x.TransientFor(Id(box)), Id(c.window));
                EXPECT_TRUE(screen.contains(frame));
                EXPECT_LE(std::abs(frame.center().x() - over.center().x()), 3);
                EXPECT_LE(std::abs(frame.center().y() - over.center().y()), 3);
                // The frame's icon, its three buttons and the gaps beside the title take about five
                // times the title bar's height.
                QFont bold = box->font();
                bold.setBold(true);
                EXPECT_GE(frame.width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) +
                                             5 * (client.top() - frame.top()))
                    << box->windowTitle().toStdString();
                ExpectStaysInFront(box, c.window);
                ExpectStaysInFront(box, main);
                // No: the options keep their page, the statistics their games.
                box->done(box->standardButtons().testFlag(QMessageBox::No) ? QMessageBox::No
                                                                           : QMessageBox::Yes);
                return;
            }
        });
        poll.start(50);
        c.ask();
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked; }, 5000)) << "no box";
        poll.stop();
        c.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->isEnabled() && !c.window->isVisible(); }, 2000));
    }
}

// The program started as the player starts it (the main window painted first) on the test's
// program folder, with a counters template and the settings file `settings` (none when empty).
class X11WindowPlacesTest : public X11WindowManagerTest {
  protected:
    // A won Beginner game saved as a video in the program folder; its path.
    std::string RecordAVideo() {
        windows = std::make_unique<TProgramWindows>();
        UiHooks.ShowMessageBox = [](const std::string&) {};
        TMain* main = windows->mainWindow.get();
        const auto click = [main](int c, int r) {
            QTest::mouseClick(main->box, Qt::LeftButton, {}, QPoint(c * 16 + 8, r * 16 + 8));
        };
        click(3, 3);
        for (int c = 0; c <= LastColumn && !GameOver; ++c)
            for (int r = 0; r <= LastRow && !GameOver; ++r)
                if (HiddenBoard[c][r] != csMine && VisibleBoard[c][r] == csCovered) click(c, r);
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
    // The frame of a shown window, once the manager has framed it and placed it.
    std::optional<QRect> Framed(QWidget* window) {
        if (!QTest::qWaitFor([&] { return window->isVisible() && x.Frame(Id(window)); }, 3000))
            return std::nullopt;
        EXPECT_TRUE(x.SyncWithWindowManager());
        QApplication::processEvents();
        return x.Frame(Id(window));
    }
};

// At its default place (158, 52) the counters window covered the timer and the cells of an
// Intermediate or Expert board, and the playback bar at (0, 0) the main window's title and menu.
TEST_F(X11WindowPlacesTest, WithoutASavedPlaceTheCountersAndThePlaybackBarStandFlushBesideTheMainWindow) {
    const QRect screen = x.Screen();
    const std::string video = RecordAVideo();
    enum TSide { Right, Left, Below, Above, Saved, Corner };
    const struct {
        const char* what;
        bool bar; // else the counters window
        std::string settings;
        TSide side;
        QPoint saved;
    } cases[] = {
        {"counters, first start", false, "", Right, {}},
        {"counters, Expert", false, "doStartUpMode=2\r\nposMainX=100\r\nposMainY=100\r\n", Right, {}},
        {"counters, Expert at the screen's right edge",
         false,
         "doStartUpMode=2\r\nposMainX=760\r\nposMainY=300\r\n",
         Left,
         {}},
        {"counters, a saved place",
         false,
         "doStartUpMode=2\r\nposCountersX=700\r\nposCountersY=600\r\n",
         Saved,
         {700, 600}},
        // Its frame is known only once it shows: the place is kept on the screen by it all the same.
        {"counters with a title bar, a saved place past the screen's corner",
         false,
         "doShowCountersTitle=1\r\nposCountersX=5000\r\nposCountersY=5000\r\n",
         Corner,
         {}},
        {"playback bar, first start", true, "", Below, {}},
        {"playback bar, the main window at the screen's bottom edge",
         true,
         "posMainX=300\r\nposMainY=800\r\n",
         Above,
         {}},
        {"playback bar, a saved place",
         true,
         "posProgressBarX=600\r\nposProgressBarY=20\r\n",
         Saved,
         {600, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bar shows when the player opens a video from the file manager: the game starts
        // and plays it.
        TMain* main = StartGame(c.settings, c.bar ? video : std::string());
        QWidget* window = c.bar ? static_cast<QWidget*>(windows->progressBar.get()) : windows->counters.get();
        const std::optional<QRect> w = Framed(window);
        ASSERT_TRUE(w) << "not shown";
        const QRect m = x.Frame(Id(main)).value_or(QRect());
        SCOPED_TRACE("main window " + Describe(m) + ", the window " + Describe(w));
        EXPECT_TRUE(screen.contains(*w));
        const QPoint expected[] = {{m.left() + m.width(), m.top()},
                                   {m.left() - w->width(), m.top()},
                                   {m.left(), m.top() + m.height()},
                                   {m.left(), m.top() - w->height()},
                                   c.saved,
                                   {screen.width() - w->width(), screen.height() - w->height()}};
        EXPECT_EQ(w->topLeft(), expected[c.side]);
        if (c.side != Saved && c.side != Corner) {
            EXPECT_FALSE(w->intersects(m));
        }
    }
}

// The place the counters window stands at, once the manager has placed it after a change of
// the main window's size.
std::optional<QRect> SettledFrame(test::TX11Display& x, QWidget* window) {
    EXPECT_TRUE(x.SyncWithWindowManager());
    QApplication::processEvents();
    EXPECT_TRUE(x.SyncWithWindowManager());
    return x.Frame(static_cast<xcb_window_t>(window->winId()));
}

// Started on Beginner, the counters window stood beside the narrow main window; the key 3 widened
// the main window under it, and it covered the timer and the board's corner again. It followed
// only from the default place: from the second start on, with the place the first one saved, it
// stayed over the Expert board.
TEST_F(X11WindowPlacesTest, ADockedCountersWindowFollowsTheMainWindowFromASavedPlaceToo) {
    TMain* main = StartGame("");
    ASSERT_TRUE(Framed(windows->counters.get()));
    main->close(); // the settings writer keeps the counters window's place
    const std::string saved = test::ReadFileText(Home() + kSettingsFileName);
    ASSERT_NE(saved.find("posCountersX="), std::string::npos) << saved;

    main = StartAgain();
    QWidget* counters = windows->counters.get();
    ASSERT_TRUE(Framed(counters));
    ASSERT_EQ(CountersPlaceDefault, 0) << "the place was read from the settings file";
    QRect m = x.Frame(Id(main)).value_or(QRect());
    ASSERT_EQ(x.Frame(Id(counters)).value_or(QRect()).topLeft(), QPoint(m.left() + m.width(), m.top()))
        << "docked where the first start put it";
    Activate(main);
    Key("3");
    ASSERT_TRUE(QTest::qWaitFor([] { return GameLevel == glExpert; }, 2000));
    const std::optional<QRect> w = SettledFrame(x, counters);
    m = x.Frame(Id(main)).value_or(QRect());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->topLeft(), QPoint(m.left() + m.width(), m.top())) << Describe(m) << " " << Describe(w);
    EXPECT_FALSE(w->intersects(m));
}

// The player drags `window` by its title bar's middle, which comes to `drop`; the window's frame
// once the manager has placed it; empty without a title bar.
std::optional<QRect> DragByTitleBar(test::TX11Display& x, QWidget* window, const QPoint& drop) {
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

// The first start wrote the place of a bar it had never shown, below the Beginner window it
// began with, as if the player had chosen it: from the next start on, the bar stood there
// whatever the main window's size, over its board. Only a place the player gives it is kept.
TEST_F(X11WindowPlacesTest, ThePlaybackBarStandsBelowTheMainWindowUntilThePlayerMovesIt) {
    const std::string video = RecordAVideo();
    TMain* main = StartGame("");
    Activate(main);
    Key("3");
    ASSERT_TRUE(QTest::qWaitFor([] { return GameLevel == glExpert; }, 2000));
    main->close();

    main = StartAgain(video);
    QWidget* bar = windows->progressBar.get();
    std::optional<QRect> b = Framed(bar);
    ASSERT_TRUE(b) << "not shown";
    const QRect m = x.Frame(Id(main)).value_or(QRect());
    EXPECT_EQ(b->topLeft(), QPoint(m.left(), m.bottom() + 1)) << Describe(m) << " " << Describe(b);
    EXPECT_EQ(ProgressBarPlaceDefault, 1) << "the place is still the default one";

    // The player drags it by its title bar to the right of the main window.
    const std::optional<QRect> dropped = DragByTitleBar(x, bar, QPoint(m.right() + 400, m.top() + 200));
    ASSERT_TRUE(dropped) << "no title bar";
    ASSERT_GT(dropped->left(), m.right()) << "the window manager did not move it: " << Describe(dropped);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FrameRect(bar).topLeft() == dropped->topLeft(); }, 2000))
        << "the program did not learn of the move";
    main->close();

    main = StartAgain(video);
    b = Framed(windows->progressBar.get());
    ASSERT_TRUE(b) << "not shown";
    EXPECT_EQ(b->topLeft(), dropped->topLeft()) << Describe(b);
}

// A drag by the title bar is the window manager's move, which the window's own mouse handlers
// never see: the window jumped back beside the main window at the next change of level.
TEST_F(X11WindowPlacesTest, ACountersWindowDraggedAwayByItsTitleBarStaysWhereThePlayerPutIt) {
    TMain* main = StartGame("doStartUpMode=2\r\ndoShowCountersTitle=1\r\n");
    QWidget* counters = windows->counters.get();
    std::optional<QRect> w = Framed(counters);
    ASSERT_TRUE(w);
    ASSERT_EQ(GameLevel, glExpert);
    const QRect m = x.Frame(Id(main)).value_or(QRect());
    ASSERT_EQ(w->topLeft(), QPoint(m.left() + m.width(), m.top())) << Describe(m) << " " << Describe(w);

    // To a place below the main window away from every edge.
    const std::optional<QRect> dropped =
        DragByTitleBar(x, counters, QPoint(m.left() + 200, m.bottom() + 150));
    ASSERT_TRUE(dropped) << "no title bar";
    ASSERT_GT(dropped->top(), m.bottom()) << "the window manager did not move it: " << Describe(dropped);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return counters->frameGeometry().topLeft() == dropped->topLeft(); }, 2000))
        << "the program did not learn of the move";

    Activate(main);
    Key("1");
    ASSERT_TRUE(QTest::qWaitFor([] { return GameLevel == glBeginner; }, 2000));
    EXPECT_EQ(SettledFrame(x, counters).value_or(QRect()).topLeft(), dropped->topLeft()) << Describe(dropped);
}

} // namespace
} // namespace quorlet
