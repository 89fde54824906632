// The game on a Wayland desktop: on Qt's own Wayland platform (suites Wayland*) and on XWayland,
// xcb inside the Wayland session (suites XWayland*). The ctest entries ui_tests_wayland and
// ui_tests_xwayland run them in a headless weston of their own (tests/waylandsession.sh), which
// has no keyboard or pointer: the keys' menu items are triggered as the keys trigger them.
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/BoardView.h"
#include "app/FMain.h"
#include "app/FProgressBar.h"
#include "app/messagebox.h"
#include "app/programwindows.h"
#include "app/settings/FOptions.h"
#include "app/stats/FCounters.h"
#include "app/stats/FHistory.h"
#include "app/stats/Flhs_gain.h"
#include "core/FData.h"
#include "core/uihooks.h"
#include "jpegdecode.h"
#include "kit/KitGlobalHotKey.h"
#include "kit/KitTimer.h"
#include "kit/KitTrayIcon.h"
#include "platform/session.h"
#include "settings/settingsfile.h"
#include "stats/counters.h"
#include "testutil.h"
#include "ui/signalend.h"

namespace quorlet {

// The desktop's screenshot portal as a test has it answer: each request answers `response`
// with the picture file `picture`, on the request's object, as the portal does.
class TFakeScreenshotPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")

  public:
    uint response = 0;
    QString picture;
    QVariantMap options;

  public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& requested) {
        options = requested;
        QString sender = QDBusConnection::sessionBus().baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, requested.value(QStringLiteral("handle_token")).toString());
        // After the reply, as the desktop answers once the picture is taken.
        QTimer::singleShot(0, this, [this, path] {
            QDBusMessage answer = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            answer << response
                   << QVariantMap{{QStringLiteral("uri"), QUrl::fromLocalFile(picture).toString()}};
            QDBusConnection::sessionBus().send(answer);
        });
        return QDBusObjectPath(path);
    }
};

namespace {

namespace fs = std::filesystem;

const std::string kNoFullScreen = "A picture of the whole screen is not available in this session.";

using test::FilesIn;
using test::LoggedCount;

bool OneColour(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != rgb.pixel(0, 0)) return false;
    return true;
}

// The program's windows as the player's start makes them, on the display the suite needs.
class WaylandSessionTest : public test::EngineTest {
  protected:
    explicit WaylandSessionTest(TDisplayKind kind = TDisplayKind::Wayland) : kind_(kind) {}
    void SetUp() override {
        if (DisplayKind() != kind_) GTEST_SKIP() << "runs in a Wayland session (tests/waylandsession.sh)";
        EngineTest::SetUp();
        UiHooks.ShowMessageBox = [this](const std::string& text) { messages.push_back(text); };
    }
    void TearDown() override {
        windows.reset();
        EngineTest::TearDown();
    }
    TMain* Start() {
        windows = std::make_unique<TProgramWindows>();
        TMain* main = windows->mainWindow.get();
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        return main;
    }
    // Returns once the compositor has handled every request made so far: a window shown now is
    // exposed only after them.
    static void SyncWithCompositor() {
        QWindow probe;
        probe.resize(8, 8);
        probe.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&probe));
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TProgramWindows> windows;
    std::vector<std::string> messages;

  private:
    TDisplayKind kind_;
};

using WaylandTest = WaylandSessionTest;

// A game: left clicks on covered cells until it ends.
void PlayToTheEnd(TMain* main) {
    const auto centre = [](int c, int r) { return QPoint(c * 16 + 8, r * 16 + 8); };
    QTest::mouseClick(main->box, Qt::LeftButton, {}, centre(3, 3));
    EXPECT_EQ(WaitingFirstClick, 0);
    for (int r = 0; r <= LastRow && !GameOver; ++r)
        for (int c = 0; c <= LastColumn && !GameOver; ++c)
            if (VisibleBoard[c][r] == csCovered)
                QTest::mouseClick(main->box, Qt::LeftButton, {}, centre(c, r));
    EXPECT_EQ(GameOver, 1);
}

