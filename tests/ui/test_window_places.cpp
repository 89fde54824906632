// Where the windows stand under a window manager, and where the keyboard goes: a place is kept
// as the player left it, start after start, and the windows beside the main window go with it.
#include <QMenu>
#include <QProcessEnvironment>
#include <QSystemTrayIcon>
#include <QToolButton>

#include "kit/KitGlobalHotKey.h"
#include "ui/x11windows.h"

namespace quorlet {
namespace {

using test::Describe;
using test::DragByTitleBar;
using test::DragWithAlt;
using test::SettledFrame;
using test::X11WindowPlacesTest;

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
        // Its frame is known only once it shows: the place is kept on the screen by it all the same
        // (and off a task bar, where the manager keeps windows off it).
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
        ASSERT_TRUE(Framed(window)) << "not shown";
        QRect m;
        const auto expected = [&](const QRect& w) {
            m = x.Frame(Id(main)).value_or(QRect());
            const QPoint at[] = {{m.left() + m.width(), m.top()},
                                 {m.left() - w.width(), m.top()},
                                 {m.left(), m.top() + m.height()},
                                 {m.left(), m.top() - w.height()},
                                 c.saved,
                                 {screen.width() - w.width(), screen.height() - w.height()}};
            return at[c.side];
        };
        // At the screen's edges; a manager that keeps windows off its task bar (icewm) puts it
        // above that.
        const auto inCorner = [&](const QRect& w) {
            return w.right() == screen.right() && w.bottom() <= screen.bottom() &&
                   w.bottom() + 1 >= x.WorkArea().bottom() + 1 - 8;
        };
        const QRect f = FrameOnceItIs(window, [&](const QRect& w) {
            return c.side == Corner ? inCorner(w) : w.topLeft() == expected(w);
        });
        const std::optional<QRect> w = f;
        SCOPED_TRACE("main window " + Describe(m) + ", the window " + Describe(w) + ", the work area " +
                     Describe(x.WorkArea()));
        EXPECT_TRUE(screen.contains(f));
        if (c.side == Corner)
            EXPECT_TRUE(inCorner(f));
        else
            EXPECT_EQ(f.topLeft(), expected(f));
        if (c.side != Saved && c.side != Corner) {
            EXPECT_FALSE(w->intersects(m));
        }
    }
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
    ASSERT_TRUE(ChangeLevel(main, "3", glExpert));
    const QRect w = FrameOnceBesideMain(counters);
    m = x.Frame(Id(main)).value_or(QRect());
    EXPECT_EQ(w.topLeft(), QPoint(m.left() + m.width(), m.top())) << Describe(m) << " " << Describe(w);
    EXPECT_FALSE(w.intersects(m));
}

// The first start wrote the place of a bar it had never shown, below the Beginner window it
// began with, as if the player had chosen it: from the next start on, the bar stood there
// whatever the main window's size, over its board. Only a place the player gives it is kept.
TEST_F(X11WindowPlacesTest, ThePlaybackBarStandsBelowTheMainWindowUntilThePlayerMovesIt) {
    const std::string video = RecordAVideo();
    TMain* main = StartGame("");
    ASSERT_TRUE(ChangeLevel(main, "3", glExpert));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowPlace(bar) == dropped->topLeft(); }, 2000))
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowPlace(counters) == dropped->topLeft(); }, 2000))
        << "the program did not learn of the move";

    ASSERT_TRUE(ChangeLevel(main, "1", glBeginner));
    EXPECT_EQ(SettledFrame(x, counters).value_or(QRect()).topLeft(), dropped->topLeft()) << Describe(dropped);
}

// ---- Places kept start after start, whatever the window manager ----

// The value the last close wrote for `key` ("posCountersX" ...); empty when it wrote none.
std::string Saved(const std::string& home, const std::string& key) {
    return test::SettingValue(test::ReadFileText(home + kSettingsFileName), key);
}

