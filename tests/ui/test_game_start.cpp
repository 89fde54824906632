// The game program itself, started on a program folder that holds what a player's folder can
// hold after a mistake: it shows its window, keeps the player's settings and closes normally.
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FData.h"
#include "core/test_qvf_fixture.h"
#include "oddfiles.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "testutil.h"
#include "ui/signalend.h"
#include "ui/x11wm.h"

namespace quorlet {
namespace {

namespace fs = std::filesystem;

class X11GameStartTest : public test::EngineTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X11 display";
        EngineTest::SetUp();
    }

    static QString Run(const QStringList& arguments) {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(5000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    // The game's main window once it is on screen: its title, no dialog, and larger than the
    // counters window (which may carry the program's title for a moment while it is made).
    static QString MainWindowOf(qint64 pid) {
        test::TX11Display x;
        for (const QString& id : WindowsNamed(pid, QStringLiteral("Minesweeper Quorlet"))) {
            if (x.IsDialog(id.toUInt())) continue;
            const QString geometry =
                Run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
            const int at = geometry.indexOf(QStringLiteral("HEIGHT="));
            if (at >= 0 && geometry.mid(at + 7).section(QLatin1Char('\n'), 0, 0).toInt() >= 100) return id;
        }
        return {};
    }

    // The refusal of a second start: a message box with the program's title.
    static QString RefusalOf(qint64 pid) {
        test::TX11Display x;
        for (const QString& id : WindowsNamed(pid, QStringLiteral("Minesweeper Quorlet")))
            if (x.IsDialog(id.toUInt())) return id;
        return {};
    }

    // The windows of the game's that are on screen with the title `name`.
    static QStringList WindowsNamed(qint64 pid, const QString& name) {
        const QStringList ids = Run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--pid"), QString::number(pid)})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList named;
        for (const QString& id : ids)
            if (Run({QStringLiteral("getwindowname"), id}) == name) named << id;
        return named;
    }
    // A window of the game's that is on screen with the title `name`; empty when none.
    static QString WindowNamed(qint64 pid, const QString& name) { return WindowsNamed(pid, name).value(0); }

    // The game on `home` (and the temporary folder `temp`, when given), not yet started.
    static std::unique_ptr<QProcess> GameOn(const std::string& home, const std::string& temp = {}) {
        auto game = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORLET_HOME"), QString::fromStdString(home));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (!temp.empty()) env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temp));
        game->setProcessEnvironment(env);
        return game;
    }

    // The game started on `home` (and the temporary folder `temp`, when given).
    static std::unique_ptr<QProcess> StartGame(const std::string& home, const std::string& temp = {}) {
        std::unique_ptr<QProcess> game = GameOn(home, temp);
        game->start(QStringLiteral(QUORLET_GAME_BINARY), {});
        return game;
    }

    // Sends `keys` to the window and waits for the game to end; its exit code, or -2 when it
    // did not end (it is killed then), -3 when it crashed.
    static int PressAndWaitForEnd(QProcess& game, const QString& id, const QString& keys) {
        // Again while it runs on: a window just shown may not take the focus at once.
        for (int attempt = 0; attempt < 5 && game.state() != QProcess::NotRunning; ++attempt) {
            Run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
            Run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
            game.waitForFinished(2000);
        }
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished();
            return -2;
        }
        return game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -3;
    }

    // Starts the game on the test's program folder and waits for its main window; then closes
    // it with the game's own Alt+F4. False when no window showed within `seconds`.
    bool StartShowAndClose(int seconds, int& exitCode) {
        const std::unique_ptr<QProcess> game = StartGame(Home());
        exitCode = -1;
        if (!game->waitForStarted(5000)) return false;
        QString id;
        for (int tenth = 0; tenth < seconds * 10 && id.isEmpty(); ++tenth) {
            if (game->waitForFinished(100)) return false; // ended without a window
            id = MainWindowOf(game->processId());
        }
        if (id.isEmpty()) {
            game->kill();
            game->waitForFinished();
            return false;
        }
        exitCode = PressAndWaitForEnd(*game, id, QStringLiteral("alt+F4"));
        return true;
    }

    // Settings that show no reminder box at the start, in `home`.
    static void WriteQuietSettings(const std::string& home) {
        ApplyDefaultSettings();
        Options.doMarks = false;
        Options.LastPath = home;
        ASSERT_TRUE(SaveSettings());
    }

    // What each of two games started at once showed: its main window, or the refusal.
    struct TShown {
        QString mainWindow, refusal;
    };
    static std::vector<TShown> WaitForBoth(std::vector<std::unique_ptr<QProcess>>& games, int seconds) {
        std::vector<TShown> shown(games.size());
        const auto settled = [&] {
            for (const TShown& s : shown)
                if (s.mainWindow.isEmpty() && s.refusal.isEmpty()) return false;
            return true;
        };
        for (int tenth = 0; tenth < seconds * 10 && !settled(); ++tenth) {
            QTest::qWait(100);
            for (std::size_t i = 0; i < games.size(); ++i) {
                if (games[i]->state() != QProcess::Running) continue;
                const qint64 pid = games[i]->processId();
                if (shown[i].mainWindow.isEmpty()) shown[i].mainWindow = MainWindowOf(pid);
                if (shown[i].refusal.isEmpty()) shown[i].refusal = RefusalOf(pid);
            }
        }
        return shown;
    }
};

// A folder, a fifo, a link to /dev/zero or a huge file named "_counter_template.txt" stopped the
// start (exit status 1 after a second, no window) or kept the window from showing.
TEST_F(X11GameStartTest, AnythingInTheCountersTemplatesPlaceLetsTheGameShowItsWindow) {
    const std::string tmpl = Home() + "_counter_template.txt";
    const std::string settingsPath = Home() + kSettingsFileName;
    // The player's settings: no reminder box at the start, and a value to recognise.
    ApplyDefaultSettings();
    Options.doMarks = false;
    Options.CounterRefresh = 37;
    ASSERT_TRUE(SaveSettings());
    const std::string settings = test::ReadFileText(settingsPath);
    for (const test::TOddFile& c : test::OddFiles()) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(Home()))
            fs::remove_all(entry.path());
        std::ofstream(settingsPath, std::ios::binary) << settings;
        c.make(tmpl, Home());
        const auto kind = fs::symlink_status(tmpl).type();
        int exitCode = 0;
        if (!StartShowAndClose(10, exitCode)) {
            ADD_FAILURE() << "no window";
            continue;
        }
        EXPECT_EQ(exitCode, 0);
        const std::string protocol = test::ReadFileText(Home() + "_debug_protocol_last.txt");
        EXPECT_NE(protocol.find("#error loading counters template. applying default"), std::string::npos)
            << protocol;
        EXPECT_EQ(protocol.find("loading options"), std::string::npos) << protocol;
        EXPECT_NE(test::ReadFileText(settingsPath).find("\r\nCounterRefresh=37\r\n"), std::string::npos);
        for (const auto& entry : fs::directory_iterator(Home()))
            EXPECT_EQ(entry.path().filename().string().find("quorlet_backup_"), std::string::npos)
                << "the settings were moved aside";
        EXPECT_EQ(fs::symlink_status(tmpl).type(), kind);
    }
}