TEST_F(WaylandTest, TheGameStartsAndPlaysAndTheLogNamesThePlatform) {
    TMain* main = Start();
    EXPECT_EQ(LoggedCount("display   | wayland"), 1);
    PlayToTheEnd(main);
    EXPECT_EQ(LoggedCount("game start on Beg board 8x8, 10 mines"), 1);
}

// Qt reports places such as (-3,-30) on Wayland, where the compositor places every window: a
// session that only played, replayed its game and looked at its statistics saved them as the
// player's, and the next X11 start put the counters and the playback bar over the main window.
// The places of the last session that had them stay as they were; a size the player chose is
// kept.
TEST_F(WaylandTest, NoPlaceIsSavedThatThePlayerDidNotChoose) {
    const std::vector<std::pair<std::string, std::string>> places = {
        {"posMainX", "300"},     {"posMainY", "200"},        {"posCountersX", "520"},
        {"posCountersY", "210"}, {"posProgressBarX", "100"}, {"posProgressBarY", "691"},
        {"posHistX", "40"},      {"posHistY", "50"}};
    std::string settings;
    for (const auto& [key, value] : places)
        settings += key + "=" + value + "\r\n";
    std::ofstream(Home() + kSettingsFileName, std::ios::binary) << settings;
    TMain* main = Start();
    ShowCountersWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows->counters.get()));
    PlayToTheEnd(main);
    main->btnPreviewReplay->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows->progressBar.get()));
    main->StatisticsBtn->trigger();
    THistory* history = windows->historyWindow.get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    history->resize(history->width() + 40, history->height());
    const int historyWidth = history->width();
    history->close();
    main->PreferencesBtn->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows->optionsWindow.get()));
    windows->optionsWindow->close();
    main->close();
    const std::string saved = test::ReadFileText(Home() + kSettingsFileName);
    for (const auto& [key, wanted] : places)
        EXPECT_EQ(test::SettingValue(saved, key), wanted) << key;
    EXPECT_EQ(test::SettingValue(saved, "posHistW"), std::to_string(historyWidth));
}

// Alt+F2 minimised the main window, and Qt's report of a normal window that follows at once on
// Wayland was taken for the player's restore: the counters window came straight back, and the
// log said "restored" in the same moment. The windows stay minimised; the key is not grabbed,
// and the log says once that it is not global here.
TEST_F(WaylandTest, TheMenusAltF2MinimisesTheWindowsAndTheyStayMinimised) {
    Options.doEnableBossKey = true;
    TMain* main = Start();
    ShowCountersWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows->counters.get()));
    EXPECT_FALSE(main->bossBtn->Registered());
    EXPECT_FALSE(main->BossKeyCanRestore);
    main->BossKeyBtn->trigger();
    EXPECT_EQ(BossKeyHidden, 1);
    // Qt reports the window normal again; the compositor keeps it minimised.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !(main->windowHandle()->windowStates() & Qt::WindowMinimized); }, 3000));
    SyncWithCompositor();
    EXPECT_EQ(BossKeyHidden, 1) << "taken for the player's restore";
    EXPECT_EQ(LoggedCount("boss-key normal mode restored"), 0);
    EXPECT_FALSE(windows->counters->isVisible());
    EXPECT_TRUE(main->isVisible()) << "a hidden window leaves no way back";
    // While the game keeps the keyboard (a desktop that does not minimise), the key brings the
    // windows back; the note is not repeated.
    main->BossKeyBtn->trigger();
    EXPECT_EQ(BossKeyHidden, 0);
    EXPECT_TRUE(windows->counters->isVisible());
    main->BossKeyBtn->trigger();
    EXPECT_EQ(BossKeyHidden, 1);
    EXPECT_EQ(
        LoggedCount("boss key: Alt+F2 is not global in a Wayland session; it minimises the windows while the "
                    "game has the keyboard"),
        1);
}