// Under icewm the counters window went 19 px lower at every start (the shifted place saved each
// time: 114, 133, 152), at every boss-key hide and restore, and stood 19 px below the main
// window's top after a change of level.
TEST_F(X11WindowPlacesTest, TheCountersWindowStandsWhereItWasAfterStartsBossKeyCyclesAndALevelChange) {
    TMain* main = StartGame("doEnableBossKey=1\r\n");
    const std::optional<QRect> first = Framed(windows->counters.get());
    ASSERT_TRUE(first);
    QRect m = x.Frame(Id(main)).value_or(QRect());
    ASSERT_EQ(first->topLeft(), QPoint(m.left() + m.width(), m.top()))
        << Describe(m) << " " << Describe(first);
    for (int start = 2; start <= 4; ++start) {
        main->close();
        main = StartAgain();
        ASSERT_TRUE(Framed(windows->counters.get()));
        EXPECT_EQ(FrameOnceAt(windows->counters.get(), first->topLeft()).topLeft(), first->topLeft())
            << "start " << start;
    }
    ASSERT_TRUE(main->bossBtn->Registered()) << main->bossBtn->LastError();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        Key("alt+F2");
        // Hidden a moment, as a player's two presses are: the program no longer has the keyboard.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !main->isVisible() && !windows->counters->isVisible() &&
                       !QGuiApplication::focusWindow();
            },
            3000));
        Key("alt+F2");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return main->isVisible() && windows->counters->isVisible(); }, 3000));
        ASSERT_TRUE(Framed(windows->counters.get()));
        EXPECT_EQ(FrameOnceAt(windows->counters.get(), first->topLeft()).topLeft(), first->topLeft())
            << "boss key " << cycle;
    }
    ASSERT_TRUE(ChangeLevel(main, "2", glIntermediate));
    const QRect w = FrameOnceBesideMain(windows->counters.get());
    m = x.Frame(Id(main)).value_or(QRect());
    EXPECT_EQ(w.topLeft(), QPoint(m.left() + m.width(), m.top())) << Describe(m) << " " << Describe(w);
}

// Once the player had moved the playback bar, every run that did not show it saved it 1 px left
// and 20 px up (openbox; 5 and 24 under icewm): placed without its frame, saved with it.
TEST_F(X11WindowPlacesTest, AMovedPlaybackBarKeepsItsSavedPlaceThroughRunsThatDoNotShowIt) {
    const std::string video = RecordAVideo();
    TMain* main = StartGame("posProgressBarX=100\r\nposProgressBarY=691\r\n");
    for (int run = 1; run <= 3; ++run) {
        main->close();
        EXPECT_EQ(Saved(Home(), "posProgressBarX"), "100") << "run " << run;
        EXPECT_EQ(Saved(Home(), "posProgressBarY"), "691") << "run " << run;
        main = StartAgain();
    }
    main->close();
    main = StartAgain(video);
    ASSERT_TRUE(Framed(windows->progressBar.get()));
    EXPECT_EQ(FrameOnceAt(windows->progressBar.get(), QPoint(100, 691)).topLeft(), QPoint(100, 691));
}

// Moved by the player and then hidden (a new game) and shown again (the next video) in the same
// run, the bar went back below the main window.
TEST_F(X11WindowPlacesTest, APlaybackBarThePlayerMovedShowsThereAgainInTheSameRun) {
    const std::string video = RecordAVideo();
    TMain* main = StartGame("", video);
    QWidget* bar = windows->progressBar.get();
    const std::optional<QRect> shown = Framed(bar);
    ASSERT_TRUE(shown);
    const QRect m = x.Frame(Id(main)).value_or(QRect());
    const std::optional<QRect> dropped = DragByTitleBar(x, bar, QPoint(m.right() + 300, m.top() + 300));
    ASSERT_TRUE(dropped) << "no title bar";
    ASSERT_NE(dropped->topLeft(), shown->topLeft()) << "the window manager did not move it";
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowPlace(bar) == dropped->topLeft(); }, 2000))
        << "the program did not learn of the move";
    main->NewBtnClick();
    ASSERT_FALSE(bar->isVisible());
    main->ShowProgressBarWindow();
    ASSERT_TRUE(Framed(bar));
    EXPECT_EQ(FrameOnceAt(bar, dropped->topLeft()).topLeft(), dropped->topLeft());
}

