// Start-up pieces of the main window: the single-instance lock and the debug window's place.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

// After the Qt headers: X11 headers define macros that clash with Qt's names.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Fdebug.h"
#include "app/firstpaint.h"
#include "app/programwindows.h"
#include "app/stats/FHistory.h"
#include "core/debuglog.h"
#include "core/programfolder.h"
#include "core/safewrite.h"
#include "core/startup.h"
#include "platform/singleinstance.h"
#include "platform/x11.h"
#include "settings/settingsfile.h"
#include "stats/gamerecord.h"
#include "stats/historyfile.h"
#include "test_fmain_fixture.h"
#include "ui/x11wm.h"

namespace {

// Holds the first copy by the kernel while armed until Release, or for five seconds at most, and
// tells whether Release came while it was held.
class TCopyHold {
  public:
    // Armed while it lives: a test that made no copy leaves no hold for the next copy.
    class TArmed {
      public:
        explicit TArmed(TCopyHold& hold) : hold_(hold) {}
        TArmed(const TArmed&) = delete;
        TArmed& operator=(const TArmed&) = delete;
        ~TArmed() { hold_.Disarm(); }

      private:
        TCopyHold& hold_;
    };
    [[nodiscard]] TArmed Arm() {
        const std::lock_guard lock(mutex_);
        armed_ = true;
        released_ = false;
        outcome_.reset();
        return TArmed(*this);
    }
    void Disarm() {
        const std::lock_guard lock(mutex_);
        armed_ = false;
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    void HoldIfArmed() {
        std::unique_lock lock(mutex_);
        if (!armed_) return;
        armed_ = false;
        holding_ = true;
        changed_.notify_all();
        outcome_ = changed_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
        holding_ = false;
    }
    // Waits, five seconds at most, until a copy is held; true when one is.
    bool WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return holding_; });
    }
    std::optional<bool> Outcome() {
        const std::lock_guard lock(mutex_);
        return outcome_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool released_ = false;
    bool holding_ = false;
    std::optional<bool> outcome_;
};

TCopyHold gCopyHold;

} // namespace

// Stands in for the C library's call in this test program.
extern "C" ssize_t copy_file_range(int in, off64_t* inAt, int out, off64_t* outAt, size_t length,
                                   unsigned int flags) {
    gCopyHold.HoldIfArmed();
    return static_cast<ssize_t>(::syscall(SYS_copy_file_range, in, inAt, out, outAt, length, flags));
}