// F12, Ctrl+F12 and Shift+F12 said "Cannot save file" (Qt reads no screen on Wayland). The
// window pictures are the game's own active window as it draws itself; the whole screen, with no
// portal to ask, is said to be unavailable, and nothing is saved.
TEST_F(WaylandTest, F12AndCtrlF12SaveTheGamesWindowAndShiftF12SaysWhenNoPortalAnswers) {
    TMain* main = Start();
    QTest::mouseClick(main->box, Qt::LeftButton, {}, QPoint(8, 8));
    main->MakeJPGScreenshotBtn->trigger();
    main->MakeBMPScreenshotBtn->trigger();
    ASSERT_EQ(FilesIn(Home() + "screenshots"),
              (std::vector<std::string>{"ScreenShot_0000.bmp", "ScreenShot_0000.jpg"}));
    const QImage drawn = main->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bitmap(QString::fromStdString(Home() + "screenshots/ScreenShot_0000.bmp"));
    EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32), drawn);
    EXPECT_FALSE(OneColour(bitmap));
    test::TDecodedJpeg jpeg;
    ASSERT_TRUE(test::DecodeJpeg(test::ReadFileText(Home() + "screenshots/ScreenShot_0000.jpg"), jpeg));
    EXPECT_EQ(QSize(jpeg.width, jpeg.height), drawn.size());
    EXPECT_TRUE(messages.empty());

    main->MakeFULLScreenshotBtn->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 5000));
    EXPECT_EQ(messages, std::vector<std::string>{kNoFullScreen});
    EXPECT_EQ(FilesIn(Home() + "screenshots").size(), 2u);
}

// The whole screen comes from the desktop's portal: its picture is saved, a "no" of the player
// in the portal's dialog saves and says nothing, any other end is said.
TEST_F(WaylandTest, ShiftF12SavesThePortalsPictureOfTheWholeScreen) {
    TMain* main = Start();
    QImage screen(64, 48, QImage::Format_RGB32);
    screen.fill(Qt::white);
    screen.setPixel(10, 10, qRgb(255, 0, 0));
    TFakeScreenshotPortal portal;
    portal.picture = QString::fromStdString(Home() + "portal.png");
    ASSERT_TRUE(screen.save(portal.picture));
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    ASSERT_TRUE(bus.registerObject(path, &portal, QDBusConnection::ExportAllSlots));
    const auto unregisterObject = qScopeGuard([&] { bus.unregisterObject(path); });
    ASSERT_TRUE(bus.registerService(service));
    // Gone also when a check fails: the next test on this bus finds no portal of ours.
    const auto unregisterService = qScopeGuard([&] { bus.unregisterService(service); });
    const struct {
        uint response;
        std::size_t files;
        std::vector<std::string> messages;
        const char* logged;
    } cases[] = {
        {0, 1, {}, nullptr},
        {1, 1, {}, "full-screen picture cancelled"},
        {2, 1, {kNoFullScreen}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.response);
        messages.clear();
        DebugLogLines.clear();
        portal.response = c.response;
        portal.options.clear();
        main->MakeFULLScreenshotBtn->trigger();
        // Answered: a file, a message or the log line.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return FilesIn(Home() + "screenshots").size() == c.files && !portal.options.isEmpty() &&
                       messages.size() == c.messages.size() && (!c.logged || LoggedCount(c.logged) == 1);
            },
            5000));
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(FilesIn(Home() + "screenshots"), std::vector<std::string>{"ScreenShot_0000.jpg"});
        EXPECT_EQ(portal.options.value(QStringLiteral("interactive")).toBool(), false);
    }
    test::TDecodedJpeg jpeg;
    ASSERT_TRUE(test::DecodeJpeg(test::ReadFileText(Home() + "screenshots/ScreenShot_0000.jpg"), jpeg));
    EXPECT_EQ(QSize(jpeg.width, jpeg.height), screen.size());
}