// Minimised by its title bar's button, the main window left the stay-on-top counters window and
// the playback bar alone on the desktop.
TEST_F(X11WindowPlacesTest, MinimisingTheMainWindowTakesTheOtherWindowsAlongAndBringsThemBack) {
    const std::string video = RecordAVideo();
    TMain* main = StartGame("", video);
    QWidget* beside[] = {windows->counters.get(), windows->progressBar.get()};
    std::vector<QRect> before;
    for (QWidget* w : beside) {
        const std::optional<QRect> f = Framed(w);
        ASSERT_TRUE(f) << w->metaObject()->className();
        before.push_back(*f);
    }
    const QRect mainBefore = x.Frame(Id(main)).value_or(QRect());
    test::Xdotool({QStringLiteral("windowminimize"), QString::number(Id(main))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMinimized() && !x.Viewable(Id(main)); }, 3000));
    for (QWidget* w : beside)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !x.Viewable(Id(w)); }, 2000))
            << w->metaObject()->className() << " stayed on the desktop";
    // Brought back by a click on the tray icon where the desktop has a tray (icewm: the window
    // went into it), else as a task bar does it.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 3000)) << "not hidden into the tray";
        main->trayiconMouseDown(Qt::LeftButton);
    } else {
        test::Xdotool({QStringLiteral("windowactivate"), QString::number(Id(main))});
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isMinimized() && x.Viewable(Id(main)); }, 3000));
    // Once the manager has drawn the way back from the task bar (openbox).
    EXPECT_EQ(FrameOnceAt(main, mainBefore.topLeft()).topLeft(), mainBefore.topLeft())
        << "the main window moved: " << Describe(x.Frame(Id(main)));
    for (size_t i = 0; i < std::size(beside); ++i) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return x.Viewable(Id(beside[i])); }, 2000))
            << beside[i]->metaObject()->className() << " did not come back";
        EXPECT_EQ(FrameOnceAt(beside[i], before[i].topLeft()).topLeft(), before[i].topLeft())
            << beside[i]->metaObject()->className() << " at " << Describe(x.Frame(Id(beside[i])));
    }
}

// The high-score window the new record's notice opens was covered by the stay-on-top counters
// window: its tabs, its title and the new record's values.
TEST_F(X11WindowPlacesTest, TheHighScoreWindowANewRecordOpensIsNotCoveredByTheCounters) {
    TMain* main = StartGame("");
    QWidget* counters = windows->counters.get();
    const std::optional<QRect> c = Framed(counters);
    ASSERT_TRUE(c);
    // The first won game is a record in every measure.
    test::WinGameByClicks(*main);
    Tlhs_gain* notice = windows->highScoreNotice.get();
    ASSERT_TRUE(Framed(notice)) << "no notice";
    Activate(notice);
    Key("Return");
    QWidget* scores = windows->localHighScores.get();
    const std::optional<QRect> s = Framed(scores);
    ASSERT_TRUE(s) << "no high-score window";
    const QRect over = c->intersected(*s);
    ASSERT_FALSE(over.isEmpty()) << "the counters window stood clear of it: " << Describe(c) << " "
                                 << Describe(s);
    EXPECT_FALSE(counters->isVisible());
    for (const QPoint& p : {over.topLeft(), over.center(), over.bottomRight()})
        EXPECT_EQ(TopWindowAt(p), Id(scores)) << p.x() << "," << p.y();
}