namespace quorlet {
namespace {

// Every spelling of one folder meets one lock, other folders have their own, an instance that
// allows company only marks itself as running, and a killed instance keeps nothing locked (a
// socket file outlived its instance and had to be told apart from a live one).
TEST_F(MainWindowTest, TheFolderLockIsOnePerFolderAndEndsWithItsProcess) {
    namespace fs = std::filesystem;
    // Inside the folder, so that it goes with the folder whatever the test comes to.
    const std::string link = Home() + "link/";
    fs::create_directory_symlink(Home(), link.substr(0, link.size() - 1));
    const std::string other = Home() + "other/";
    fs::create_directories(other);
    {
        TSingleInstance first, second, elsewhere;
        ASSERT_TRUE(first.Open(Home()));
        EXPECT_TRUE(first.HoldsFolder());
        EXPECT_FALSE(first.OthersRunning());
        ASSERT_TRUE(second.Open(link));
        EXPECT_FALSE(second.HoldsFolder());
        EXPECT_TRUE(first.OthersRunning());
        ASSERT_TRUE(elsewhere.Open(other));
        EXPECT_TRUE(elsewhere.HoldsFolder());
        EXPECT_FALSE(elsewhere.OthersRunning());

        // The first allows company: a later one takes the folder, and sees both running.
        first.LetFolderGo();
        TSingleInstance later;
        ASSERT_TRUE(later.Open(Home()));
        EXPECT_TRUE(later.HoldsFolder());
        EXPECT_TRUE(later.OthersRunning());
    }
    // The lock is the folder's own: nothing is made in it.
    EXPECT_EQ(test::FilesIn(Home()), (std::vector<std::string>{"link", "other"}));

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t parent = ::getpid();
    // The paused child shares ctest's output pipe: it must not outlive a failed check here (ctest
    // would wait for it until its time-out), nor this program.
    struct TChild {
        pid_t pid = -1;
        void Kill() {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
            pid = -1;
        }
        ~TChild() { Kill(); }
    } child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
        ::close(ready[0]);
        TSingleInstance held;
        const char answer = held.Open(Home()) && held.HoldsFolder() ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    const bool told = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    ASSERT_TRUE(told);
    EXPECT_EQ(answer, 'y');
    {
        TSingleInstance refused;
        ASSERT_TRUE(refused.Open(Home()));
        EXPECT_FALSE(refused.HoldsFolder());
    }
    child.Kill();
    TSingleInstance after;
    ASSERT_TRUE(after.Open(Home()));
    EXPECT_TRUE(after.HoldsFolder());
}

// A path that is no folder cannot be locked: the start is told why (and goes on without the
// test), and the node stays as it was.
TEST_F(MainWindowTest, APathThatIsNoFolderCannotBeLockedAndSaysWhy) {
    namespace fs = std::filesystem;
    const std::string path = Home() + "not-a-folder";
    const std::function<void()> makers[] = {
        [&] { std::ofstream(path) << "kept"; },
        [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
        [&] { fs::create_symlink(Home() + "missing", path); },
    };
    for (const auto& make : makers) {
        fs::remove_all(path);
        make();
        const auto kind = fs::symlink_status(path).type();
        TSingleInstance instance;
        std::string problem;
        EXPECT_FALSE(instance.Open(path, &problem));
        EXPECT_FALSE(instance.Usable());
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
        EXPECT_EQ(fs::symlink_status(path).type(), kind);
    }
}

// Only five names were cleaned, and at once: a kill's temporary of any other file stayed for
// good. The start removes them all, once the instance lock says no other instance may be writing.
TEST_F(MainWindowTest, TheStartRemovesTheTemporariesOfInterruptedWritesWhenAlone) {
    namespace fs = std::filesystem;
    fs::create_directories(Home() + "replays");
    const std::vector<std::string> temporaries = {Home() + "._autosave_template.txt.x9Y8z7.quorlet-tmp",
                                                  Home() + "replays/.beg_7.qvf.abcdef.quorlet-tmp",
                                                  Home() + ".stats_csv.html.tmp.Ab12Cd"};
    for (const std::string& path : temporaries)
        std::ofstream(path) << "half";
    {
        // An instance that allows company runs on this folder: a fresh temporary may be its own.
        TSingleInstance other;
        ASSERT_TRUE(other.Open(Home()));
        other.LetFolderGo();
        Open();
        for (const std::string& path : temporaries)
            EXPECT_TRUE(fs::exists(path)) << path;
        window.reset();
    }
    Open();
    for (const std::string& path : temporaries)
        EXPECT_FALSE(fs::exists(path)) << path;
}

// The start cleaned only the program folder: a kill while the desktop launcher or the file
// type's files were written left their temporaries in the desktop's folders for good. The
// folders stand outside the program folder, whose own clean-up would empty them.
TEST_F(MainWindowTest, TheStartRemovesOldTemporariesFromTheDesktopsFolders) {
    namespace fs = std::filesystem;
    const std::string user = BesideHome("-user") + "/";
    const std::string data = user + "data/", config = user + "config/", desktop = user + "Desktop/";
    for (const std::string& folder : {data + "applications", data + "mime/packages", config, desktop})
        fs::create_directories(folder);
    std::ofstream(config + "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"" << desktop << "\"\n";
    test::TEnvironment environment;
    environment.Set("XDG_DATA_HOME", data);
    environment.Set("XDG_CONFIG_HOME", config);
    const std::vector<std::string> temporaries = {desktop + ".Minesweeper Quorlet.desktop.AbCdEf.quorlet-tmp",
                                                  data + "applications/.quorlet.desktop.x9Y8z7.quorlet-tmp",
                                                  data + "mime/packages/.quorlet-qvf.xml.000000.quorlet-tmp"};
    const timespec old[2] = {{std::time(nullptr) - kLiveTemporarySeconds - 60, 0},
                             {std::time(nullptr) - kLiveTemporarySeconds - 60, 0}};
    for (const std::string& path : temporaries) {
        std::ofstream(path) << "half";
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    }
    ASSERT_EQ(DesktopFolder() + "/", desktop);
    Open();
    for (const std::string& path : temporaries)
        EXPECT_FALSE(fs::exists(path)) << path;
}

// A window whose creation failed ended the program with status 1 and no trace: the entry
// logged the failure only after the windows (the debug window with them) were gone, and the
// log was no longer saved. The main window failing before it had found the program folder left
// no trace either: the report knew no folder to save the log in.
TEST_F(MainWindowTest, AWindowWhoseCreationFailsLeavesTheFailureInADatedDebugLog) {
    // Throws from the event that `fails` picks, during the windows' creation.
    struct TFailCreation : QObject {
        std::function<bool(QObject*, QEvent*)> fails;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (fails && fails(watched, event)) {
                fails = nullptr;
                throw std::runtime_error("no window");
            }
            return false;
        }
    };
    const struct {
        const char* what;
        std::function<bool(QObject*, QEvent*)> fails;
        bool startupReport; // the debug window's report was made before the failure
    } cases[] = {
        {"the history window, as it sets its title",
         [](QObject* watched, QEvent* event) {
             return event->type() == QEvent::WindowTitleChange && dynamic_cast<THistory*>(watched);
         },
         true},
        {"the main window, as it builds its board, before it has found its folder",
         [](QObject* watched, QEvent* event) {
             const auto* widget = qobject_cast<QWidget*>(watched);
             return event->type() == QEvent::MouseTrackingChange && widget &&
                    dynamic_cast<TMain*>(widget->window());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(Home()))
            std::filesystem::remove_all(entry.path());
        ResetGlobals();
        // As at a real start: the folder is known only once the main window has found it.
        Options.LastPath.clear();
        TFailCreation failure;
        failure.fails = c.fails;
        qApp->installEventFilter(&failure);
        // As the program's entry does.
        try {
            TProgramWindows windows;
            ADD_FAILURE() << "the windows were made";
        } catch (...) {
            qApp->removeEventFilter(&failure);
            ReportApplicationInitFailure();
        }
        qApp->removeEventFilter(&failure);
        EXPECT_EQ(MainWindow(), nullptr) << "the main window's place outlived it";
        std::vector<std::string> logs;
        for (const auto& entry : std::filesystem::directory_iterator(Home()))
            if (entry.path().filename().string().rfind("_Debug_MS_Quorlet_0.47_", 0) == 0)
                logs.push_back(test::ReadFileText(entry.path().string()));
        ASSERT_EQ(logs.size(), 1u);
        const std::string& log = logs[0];
        // The failure on top, the debug window's start-up report under it once it was made.
        EXPECT_EQ(log.find("application initialization failed"), 13u) << log;
        EXPECT_EQ(log.find("path      | " + Home()) != std::string::npos, c.startupReport) << log;
    }
}

// A damaged "stats.dat" larger than the table was copied before the window showed: the start
// waited for the disk. The copy is made once the window is on screen.
TEST_F(MainWindowTest, AHugeDamagedHistoryIsCopiedOnlyOnceTheWindowIsShown) {
    namespace fs = std::filesystem;
    std::ofstream(Home() + "stats.dat") << "not a record";
    fs::resize_file(Home() + "stats.dat", 20'000'003);
    auto copies = [this] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(Home()))
            n += entry.path().filename().string().rfind("stats_corrupt_", 0) == 0;
        return n;
    };
    window = std::make_unique<TMain>();
    EXPECT_EQ(copies(), 0);
    EXPECT_EQ(fs::file_size(Home() + "stats.dat"), 20'000'003u);
    window->show();
    for (int wait = 0; wait < 200 && messages.empty(); ++wait)
        QTest::qWait(50);
    EXPECT_EQ(copies(), 1);
    EXPECT_EQ(fs::file_size(Home() + "stats.dat"), 0u);
    EXPECT_EQ(messages, std::vector<std::string>{"History file manual corruption detected"});
}

// The copy of a damaged "stats.dat" was made on the window's thread: a gigabyte held the window
// for about three seconds. Here the copy waits until the window's thread has handled a timer,
// which it can only do while the copy runs elsewhere.
TEST_F(MainWindowTest, TheWindowRunsOnWhileADamagedHistoryIsCopied) {
    namespace fs = std::filesystem;
    std::ofstream(Home() + "stats.dat") << "not a record";
    const auto armed = gCopyHold.Arm();
    Open();
    QTimer::singleShot(0, [] { gCopyHold.Release(); });
    for (int wait = 0; wait < 200 && messages.empty(); ++wait)
        QTest::qWait(50);
    EXPECT_EQ(gCopyHold.Outcome(), std::optional<bool>(true)) << "the copy held the window's thread";
    EXPECT_EQ(messages, std::vector<std::string>{"History file manual corruption detected"});
    EXPECT_EQ(fs::file_size(Home() + "stats.dat"), 0u);
}

// A hold armed by a test that then made no copy stayed armed: the next copy in this program
// waited five seconds for a release that never came.
TEST_F(MainWindowTest, ACopyHoldArmedForNothingHoldsNoLaterCopy) {
    { const auto armed = gCopyHold.Arm(); }
    std::ofstream(Home() + "from") << "bytes";
    const int in = ::open((Home() + "from").c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open((Home() + "to").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    EXPECT_EQ(copy_file_range(in, nullptr, out, nullptr, 5, 0), 5);
    ::close(in);
    ::close(out);
    EXPECT_EQ(gCopyHold.Outcome(), std::nullopt) << "the copy was held";
}

// The copy of a damaged "stats.dat" ran on after the window was closed: beside the program's
// end, and after the folder's lock was let go (a new start could then remove its temporary or
// copy the file a second time). The close asks it to stop and waits for it: no temporary is
// left, and the history stays as it was found, for the next start to copy.
TEST_F(MainWindowTest, ClosingTheWindowStopsTheCopyOfADamagedHistoryAndLeavesNoTrace) {
    namespace fs = std::filesystem;
    std::ofstream(Home() + "stats.dat") << "not a record";
    const auto armed = gCopyHold.Arm();
    Open();
    ASSERT_TRUE(gCopyHold.WaitUntilHeld());
    // Set free only once the close below has asked the copy to stop and waits for it.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        gCopyHold.Release();
    });
    window->close();
    const std::optional<bool> held = gCopyHold.Outcome();
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(Home())) {
        const std::string name = entry.path().filename().string();
        if (IsSafeWriteTempName(name) || name.rfind("stats_corrupt_", 0) == 0) left.push_back(name);
    }
    release.join();
    EXPECT_EQ(held, std::optional<bool>(true)) << "the close did not wait for the copy";
    EXPECT_EQ(left, std::vector<std::string>{});
    EXPECT_EQ(test::ReadFileText(Home() + "stats.dat"), "not a record");
    EXPECT_TRUE(messages.empty());
}

// Work handed to the background after the close (the copy of a large damaged history waits
// for the window to show) started a thread that nothing waited for: it is asked to stop at once.
TEST_F(MainWindowTest, WorkHandedToTheBackgroundAfterTheCloseIsAskedToStopAtOnce) {
    Open();
    window->close();
    // Shared with the work and its end: a thread started after all runs them later (the
    // window's end waits for it), when this test's own variables are gone.
    const auto stopped = std::make_shared<std::atomic<int>>(-1); // -1: not run
    const auto followed = std::make_shared<std::atomic<bool>>(false);
    UiHooks.RunInBackground([stopped](const std::atomic<bool>& stop) { *stopped = stop.load() ? 1 : 0; },
                            [followed] { *followed = true; });
    EXPECT_EQ(stopped->load(), 1) << "-1: the work was left to a thread; 0: it was not asked to stop";
    EXPECT_TRUE(followed->load());
}

// The window's own cursor picture was read by the picture reader from "cursor.bmp": a fifo of
// that name stopped the start before the window existed.
TEST_F(MainWindowTest, AFifoOrAHugeFileNamedCursorBmpLeavesTheBuiltInCursor) {
    namespace fs = std::filesystem;
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a fifo" : "a huge file");
        fs::remove(Home() + "cursor.bmp");
        if (fifo) {
            ASSERT_EQ(::mkfifo((Home() + "cursor.bmp").c_str(), 0600), 0);
        } else {
            std::ofstream(Home() + "cursor.bmp") << "BM";
            fs::resize_file(Home() + "cursor.bmp", uintmax_t{1} << 30);
        }
        Open();
        ASSERT_NE(window->Cur, nullptr);
        EXPECT_FALSE(window->Cur->pixmap().isNull());
        window.reset();
    }
}