// The single-instance test was a socket in the temporary folder named after the folder's path
// text: a start through a link to the folder, or with another TMPDIR, ran as a full second game
// on it, and two starts at the same moment both ran now and then. Of two games started at once
// on one folder, whatever its spelling, exactly one runs; the other says so and ends.
TEST_F(X11GameStartTest, OneProgramFolderRunsOneGameWhateverItsSpelling) {
    WriteQuietSettings(Home());
    const std::string link = BesideHome("-link");
    fs::create_directory_symlink(Home(), link);
    const std::string otherTemp = Home() + "other-tmp";
    fs::create_directories(otherTemp);
    const struct {
        const char* what;
        std::string secondHome;
        std::string secondTemp;
    } cases[] = {
        {"the same spelling", Home(), {}},
        {"a link to the folder and another temporary folder", link, otherTemp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<QProcess>> games;
        games.push_back(StartGame(Home()));
        games.push_back(StartGame(c.secondHome, c.secondTemp));
        const std::vector<TShown> shown = WaitForBoth(games, 20);
        int running = 0, refused = 0;
        for (std::size_t i = 0; i < games.size(); ++i) {
            running += !shown[i].mainWindow.isEmpty();
            refused += !shown[i].refusal.isEmpty() && shown[i].mainWindow.isEmpty();
        }
        EXPECT_EQ(running, 1);
        EXPECT_EQ(refused, 1);
        // The refused one ends once its message is closed; then the running one is closed.
        for (std::size_t i = 0; i < games.size(); ++i) {
            if (shown[i].mainWindow.isEmpty() && !shown[i].refusal.isEmpty()) {
                EXPECT_EQ(PressAndWaitForEnd(*games[i], shown[i].refusal, QStringLiteral("Return")), 0);
            }
        }
        for (std::size_t i = 0; i < games.size(); ++i) {
            if (!shown[i].mainWindow.isEmpty()) {
                EXPECT_EQ(PressAndWaitForEnd(*games[i], shown[i].mainWindow, QStringLiteral("alt+F4")), 0);
            }
        }
        for (auto& game : games)
            if (game->state() != QProcess::NotRunning) {
                game->kill();
                game->waitForFinished();
            }
    }
}

// Only the folder is one game's: games on different program folders run side by side.
TEST_F(X11GameStartTest, GamesOnDifferentProgramFoldersRunSideBySide) {
    const std::string other = Home() + "other/";
    fs::create_directories(other);
    WriteQuietSettings(Home());
    WriteQuietSettings(other);
    std::vector<std::unique_ptr<QProcess>> games;
    games.push_back(StartGame(Home()));
    games.push_back(StartGame(other));
    const std::vector<TShown> shown = WaitForBoth(games, 20);
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shown[i].refusal.isEmpty());
        ASSERT_FALSE(shown[i].mainWindow.isEmpty());
    }
    for (std::size_t i = 0; i < games.size(); ++i)
        EXPECT_EQ(PressAndWaitForEnd(*games[i], shown[i].mainWindow, QStringLiteral("alt+F4")), 0);
}