// A docked counters window followed the main window's changes of size but not the player's
// moves of it; one the player moved away stays where it is.
TEST_F(X11WindowPlacesTest, ADockedCountersWindowGoesAlongWhenThePlayerMovesTheMainWindow) {
    TMain* main = StartGame("");
    QWidget* counters = windows->counters.get();
    ASSERT_TRUE(Framed(counters));
    ASSERT_TRUE(DragWithAlt(x, main, QPoint(500, 450)));
    QRect m = x.Frame(Id(main)).value_or(QRect());
    ASSERT_GT(m.left(), 100) << "the window manager did not move it";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return SettledFrame(x, counters).value_or(QRect()).topLeft() ==
                   QPoint(m.left() + m.width(), m.top());
        },
        2000))
        << Describe(m) << " " << Describe(x.Frame(Id(counters)));

    const std::optional<QRect> away = DragByTitleBar(x, counters, QPoint(m.right() + 300, m.bottom() + 100));
    ASSERT_TRUE(away);
    ASSERT_TRUE(DragWithAlt(x, main, QPoint(250, 300)));
    ASSERT_NE(x.Frame(Id(main)).value_or(QRect()).topLeft(), m.topLeft())
        << "the window manager did not move it";
    EXPECT_EQ(SettledFrame(x, counters).value_or(QRect()).topLeft(), away->topLeft());
}

// After a session that ended on a wide custom board the next start, on Beginner, put the counters
// window 354 px from the main window, and it no longer followed the level.
TEST_F(X11WindowPlacesTest, ACountersWindowDockedAtTheCloseIsDockedAtTheNextStart) {
    TMain* main = StartGame("");
    QWidget* counters = windows->counters.get();
    ASSERT_TRUE(Framed(counters));
    main->ApplyCustomBoard(30, 24, 150);
    QRect m = x.Frame(Id(main)).value_or(QRect());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m = x.Frame(Id(main)).value_or(QRect());
            return m.width() > 400 && SettledFrame(x, counters).value_or(QRect()).topLeft() ==
                                          QPoint(m.left() + m.width(), m.top());
        },
        2000))
        << "docked beside the custom board: " << Describe(m) << " " << Describe(x.Frame(Id(counters)));
    main->close();

    main = StartAgain();
    ASSERT_EQ(GameLevel, glBeginner);
    ASSERT_TRUE(Framed(windows->counters.get()));
    QRect w = FrameOnceBesideMain(windows->counters.get());
    m = x.Frame(Id(main)).value_or(QRect());
    EXPECT_EQ(w.topLeft(), QPoint(m.left() + m.width(), m.top())) << Describe(m) << " " << Describe(w);
    ASSERT_TRUE(ChangeLevel(main, "3", glExpert));
    w = FrameOnceBesideMain(windows->counters.get());
    m = x.Frame(Id(main)).value_or(QRect());
    EXPECT_EQ(w.topLeft(), QPoint(m.left() + m.width(), m.top())) << Describe(m) << " " << Describe(w);
}

// The formula editor stands centred over the options window, its frame over the options' frame
// (wherever the player moved the options).
TEST_F(X11WindowPlacesTest, TheFormulaEditorsFrameStandsCentredOverTheOptions) {
    TMain* main = StartGame("");
    Activate(main);
    Key("F5");
    TOptions_window* options = windows->optionsWindow.get();
    ASSERT_TRUE(Framed(options));
    const std::optional<QRect> dropped = DragByTitleBar(x, options, QPoint(700, 500));
    ASSERT_TRUE(dropped);
    // The button is pressed in code, not after the move in the event queue as a click would be.
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowPlace(options) == dropped->topLeft(); }, 2000))
        << "the program did not see the options moved";
    Activate(options);
    options->sbAddFormulaClick();
    TFormula* editor = windows->formulaEditor.get();
    const std::optional<QRect> e = SettledFrame(x, editor);
    ASSERT_TRUE(e && editor->isVisible());
    const QRect o = x.Frame(Id(options)).value_or(QRect());
    const QPoint off = e->center() - o.center();
    EXPECT_LE(std::abs(off.x()), 1) << Describe(e) << " over " << Describe(o);
    EXPECT_LE(std::abs(off.y()), 1) << Describe(e) << " over " << Describe(o);
    editor->cancelBtnClick();
    options->ExitBtnClick();
}