// The program's start paints its window before it reads the history, and reads it before any
// input: without the split the first paint waited for a full "stats.dat" to be decoded.
TEST_F(MainWindowTest, APaintFirstStartPaintsTheWindowThenReadsTheHistory) {
    {
        std::ofstream out(Home() + "stats.dat", std::ios::binary);
        TGameRecord r;
        r.day = 3, r.month = 4, r.year = 2026, r.level = 1, r.timeSec = 20, r.bbbv = 30;
        for (int i = 0; i < 2; ++i) {
            const THistoryFileRecord bytes = EncodeHistoryRecord(r);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
    }
    window = std::make_unique<TMain>("debugmode", nullptr, TMain::TStartupPaint::PaintFirst);
    ASSERT_TRUE(window->StartedUp());
    EXPECT_EQ(HistoryRecordCount(), 0u);
    EXPECT_EQ(DebugModeFlag, 0) << "the command line comes after the history";

    struct TPaints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    window->installEventFilter(&paints);
    ShowAndAwaitFirstPaint(window.get());
    window->removeEventFilter(&paints);
    EXPECT_TRUE(window->isVisible());
    EXPECT_GE(paints.count, 1);

    window->FinishStartup();
    EXPECT_EQ(HistoryRecordCount(), 2u);
    EXPECT_EQ(LevelGameCounts[1], 2u);
    EXPECT_EQ(DebugModeFlag, 1);
    window->FinishStartup(); // once only
    EXPECT_EQ(HistoryRecordCount(), 2u);
}

TEST_F(MainWindowTest, DebugWindowOpensCentredAndInsideTheScreen) {
    TMain& main = Open();
    Tdebug debug(&main);
    const QRect screen = main.screen()->geometry();
    // Near the right edge the window is pushed back to end at it; in the middle it is centred.
    for (const QPoint at : {QPoint(screen.width() - main.frameGeometry().width(), 100), QPoint(200, 100)}) {
        SCOPED_TRACE(at.x());
        main.move(at);
        main.setEnabled(true);
        main.ShowDebugProtocol1Click();
        const QRect frame = debug.frameGeometry();
        const QRect m = main.frameGeometry();
        const int centred = m.left() + m.width() / 2 - frame.width() / 2;
        EXPECT_EQ(frame.left(), std::clamp(centred, 0, screen.width() - frame.width()));
        EXPECT_LE(frame.right(), screen.right());
        EXPECT_GE(frame.top(), 0);
        EXPECT_FALSE(main.isEnabled());
        debug.hide();
    }
    main.setEnabled(true);
}

// Plug-ins load while the main window is made, before the debug window exists: their lines
// were dropped. They show in the window, older than its start-up report.
TEST_F(MainWindowTest, PluginLinesLoggedBeforeTheDebugWindowExistsShowInIt) {
    Options.doSeekPlugins = true;
    SaveSettings();
    std::filesystem::create_directories(Home() + "plugins");
    std::filesystem::copy_file(std::string(QUORLET_TEST_PLUGIN_DIR) + "/libplugin_throws.so",
                               Home() + "plugins/c.so");
    TMain& main = Open();
    Tdebug debug(&main);
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_D);
    ASSERT_TRUE(debug.isVisible());
    QStringList shown = debug.dm->toPlainText().split(QLatin1Char('\n'));
    for (QString& line : shown)
        line = line.mid(13);
    const qsizetype report = shown.indexOf(QStringLiteral("path      | ") + QString::fromStdString(Home()));
    const qsizetype failed = shown.indexOf(QStringLiteral("#plugins load error"));
    const qsizetype searching = shown.indexOf(QStringLiteral("searching plugins..."));
    ASSERT_GE(report, 0);
    EXPECT_GT(failed, report);
    EXPECT_GT(searching, failed);
    main.setEnabled(true);
}