// A logout, a shutdown or systemd ends a program with SIGTERM (a terminal's end with SIGHUP,
// Ctrl+C with SIGINT): the game ended on the spot, and every option changed and every window
// moved in the session was lost. It closes as Alt+F4 closes it, its files saved, status 0.
TEST_F(X11GameStartTest, TheSignalsOfASessionsEndCloseTheGameAsAltF4Does) {
    const std::pair<int, const char*> ends[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto& [signal, name] : ends) {
        SCOPED_TRACE(name);
        EmptyHome();
        WriteQuietSettings(Home());
        const std::unique_ptr<QProcess> game = StartGame(Home());
        ASSERT_TRUE(game->waitForStarted(5000));
        QString id;
        for (int tenth = 0; tenth < 100 && id.isEmpty() && game->state() == QProcess::Running; ++tenth) {
            game->waitForFinished(100);
            id = MainWindowOf(game->processId());
        }
        ASSERT_FALSE(id.isEmpty()) << "no window";
        // The player hides the counters window (C): an option changed in the session. It is
        // looked for first: a slow start shows it only after the main window.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !WindowNamed(game->processId(), QStringLiteral("Counters")).isEmpty(); }, 5000));
        Run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        Run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("c")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return WindowNamed(game->processId(), QStringLiteral("Counters")).isEmpty(); }, 5000));
        test::ExpectEndedAsAltF4Does(*game, Home(), signal, name);
        EXPECT_NE(test::ReadFileText(Home() + kSettingsFileName).find("\r\ndoShowCounters=0\r\n"),
                  std::string::npos);
    }
}