// Hidden and shown again at once (C pressed twice in a row), the counters window stayed off the
// screen under icewm: the late withdrawal was its last word.
TEST_F(X11WindowPlacesTest, TheCountersWindowHiddenAndShownAgainAtOnceStaysOnTheScreen) {
    TMain* main = StartGame("");
    QWidget* counters = windows->counters.get();
    const std::optional<QRect> before = Framed(counters);
    ASSERT_TRUE(before);
    // Each round a chance for the withdrawal to come late.
    for (int round = 1; round <= 8; ++round) {
        main->ShowCountersBtnClick();
        main->ShowCountersBtnClick();
        ASSERT_TRUE(counters->isVisible());
        EXPECT_TRUE(x.SyncWithWindowManager());
        EXPECT_TRUE(QTest::qWaitFor([&] { return x.Viewable(Id(counters)); }, 2000)) << "round " << round;
        EXPECT_EQ(FrameOnceAt(counters, before->topLeft()).topLeft(), before->topLeft());
    }
}

// ---- The keyboard ----

// Under icewm the counters window took the keyboard at every start and whenever a dialog closed:
// the player's next key did nothing until a click on the main window.
TEST_F(X11WindowPlacesTest, TheMainWindowKeepsTheKeyboardAtTheStartAndGetsItBackWhenADialogCloses) {
    TMain* main = StartGame("");
    ASSERT_TRUE(Framed(windows->counters.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return x.ActiveWindow() == Id(main) && main->isActiveWindow(); }, 3000))
        << "the keyboard went to window " << x.ActiveWindow();
    Key("3");
    EXPECT_TRUE(QTest::qWaitFor([] { return GameLevel == glExpert; }, 2000)) << "the start";
    const struct {
        const char* key;
        QWidget* window;
        const char* next;
        uint8_t level;
    } dialogs[] = {
        {"4", windows->customBoard.get(), "1", glBeginner},
        {"F7", windows->historyWindow.get(), "2", glIntermediate},
        {"F5", windows->optionsWindow.get(), "3", glExpert},
        {"F6", windows->localHighScores.get(), "1", glBeginner},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.key);
        if (GameLevel == d.level) continue;
        Key(d.key);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return d.window->isVisible() && x.ActiveWindow() == Id(d.window); }, 3000));
        Key("Escape");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.window->isVisible() && main->isEnabled(); }, 3000));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return x.ActiveWindow() == Id(main) && main->isActiveWindow(); }, 3000))
            << "the keyboard went to window " << x.ActiveWindow();
        Key(d.next);
        EXPECT_TRUE(QTest::qWaitFor([&] { return GameLevel == d.level; }, 2000))
            << "the key after the dialog went to window " << x.ActiveWindow();
    }
}