// A widget that counts the keys and the clicks it is given, and the clicks of one button made
// while the other is held (a chord on the board).
class TKeyCounter : public QWidget {
  public:
    int keys = 0;
    int clicks = 0;
    int chords = 0;

  protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent* event) override {
        ++clicks;
        chords += event->buttons().testFlag(Qt::LeftButton) && event->buttons().testFlag(Qt::RightButton);
    }
};

class X11StartupHoldTest : public test::EngineTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X11 display";
        EngineTest::SetUp();
    }
    // A key press already on its way from the X server to the program: sent to `window` over the
    // program's own connection, so the server hands it over before it answers anything asked
    // after it.
    static void KeyOnItsWay(const QWidget& window) {
        static uint32_t time = 1000;
        xcb_connection_t* c = X11Connection();
        for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
            xcb_key_press_event_t key{};
            key.response_type = type;
            key.detail = 38; // any key: the counter takes them all
            key.time = time += 100;
            key.root = X11RootWindow();
            key.event = static_cast<xcb_window_t>(window.winId());
            key.same_screen = 1;
            xcb_send_event(c, 0, key.event,
                           type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&key));
        }
        xcb_flush(c);
    }
};

// A key pressed just before the start ended was read only after the box of the start's messages
// had opened: it went to the window under the box and was lost.
TEST_F(X11StartupHoldTest, AKeyOnItsWayWhenTheStartEndsIsHandledBeforeTheHeldMessages) {
    TKeyCounter window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int missed = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        int keysAtTheBox = -1;
        UiHooks.ShowMessageBox = [&](const std::string&) { keysAtTheBox = window.keys; };
        const int before = window.keys;
        {
            TStartupMessageHold hold;
            ShowMessageBox("held");
            KeyOnItsWay(window);
            hold.End([] { return true; });
        }
        missed += keysAtTheBox != before + 1;
    }
    EXPECT_EQ(missed, 0) << "of 20 keys";
}