// The video's name went through Qt's decoding as UTF-8: a path with other bytes (a name made
// on a system with another encoding) was not found, and the game started without a word.
TEST_F(X11GameStartTest, AVideoWhosePathIsNoUtf8PlaysAtTheStart) {
    WriteQuietSettings(Home());
    const std::vector<uint8_t> video = test::HandBeginner().Bytes();
    std::ofstream(Home() + "vid\xe9o \xff.qvf", std::ios::binary)
        .write(reinterpret_cast<const char*>(video.data()), static_cast<std::streamsize>(video.size()));
    std::unique_ptr<QProcess> game = GameOn(Home());
    // QProcess hands its arguments on as UTF-8; a shell gives the game the name's own bytes.
    game->start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$1$(printf 'vid\\351o \\377.qvf')\""),
                 QStringLiteral(QUORLET_GAME_BINARY), QString::fromStdString(Home())});
    ASSERT_TRUE(game->waitForStarted(5000));
    QString main, bar;
    for (int tenth = 0; tenth < 100 && (main.isEmpty() || bar.isEmpty()); ++tenth) {
        if (game->waitForFinished(100)) break;
        if (main.isEmpty()) main = MainWindowOf(game->processId());
        if (bar.isEmpty())
            bar = WindowNamed(game->processId(), QStringLiteral("Replay Progress Control Bar"));
    }
    EXPECT_FALSE(bar.isEmpty()) << "the playback bar did not show";
    ASSERT_FALSE(main.isEmpty());
    EXPECT_EQ(PressAndWaitForEnd(*game, main, QStringLiteral("alt+F4")), 0);
    EXPECT_NE(test::ReadFileText(Home() + "_debug_protocol_last.txt").find("replay load success"),
              std::string::npos);
}

// The game started on the test's program folder with `settings` as its settings file, held
// still (as on a slow machine) from the moment the window manager gives its main window the
// keyboard, while `act` does what the player does then: the player's keys and clicks surely
// come while the start still builds the other windows.
class X11GameStartInputTest : public X11GameStartTest {
  protected:
    void SetUp() override {
        X11GameStartTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(x.Ok());
        ASSERT_TRUE(x.WindowManagerRuns()) << "run under a window manager (tests/x11session.sh)";
    }
    // The main window; 0 when none took the keyboard.
    xcb_window_t StartAndActAtOnce(QProcess& game, const std::string& settings,
                                   const std::function<void(xcb_window_t main)>& act) {
        for (const auto& entry : fs::directory_iterator(Home()))
            fs::remove_all(entry.path());
        std::ofstream(Home() + kSettingsFileName, std::ios::binary) << settings;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORLET_HOME"), QString::fromStdString(Home()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(QUORLET_GAME_BINARY), {});
        if (!game.waitForStarted(5000)) return 0;
        pid_ = static_cast<uint32_t>(game.processId());
        xcb_window_t main = 0;
        for (int ms = 0; ms < 10000 && !main; ++ms) {
            if (const xcb_window_t focus = x.InputFocus(); Ours(focus) && x.ActiveWindow() == focus)
                main = focus;
            else
                usleep(1000);
        }
        if (!main) return 0;
        ::kill(static_cast<pid_t>(pid_), SIGSTOP);
        act(main);
        ::kill(static_cast<pid_t>(pid_), SIGCONT);
        return main;
    }
    bool Ours(xcb_window_t window) { return window != 0 && x.Pid(window) == pid_; }
    // A message box of the game's over `main` (transient for it); 0 when there is none.
    xcb_window_t BoxOver(xcb_window_t main) {
        for (const xcb_window_t w : x.Clients())
            if (w != main && Ours(w) && x.TransientFor(w) == main) return w;
        return 0;
    }
    // BoxOver, waited for up to `tenths` tenths of a second.
    xcb_window_t WaitForBoxOver(xcb_window_t main, int tenths) {
        xcb_window_t box = BoxOver(main);
        for (int tenth = 1; tenth < tenths && !box; ++tenth) {
            usleep(100000);
            box = BoxOver(main);
        }
        return box;
    }
    // Waits until the game ends; false (and the game killed) when it did not within 10 s.
    static bool Ended(QProcess& game) {
        if (game.state() == QProcess::NotRunning || game.waitForFinished(10000)) return true;
        game.kill();
        game.waitForFinished();
        return false;
    }
    static void Close(xcb_window_t window) {
        Run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
        Run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
    }

    test::TX11Display x;
    uint32_t pid_ = 0;
};