// The menus had no Alt+letter keys and F10 did nothing; Enter in the options did not apply; the
// playback bar's buttons could not take the keyboard and Esc did not close the bar.
TEST_F(X11WindowPlacesTest, TheMenusTheOptionsAndThePlaybackBarAnswerTheKeyboard) {
    const std::string video = RecordAVideo();
    TMain* main = StartGame("", video);
    TProgressBar* bar = windows->progressBar.get();
    ASSERT_TRUE(Framed(bar));
    Activate(main);
    for (const char* key : {"alt+g", "F10"}) {
        SCOPED_TRACE(key);
        Key(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->GameMnu->isVisible(); }, 2000));
        Key("Escape");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->GameMnu->isVisible(); }, 2000));
        Key("Escape");
    }
    Key("alt+o");
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->OptionsMnu->isVisible(); }, 2000));
    Key("Escape");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 2000));
    Key("Escape");

    int pauses = 0;
    QObject::connect(bar->PauseBtn, &QToolButton::pressed, [&] { ++pauses; });
    // The player clicks the bar's pause button: the bar takes the keyboard.
    const QPoint pause = bar->PauseBtn->mapToGlobal(bar->PauseBtn->rect().center());
    test::Xdotool({QStringLiteral("mousemove"), QString::number(pause.x()), QString::number(pause.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isActiveWindow() && bar->PauseBtn->hasFocus(); }, 2000))
        << "the bar's button did not take the keyboard " << x.ActiveWindow() << " bar " << Id(bar) << " "
        << bar->isActiveWindow() << " " << bar->PauseBtn->hasFocus() << " pauses " << pauses << " at "
        << pause.x() << "," << pause.y() << " bar " << Describe(x.Frame(Id(bar))) << " flags "
        << (bar->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus ? "DNAF" : "focusable") << " "
        << QApplication::focusWidget();
    Key("Tab");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->StopBtn->hasFocus(); }, 2000));
    Key("Escape");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible() && !ReplayMode; }, 2000))
        << "Esc left the bar";
    EXPECT_TRUE(QTest::qWaitFor([&] { return x.ActiveWindow() == Id(main); }, 2000));

    // Enter applies wherever the focus is, here on a check box.
    TOptions_window* options = windows->optionsWindow.get();
    Key("F5");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return options->isVisible() && x.ActiveWindow() == Id(options); }, 3000));
    auto* box = options->findChild<QCheckBox*>(QStringLiteral("cbShowCountersTitle"));
    ASSERT_NE(box, nullptr);
    options->ShowPage(7);
    Activate(options);
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 2000));
    Key("space");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isChecked(); }, 2000));
    Key("Return");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !options->isVisible() && main->isEnabled(); }, 2000));
    EXPECT_FALSE(Options.doShowCountersTitle) << "not applied";
}

// ---- The pixel under the pointer at every scale ----

// At QT_SCALE_FACTOR=2 a click on a cell's last pixel row or column acted on the next cell. Qt
// takes its scale when it starts: the case runs in a program of its own at scale 2.
class X11HiDpiTest : public X11WindowPlacesTest {};

TEST_F(X11HiDpiTest, AClickOnACellsLastPixelActsOnThatCell) {
    if (qgetenv("QT_SCALE_FACTOR") != "2") {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=X11HiDpiTest.AClickOnACellsLastPixelActsOnThatCell")});
        ASSERT_TRUE(child.waitForFinished(60000)) << "the case at scale 2 did not end";
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    TMain* main = StartGame("doMarks=0\r\n");
    ASSERT_EQ(main->devicePixelRatio(), 2);
    // The board's corner in the screen's pixels.
    const QPoint origin =
        x.Client(Id(main)).value_or(QRect()).topLeft() + main->box->mapTo(main, QPoint(0, 0)) * 2;
    const struct {
        int column, row;
        QPoint pixel; // inside the cell, in screen pixels (a cell is 32 of them)
    } clicks[] = {{1, 1, {31, 31}}, {1, 1, {0, 0}}, {2, 0, {31, 0}}, {0, 2, {0, 31}}, {3, 3, {16, 16}}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row) + " at " +
                     std::to_string(c.pixel.x()) + "," + std::to_string(c.pixel.y()));
        const QPoint at = origin + QPoint(c.column * 32, c.row * 32) + c.pixel;
        test::Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                       QStringLiteral("click"), QStringLiteral("3")});
        ASSERT_TRUE(QTest::qWaitFor([] { return FlagsPlaced == 1; }, 2000));
        EXPECT_EQ(VisibleBoard[c.column][c.row], csFlag);
        main->NewBtnClick();
    }
}

} // namespace
} // namespace quorlet