// The box of the start's messages blocks the window under it as it opens, and the window manager
// gives it the keyboard a moment later: a key and a click the player made on the window then were
// lost. They are handed on once the box is answered, a left click made with the right button held
// as a chord. A click on another window of the game's (the counters window), which the box blocks,
// is not handed on: neither to that window nor to this one.
TEST_F(X11StartupHoldTest, AKeyAndAClickOnTheWindowAsTheBoxOpensAreHandedOnOnceItIsAnswered) {
    TKeyCounter window;
    // The key is a shortcut, which only an active window's keys find.
    int shortcuts = 0;
    QAction level(&window);
    level.setShortcut(QKeySequence(Qt::Key_3));
    QObject::connect(&level, &QAction::triggered, [&] { ++shortcuts; });
    window.addAction(&level);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Beside it, as the counters window stands: on top, not taking the keyboard when shown.
    TKeyCounter counters;
    counters.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    counters.setAttribute(Qt::WA_ShowWithoutActivating);
    counters.resize(100, 100);
    counters.move(window.frameGeometry().right() + 20, window.frameGeometry().top());
    counters.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&counters));
    // The player's key and clicks, through the X server's test devices as a keyboard and a mouse
    // give them.
    const auto over = [](const QWidget& w) {
        const QPoint at = w.mapToGlobal(QPoint(50, 50));
        return QStringList{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
    };
    const QStringList click{QStringLiteral("click"), QStringLiteral("1")};
    const struct {
        const char* what;
        QStringList act;
        int shortcuts, clicks, chords;
    } cases[] = {
        {"a key and a click on the window",
         QStringList{QStringLiteral("key"), QStringLiteral("3")} + over(window) + click, 1, 1, 0},
        {"a left click with the right button held",
         over(window) + QStringList{QStringLiteral("mousedown"), QStringLiteral("3")} + click +
             QStringList{QStringLiteral("mouseup"), QStringLiteral("3")},
         0, 2, 1},
        {"a click on the counters window", over(counters) + click, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        shortcuts = window.keys = window.clicks = window.chords = counters.clicks = 0;
        bool inFront = false;
        UiHooks.ShowMessageBox = [&](const std::string& text) {
            // They reach the program only once the box has opened.
            test::Xdotool(c.act);
            QMessageBox box(QMessageBox::Information, QStringLiteral("start"), QString::fromStdString(text),
                            QMessageBox::Yes, &window);
            QTimer::singleShot(0, &box, [&] {
                inFront = QTest::qWaitFor([&] { return box.isActiveWindow(); }, 3000);
                box.done(QMessageBox::Yes);
            });
            box.exec();
        };
        {
            TStartupMessageHold hold(&window);
            ShowMessageBox("held");
            hold.End([] { return true; });
        }
        // What was handed on is back from the X server and handled.
        X11TakeInPendingEvents(QEventLoop::AllEvents);
        QCoreApplication::processEvents();
        EXPECT_TRUE(inFront) << "the window manager did not put the box in front";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return shortcuts == c.shortcuts && window.clicks == c.clicks && window.chords == c.chords;
            },
            3000))
            << shortcuts << " shortcuts, " << window.clicks << " clicks, " << window.chords << " chords";
        EXPECT_EQ(window.keys, 0);
        EXPECT_EQ(counters.clicks, 0) << "a click on a window the box blocked was handed on";
    }
}

} // namespace
} // namespace quorlet