// With question marks on, a reminder box came up while the start built the other windows: a
// key and a click made on the main window the moment it showed were lost (the key 3 gave no
// Expert board, the click opened nothing). Without the box, a key that came with the window's
// focus could miss its shortcut.
TEST_F(X11GameStartInputTest, AKeyAndAClickTheMomentTheWindowShowsAreNotLost) {
    for (const bool marks : {true, false}) {
        SCOPED_TRACE(marks ? "question marks on" : "question marks off");
        QProcess game;
        const xcb_window_t main =
            StartAndActAtOnce(game, marks ? "doMarks=1\r\n" : "doMarks=0\r\n", [&](xcb_window_t w) {
                const QPoint cell = x.Client(w).value_or(QRect()).topLeft() + QPoint(40, 120);
                Run({QStringLiteral("key"), QStringLiteral("3"), QStringLiteral("mousemove"),
                     QString::number(cell.x()), QString::number(cell.y()), QStringLiteral("click"),
                     QStringLiteral("1")});
            });
        ASSERT_NE(main, 0u) << "the main window did not show";

        // The reminder, answered with Enter: the box that belongs to the main window (the
        // counters window, shown too, does not).
        const xcb_window_t box = WaitForBoxOver(main, marks ? 50 : 5);
        EXPECT_EQ(box != 0, marks) << "the reminder box";
        if (box) {
            Run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(box)});
            Run({QStringLiteral("key"), QStringLiteral("Return")});
        }
        Close(main);
        EXPECT_TRUE(Ended(game)) << "the game did not close";
        const std::string protocol = test::ReadFileText(Home() + "_debug_protocol_last.txt");
        EXPECT_NE(protocol.find("game start on Exp board 30x16, 99 mines"), std::string::npos) << protocol;
    }
}

// The boss key pressed while the start still built the windows hid the main window, and the
// start's messages (here the reminder about question marks) were dropped: the game ran on
// without them.
TEST_F(X11GameStartInputTest, TheBossKeyDuringTheStartKeepsTheStartsMessages) {
    QProcess game;
    const xcb_window_t main = StartAndActAtOnce(game, "doMarks=1\r\ndoEnableBossKey=1\r\n", [](xcb_window_t) {
        Run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F2")});
    });
    ASSERT_NE(main, 0u) << "the main window did not show";
    // The reminder, owned by the hidden main window, answered with Enter.
    const xcb_window_t box = WaitForBoxOver(main, 50);
    EXPECT_NE(box, 0u) << "the reminder box did not show";
    if (box) {
        Run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(box)});
        Run({QStringLiteral("key"), QStringLiteral("Return")});
    }
    // The boss key brings the window back; then the player closes it.
    Run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F2")});
    Close(main);
    EXPECT_TRUE(Ended(game)) << "the game did not close";
    const std::string protocol = test::ReadFileText(Home() + "_debug_protocol_last.txt");
    EXPECT_NE(protocol.find("boss-key stealth mode activated"), std::string::npos) << protocol;
}

// Closed the moment it showed, the window went and the program stayed: the close was handled
// before the program's loop ran, and its end with it. A message the start held then (the reminder
// about question marks) is not shown over the closed window: the game ends.
TEST_F(X11GameStartInputTest, AWindowClosedTheMomentItShowsEndsTheGame) {
    for (const bool marks : {false, true}) {
        SCOPED_TRACE(marks ? "a message held" : "no message");
        QProcess game;
        const xcb_window_t main = StartAndActAtOnce(game, marks ? "doMarks=1\r\n" : "doMarks=0\r\n",
                                                    [](xcb_window_t w) { Close(w); });
        ASSERT_NE(main, 0u) << "the main window did not show";
        xcb_window_t box = 0;
        for (int tenth = 0; tenth < 100 && !box && !game.waitForFinished(100); ++tenth)
            box = BoxOver(main);
        EXPECT_EQ(box, 0u) << "a message box showed";
        if (box) game.kill(); // it would wait for the answer
        EXPECT_TRUE(Ended(game)) << "the game did not end";
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
    }
}

} // namespace
} // namespace quorlet