// Whether Qt's title bar on Wayland (Qt 6.4) shows `title` whole over a window whose own area is
// `clientWidth` wide: the bar spans the window and 3-pixel borders; the title is centred by its
// width in the application's font and drawn 14 pixels high, kept 5 pixels clear of the window's
// icon (22 pixels wide, 5 from the border) and of the first of the three buttons on the right (18
// pixels wide, 5 apart, 8 from the edge).
bool TitleReadsWhole(const QString& title, int clientWidth) {
    const int outer = clientWidth + 6;
    const int left = 3 + 5 + 22 + 5;
    const int right = outer - 8 - 3 * 18 - 2 * 5 - 5;
    QFont drawn = QGuiApplication::font();
    drawn.setPixelSize(14);
    const int x =
        static_cast<int>((outer - QFontMetricsF(QGuiApplication::font()).horizontalAdvance(title)) / 2);
    return x >= left && x + QFontMetricsF(drawn).horizontalAdvance(title) <= right;
}

// The boxes sized to show their title whole measured the room a window manager's title bar
// leaves: Qt's own bar showed "Minesweeper Quor". The new-record notice, which has no title of
// its own, showed a blank bar.
TEST_F(WaylandTest, BoxesAreWideEnoughForTheirTitlesInQtsTitleBar) {
    TMain* main = Start();
    for (const char* title : {"Minesweeper Quorlet", "Minesweeper Quorlet ", "Counters",
                              "Minesweeper Quorlet 0.47 - "
                              "Debug Protocol"}) {
        SCOPED_TRACE(title);
        int width = 0;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    return box && box->isVisible();
                },
                3000));
            width = box->width();
            box->done(0);
        });
        AskMessageBox(main, QMessageBox::Information, QString::fromLatin1(title), QStringLiteral("x"),
                      QMessageBox::Yes);
        EXPECT_TRUE(TitleReadsWhole(QString::fromLatin1(title), width)) << "width " << width;
    }
    windows->highScoreNotice->ShowNotice(QStringLiteral("Congratulations"));
    EXPECT_EQ(windows->highScoreNotice->windowTitle(), QCoreApplication::applicationName());
    EXPECT_FALSE(windows->highScoreNotice->windowTitle().isEmpty());
}

// "Justify ... by Center" and "Clip Cursor to the Board" did nothing on Wayland, and the clip
// made Qt warn at every tick of the clock. They say that they cannot act here.
TEST_F(WaylandTest, JustifyByCenterAndClipCursorSayTheyCannotActHere) {
    TMain* main = Start();
    main->PreferencesBtn->trigger();
    TOptions_window* options = windows->optionsWindow.get();
    ASSERT_TRUE(options->isVisible());
    QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("sbJustifyByCenter")), Qt::LeftButton);
    auto* clip = options->findChild<QCheckBox*>(QStringLiteral("cbClipCur"));
    ASSERT_FALSE(clip->isChecked());
    QTest::mouseClick(clip, Qt::LeftButton);
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "The desktop places the windows in this session (Wayland): Minesweeper Quorlet cannot "
                  "move them.",
                  "The desktop does not let a program hold the mouse pointer in this session (Wayland): "
                  "Clip Cursor to the Board has no effect here."}));
    // Unchecked again by the player: nothing more to say.
    QTest::mouseClick(clip, Qt::LeftButton);
    EXPECT_EQ(messages.size(), 2u);
    static std::vector<QString> warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) warnings.push_back(text);
        });
    UiHooks.ConfineCursorToBoard();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
}

// With no notification area (GNOME's Wayland session has none) Qt warned and showed no icon;
// with one, the window was never hidden into it, as Qt never reports it minimised. Minimised by
// the minimise button of Qt's own title bar, the window hides into a tray only when there is
// one, and the icon brings it back; either way a Custom game waits.
// The counters window, which stays on top, was left alone on the desktop: it goes with the main
// window (minimised by the button of the title bar Qt draws) and comes back with it.
TEST_F(WaylandTest, WithoutATrayTheMinimisedWindowStaysAndNoIconShows) {
    TMain* main = Start();
    ShowCountersWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows->counters.get()));
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    main->windowHandle()->setWindowState(Qt::WindowMinimized);
    SyncWithCompositor();
    EXPECT_TRUE(main->trayicon->Active());
    EXPECT_FALSE(main->trayicon->NotifyIconObject()->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(windows->counters->isVisible()) << "left alone on the desktop";
}

