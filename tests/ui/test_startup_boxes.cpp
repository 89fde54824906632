// The boxes the start shows, as the player gets them: their icon, buttons and title, and what the
// player's input and the game clock do while they wait.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BoardView.h"
#include "app/FMain.h"
#include "app/programwindows.h"
#include "app/uihooks_qt.h"
#include "core/FData.h"
#include "core/qvf.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "test_fmain_fixture.h"
#include "testutil.h"
#include "ui/x11wm.h"

namespace quorlet {
namespace {

struct TShownBox {
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QString title, text;
};

// The title the program's entry gives until the main window names the program.
void ProvisionalTitle() {
    QCoreApplication::setApplicationName(QStringLiteral("warning"));
}

// Calls `answer` with every message box that comes up while `start` runs, once it is the active
// window, and records what it showed.
std::vector<TShownBox> BoxesOf(const std::function<void()>& start,
                               const std::function<void(QMessageBox*)>& answer) {
    std::vector<TShownBox> shown;
    QTimer poll;
    QPointer<QMessageBox> seen;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == seen || !box->isActiveWindow()) return;
        seen = box;
        shown.push_back({box->icon(), box->standardButtons(), box->windowTitle(), box->text()});
        answer(box);
    });
    poll.start(20);
    start();
    return shown;
}

class StartupBoxesTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        entryName_ = QCoreApplication::applicationName();
    }
    void TearDown() override {
        QCoreApplication::setApplicationName(entryName_);
        MainWindowTest::TearDown();
    }
    // The player presses the box's button.
    static void Press(QMessageBox* box) {
        QAbstractButton* button = box->buttons().value(0);
        if (button) QTest::mouseClick(button, Qt::LeftButton);
    }

  private:
    QString entryName_;
};

// The refusal of a second start was an information box with a Yes button titled "warning", and
// the message about an unusable program folder was titled "warning" too: both show before the
// main window has named the program.
TEST_F(StartupBoxesTest, TheStartsOwnBoxesCarryTheApplicationsTitle) {
    TMain& first = Open();
    ASSERT_TRUE(first.StartedUp());
    InstallQtUiHooks();
    const std::vector<TShownBox> refusal = BoxesOf(
        [] {
            ProvisionalTitle();
            TMain second;
            EXPECT_FALSE(second.StartedUp());
        },
        Press);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(refusal[0].icon, QMessageBox::Warning);
    EXPECT_EQ(refusal[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(refusal[0].title.toStdString(), "Minesweeper Quorlet");
    EXPECT_TRUE(refusal[0].text.startsWith(QStringLiteral("Minesweeper Quorlet already running.")));
    first.close();

    // A program folder that is a file.
    test::TEnvironment environment;
    const std::string file = Home() + "a-file";
    std::ofstream(file) << "x";
    environment.Set("QUORLET_HOME", file);
    const std::vector<TShownBox> folder = BoxesOf(
        [] {
            ProvisionalTitle();
            TMain alone;
            alone.close();
        },
        Press);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0].icon, QMessageBox::Information);
    EXPECT_EQ(folder[0].title.toStdString(), "Minesweeper Quorlet");
    EXPECT_TRUE(folder[0].text.startsWith(QStringLiteral("The program folder cannot be used")))
        << folder[0].text.toStdString();
}

class X11StartupBoxesTest : public StartupBoxesTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X11 display";
        ASSERT_TRUE(x.Ok());
        ASSERT_TRUE(x.WindowManagerRuns()) << "run under a window manager (tests/x11session.sh)";
        StartupBoxesTest::SetUp();
    }
    void TearDown() override {
        windows.reset();
        StartupBoxesTest::TearDown();
    }

    test::TX11Display x;
    std::unique_ptr<TProgramWindows> windows;
};

// The player clicks the board's cell (3, 3) with the mouse as soon as the main window is there:
// while the start builds its other windows, after the main window's first paint.
class TClickAsTheWindowAppears : public QObject {
  public:
    bool made = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        TMain* main = MainWindow();
        if (!made && event->type() == QEvent::WindowTitleChange && main && watched != main &&
            main->isVisible()) {
            made = true;
            const QPoint at = main->box->mapTo(main, QPoint(3 * 16 + 8, 3 * 16 + 8));
            test::Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"),
                           QString::number(main->winId()), QString::number(at.x()), QString::number(at.y()),
                           QStringLiteral("click"), QStringLiteral("1")});
        }
        return QObject::eventFilter(watched, event);
    }
};

// The program started as the player starts it, with question marks on (and `video` named on the
// command line): `atTheBox` runs with each box of the start in front, before the player answers
// it with Return.
std::vector<TShownBox> StartWithQuestionMarks(std::unique_ptr<TProgramWindows>& windows,
                                              const std::string& home, const std::string& video,
                                              const std::function<void()>& atTheBox) {
    ApplyDefaultSettings();
    Options.doMarks = true;
    Options.LastPath = home;
    EXPECT_TRUE(SaveSettings());
    ResetGlobals();
    Options.LastPath = home;
    InstallQtUiHooks();
    return BoxesOf(
        [&] {
            ProvisionalTitle();
            windows = std::make_unique<TProgramWindows>(video, TMain::TStartupPaint::PaintFirst);
        },
        [&](QMessageBox*) {
            atTheBox();
            test::Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        });
}

// With question marks on, a click on the board made as the window appeared was handled before the
// reminder box showed: the game started, and its clock ran behind the box (003 after Yes).
TEST_F(X11StartupBoxesTest, AClickAsTheWindowAppearsWaitsForTheReminderAndNoClockRunsBehindIt) {
    TClickAsTheWindowAppears click;
    qApp->installEventFilter(&click);
    bool waitingFirstClick = false, clockRuns = true;
    const std::vector<TShownBox> boxes = StartWithQuestionMarks(windows, Home(), {}, [&] {
        waitingFirstClick = WaitingFirstClick != 0;
        clockRuns = GameTimerEnabled != 0;
    });
    qApp->removeEventFilter(&click);
    ASSERT_TRUE(click.made);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Do not forget to check the marks off")));
    EXPECT_TRUE(waitingFirstClick) << "the click started the game before the box";
    EXPECT_FALSE(clockRuns) << "a clock ran behind the box";
    // The click is handed on once the box is answered: it starts the game then.
    EXPECT_TRUE(QTest::qWaitFor([] { return !WaitingFirstClick; }, 3000)) << "the click was lost";
    EXPECT_NE(VisibleBoard[3][3], csCovered);
    EXPECT_EQ(GameClock.seconds, 0);
}

// A video named on the command line played behind the reminder box; it waits for the answer.
TEST_F(X11StartupBoxesTest, AVideoNamedOnTheCommandLineWaitsForTheReminder) {
    // A won game of some seconds saved as a video.
    Open();
    QTest::mouseClick(window->box, Qt::LeftButton, {}, CellCentre(3, 3));
    for (int tick = 0; tick < 300; ++tick)
        window->timerTimer();
    WinGameByClicks();
    ASSERT_TRUE(GameOver);
    const std::string video = Home() + "won.qvf";
    ASSERT_TRUE(SaveReplayFile(video));
    window.reset();
    bool clockRuns = true;
    uint32_t played = 0;
    const std::vector<TShownBox> boxes = StartWithQuestionMarks(windows, Home(), video, [&] {
        clockRuns = GameTimerEnabled != 0;
        played = VideoPlaybackIndex;
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(clockRuns) << "the video played behind the box";
    EXPECT_EQ(ReplayMode, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return VideoPlaybackIndex > played; }, 3000))
        << "the video did not go on after the answer";
}

} // namespace
} // namespace quorlet