TEST_F(WaylandTest, WithATrayTheMinimisedWindowHidesIntoItAndItsIconBringsItBack) {
    TMain* main = Start();
    ShowCountersWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows->counters.get()));
    main->trayicon->TrayAvailable = [] { return true; };
    main->ApplyCustomBoard(9, 9, 10);
    QTest::mouseClick(main->box, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(GameLevel, glCustom);
    ASSERT_TRUE(main->timer->Enabled());
    main->windowHandle()->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 3000)) << "not hidden into the tray";
    SyncWithCompositor();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->trayicon->Active());
    EXPECT_FALSE(main->timer->Enabled());
    EXPECT_FALSE(windows->counters->isVisible());
    emit main->trayicon->NotifyIconObject()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->trayicon->Active());
    EXPECT_TRUE(windows->counters->isVisible()) << "did not come back with the main window";
    EXPECT_TRUE(main->timer->Enabled());
}

// A SIGTERM (a logout, a shutdown) ended the game with nothing saved.
TEST_F(WaylandTest, TheGameProgramEndedBySigtermSavesAsAltF4Does) {
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORLET_HOME"), QString::fromStdString(Home()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    game.setProcessEnvironment(env);
    // With DEBUGMODE the debug window saves the log to a dated file once the windows exist.
    game.start(QStringLiteral(QUORLET_GAME_BINARY), {QStringLiteral("DEBUGMODE")});
    ASSERT_TRUE(game.waitForStarted(5000));
    const auto started = [&] {
        for (const std::string& name : FilesIn(Home()))
            if (name.rfind("_Debug_MS_Quorlet_", 0) == 0) return true;
        return false;
    };
    for (int tenth = 0; tenth < 100 && !started() && game.state() == QProcess::Running; ++tenth)
        game.waitForFinished(100);
    ASSERT_TRUE(started()) << "the game did not start";
    test::ExpectEndedAsAltF4Does(game, Home(), SIGTERM, "SIGTERM");
    EXPECT_NE(test::ReadFileText(Home() + "_debug_protocol_last.txt").find("display   | wayland"),
              std::string::npos);
}

// ---- XWayland: xcb inside the Wayland session ----

class XWaylandTest : public WaylandSessionTest {
  protected:
    XWaylandTest() : WaylandSessionTest(TDisplayKind::XWayland) {}
};

// XWayland took the X11 key grab, and Alt+F2 hid every window: the compositor hands XWayland keys
// only while one of its windows has the focus, so the second Alt+F2 never came, and no window,
// task bar entry or tray icon was left. The key is the menu's there, and minimises.
TEST_F(XWaylandTest, TheBossKeyIsNotGrabbedAndMinimisesInsteadOfHiding) {
    Options.doEnableBossKey = true;
    TMain* main = Start();
    EXPECT_EQ(LoggedCount("display   | xcb in a Wayland session"), 1);
    main->ApplyBossKeyOption();
    EXPECT_FALSE(main->bossBtn->Registered());
    main->BossKeyBtn->trigger();
    EXPECT_EQ(BossKeyHidden, 1);
    SyncWithCompositor();
    EXPECT_TRUE(main->isVisible()) << "hidden: no way back";
}

// XWayland's root window reads black: F12 and Ctrl+F12 saved black pictures and said nothing.
TEST_F(XWaylandTest, F12SavesTheGamesWindowNotTheBlackRootAndShiftF12SaysWhenNoPortalAnswers) {
    TMain* main = Start();
    main->MakeJPGScreenshotBtn->trigger();
    main->MakeBMPScreenshotBtn->trigger();
    const QImage bitmap(QString::fromStdString(Home() + "screenshots/ScreenShot_0000.bmp"));
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_FALSE(OneColour(bitmap));
    EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32),
              main->grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(fs::exists(Home() + "screenshots/ScreenShot_0000.jpg"));
    main->MakeFULLScreenshotBtn->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 5000));
    EXPECT_EQ(messages, std::vector<std::string>{kNoFullScreen});
}

} // namespace
} // namespace quorlet

#include "test_wayland.moc"
