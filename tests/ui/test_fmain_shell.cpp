// The desktop commands of the main window (launch targets recorded through the desktop's URL
// handlers), the tray icon driven by its activation and the window's state, and the global
// hot key; the X11 cases run on a virtual X server (tests/x11session.sh).
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/FMain.h"
#include "app/settings/FAbout.h"
#include "core/FData.h"
#include "core/shell.h"
#include "kit/KitGlobalHotKey.h"
#include "kit/KitTimer.h"
#include "kit/KitTrayIcon.h"
#include "platform/x11.h"
#include "stats/chatreports.h"
#include "testutil.h"
#include "ui/test_fmain_fixture.h"

#include <xcb/xcb.h>

namespace quorlet {

// Receives the URLs the desktop would open.
class TUrlRecorder : public QObject {
    Q_OBJECT

  public:
    std::vector<QUrl> urls;

  public slots:
    // QDesktopServices::setUrlHandler in SetUp names this slot by the string "Open" and calls it
    // with the QUrl it would have opened. It must therefore stay a slot taking a const QUrl&.
    void Open(const QUrl& url) { urls.push_back(url); }
};

namespace {

namespace fs = std::filesystem;

// Each test gets its file, https and mailto URLs sent to the recorder instead of the desktop.
// DebugWindowOn is 1 before any test calls Open, so the test::Logged checks below run with it on.
class MainWindowShellTest : public MainWindowTest {
  protected:
    void SetUp() override {
        // The base SetUp runs first, then the handlers are installed, so no action a test triggers
        // can reach the real desktop.
        MainWindowTest::SetUp();
        DebugWindowOn = 1;
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "Open");
    }
    void TearDown() override {
        // URL handlers are held for the whole process by QDesktopServices. They are unset before
        // the fixture, and with it the recorder, is destroyed, so a later test cannot dispatch to
        // a dead object.
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        MainWindowTest::TearDown();
    }
    // A game under way: the first click made, the clock running.
    void StartGame(TMain& w) {
        // Callers assert that the clock is running after this. If the click at (3, 3) ended the
        // game, a fresh game is started and its first click goes to (0, 0) instead.
        QTest::mouseClick(w.box, Qt::LeftButton, {}, CellCentre(3, 3));
        if (GameOver) {
            w.NewBtnClick();
            QTest::mouseClick(w.box, Qt::LeftButton, {}, CellCentre(0, 0));
        }
    }
    // The recorder is registered by address in SetUp and lives as long as the fixture.
    TUrlRecorder recorder;
};

TEST_F(MainWindowShellTest, FoldersOpenThroughTheDesktopAndAMissingOneIsReported) {
    TMain& w = Open();
    // Every folder the actions open must exist first. quoFoldBtn, with the empty suffix, opens
    // Home() itself.
    for (const char* sub : {"screenshots", "boards", "board_presets", "plugins"})
        fs::create_directories(Home() + sub);
    const std::pair<QAction*, std::string> cases[] = {
        {w.quoFoldBtn, ""}, {w.scrFoldBtn, "screenshots/"}, {w.boardFoldBtn, "boards/"},
        {w.boardpresFoldBtn, "board_presets/"}, {w.plugFoldBtn, "plugins/"},
    };
    // Each trigger must hand over exactly one URL: the local-file URL of Home() plus the suffix.
    // The list is cleared first, so a leftover from the previous case cannot pass.
    for (const auto& [action, sub] : cases) {
        recorder.urls.clear();
        action->trigger();
        ASSERT_EQ(recorder.urls.size(), 1u) << sub;
        EXPECT_EQ(recorder.urls[0], QUrl::fromLocalFile(QString::fromStdString(Home() + sub)));
    }
    EXPECT_TRUE(messages.empty());
    // With the plugins folder gone, the same action must open nothing. Instead it shows one
    // message and logs the same text behind an "#error: " prefix.
    fs::remove_all(Home() + "plugins");
    recorder.urls.clear();
    w.plugFoldBtn->trigger();
    EXPECT_TRUE(recorder.urls.empty());
    EXPECT_EQ(messages, std::vector<std::string>{"Error: Cannot load folder"});
    EXPECT_TRUE(test::Logged("#error: Cannot load folder"));
}

TEST_F(MainWindowShellTest, TheHelpFileOpensAndMinimisesOnlyWhenItExists) {
    TMain& w = Open();
    w.IndexBtn->trigger();
    // The message names the file in upper case, while the file created below and the URL expected
    // after it use the lower-case path "index.hlp".
    EXPECT_EQ(messages, std::vector<std::string>{"File \"INDEX.HLP\" not found"});
    EXPECT_TRUE(recorder.urls.empty());
    EXPECT_FALSE(w.isMinimized());
    std::ofstream(Home() + "index.hlp") << "help";
    w.IndexBtn->trigger();
    ASSERT_EQ(recorder.urls.size(), 1u);
    EXPECT_EQ(recorder.urls[0].toLocalFile().toStdString(), Home() + "index.hlp");
    // The window is minimised only once the help file was actually handed to the desktop; the
    // failed attempt above leaves it as it was.
    EXPECT_TRUE(w.isMinimized());
}

// Fault guarded: the ranking link opened "/ranking" instead of its fixed path.
TEST_F(MainWindowShellTest, LinksOpenTheirAddressesAndMostEndTheRunningGame) {
    TMain& w = Open();
    // The name holds '&', ' ', '#' and '?', which a query must escape. In the expected feedback
    // address they appear as %26, %20, %23 and %3F, and decoding at the end gives the raw name
    // back.
    Options.ReplayName = "A&B #1?";
    const struct {
        QAction* action;
        std::string url;
        bool stopsClock;
    } cases[] = {
        {w.HomepageBtn, "https://quorlet.example.org/", true},
        {w.CommunitySite1, "https://community.example.org/minesweeper", true},
        {w.guestbookforumBtn, "https://community.example.org/guestbook", true},
        {w.CommunityRanking, "https://community.example.org/index.php?page=scores&menu=15", true},
        {w.CommunitySite2, "https://players.example.org/", true},
        {w.feedbackBtn,
         "mailto:feedback@quorlet.example.org?subject="
         "Minesweeper%20Quorlet%200.47%20feedback%20by%20A%26B%20%231%3F",
         false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.url);
        // Each case starts a new game and makes its first click, so the clock runs before the
        // action. The feedback mail is the only case expected to leave the clock running.
        w.NewBtnClick();
        StartGame(w);
        ASSERT_TRUE(w.timer->Enabled());
        recorder.urls.clear();
        tc.action->trigger();
        ASSERT_EQ(recorder.urls.size(), 1u);
        // toEncoded compares the percent-encoded form byte for byte, so a change in which
        // characters get escaped is caught here.
        EXPECT_EQ(recorder.urls[0].toEncoded().toStdString(), tc.url);
        EXPECT_EQ(w.timer->Enabled(), !tc.stopsClock);
    }
    const QUrl mail = recorder.urls.back();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    // Decoding the subject with QUrl::FullyDecoded has to give back the player's name exactly as
    // it was set above.
    const QString subject = QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
    EXPECT_TRUE(subject.endsWith(QStringLiteral("feedback by A&B #1?"))) << subject.toStdString();
    EXPECT_TRUE(w.HomepageBtn->shortcut() == QKeySequence(Qt::Key_Home));
}

TEST_F(MainWindowShellTest, TheChannelItemEndsTheGameAndShowsTheChannel) {
    TMain& w = Open();
    StartGame(w);
    // The message must equal ChatChannelInfoText() in full. The find below also pins the port and
    // channel lines and the CRLF between them.
    w.ircJoinBtn->trigger();
    EXPECT_FALSE(w.timer->Enabled());
    EXPECT_EQ(messages, std::vector<std::string>{ChatChannelInfoText()});
    EXPECT_NE(messages[0].find("port: 6667\r\nchannel: #minesweeper"), std::string::npos);
}

// Set while the icon was still active, the stored icon and tip made the desktop's icon object
// at every start (a session-bus round trip before the first paint), and the menu bar asked the
// desktop for a global menu: neither is needed until the window is minimised or ever.
TEST_F(MainWindowShellTest, TheStartMakesNoTrayObjectAndKeepsTheMenuInTheWindow) {
    TMain& w = Open();
    EXPECT_FALSE(w.trayicon->Active());
    // No QSystemTrayIcon child exists at start; the tray object is made only when the icon first
    // becomes active.
    EXPECT_EQ(w.trayicon->findChild<QSystemTrayIcon*>(), nullptr);
    EXPECT_FALSE(w.menuBar()->isNativeMenuBar());
    // The stored properties are still there for the first minimising.
    EXPECT_FALSE(w.trayicon->Icon().isNull());
    EXPECT_EQ(w.trayicon->Hint(), QStringLiteral("Minesweeper Quorlet"));
}

TEST_F(MainWindowShellTest, AMinimisedCustomGameWaitsInTheTrayAndResumesFromIt) {
    TMain& w = Open();
    // The desktop's tray detection is replaced so that the hide-into-tray path runs whatever the
    // test machine offers.
    w.trayicon->TrayAvailable = [] { return true; };
    StartGame(w);
    // The level is set to custom after the game has started. On minimising, such a game must stop
    // its clock and hide the window into the tray.
    GameLevel = glCustom;
    EXPECT_FALSE(w.trayicon->Active());
    w.showMinimized();
    // The minimise is handled through the event loop; without processEvents the icon and the
    // visibility below would still show the old state.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.trayicon->Active());
    EXPECT_FALSE(w.isVisible()); // hidden into the tray
    EXPECT_FALSE(w.timer->Enabled());
    // A right click only opens the menu; a left click brings the window back.
    emit w.trayicon->NotifyIconObject()->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(w.trayicon->Active());
    emit w.trayicon->NotifyIconObject()->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(w.trayicon->Active());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.timer->Enabled());
    // A second left click changes nothing.
    emit w.trayicon->NotifyIconObject()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.traypopup->actions(), QList<QAction*>{w.Exit1});
    EXPECT_EQ(w.Exit1->text(), QStringLiteral("Exit"));
}

TEST_F(MainWindowShellTest, AnExpertGameRunsOnMinimisedAndTheIconStaysUntilClicked) {
    TMain& w = Open();
    w.trayicon->TrayAvailable = [] { return true; };
    // Unlike the custom game above, an Expert game keeps its clock running while minimised.
    w.ExpertBtnClick();
    StartGame(w);
    w.showMinimized();
    EXPECT_TRUE(w.timer->Enabled());
    // Restored by other means than the icon: the icon stays.
    w.showNormal();
    EXPECT_TRUE(w.trayicon->Active());
    EXPECT_TRUE(w.timer->Enabled());
    emit w.trayicon->NotifyIconObject()->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(w.trayicon->Active());
}

TEST_F(MainWindowShellTest, WithoutANotificationAreaTheWindowOnlyMinimises) {
    TMain& w = Open();
    // With no notification area, the icon still becomes active, but the window stays visible and
    // merely minimised instead of being hidden.
    w.trayicon->TrayAvailable = [] { return false; };
    w.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.trayicon->Active());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
}

// ---- The kit components on their own ----

class TFrames : public TKitTrayFrameSource {
  public:
    // Frame counts per image-list item, indexed by item. The number of items is counts.size().
    std::vector<int> counts;
    int ItemCount() const override { return static_cast<int>(counts.size()); }
    int FrameCount(int item) const override { return counts[item]; }
    QIcon Frame(int, int frame) const override {
        // Each frame is a 16x16 square whose red value is frame * 40, so frames 0, 1 and 2 give 0,
        // 40 and 80.
        QPixmap p(16, 16);
        p.fill(QColor(frame * 40, 0, 0));
        return QIcon(p);
    }
};

TEST(KitTrayIcon, SettersActOnlyOnChangeAndTheTipIsCut) {
    QWidget owner;
    TKitTrayIcon icon(&owner);
    icon.SetActive(false);
    // Calls repeated with the same value are allowed and change nothing. After Loaded with the
    // icon inactive, the desktop object stays hidden.
    icon.Loaded();
    EXPECT_FALSE(icon.NotifyIconObject()->isVisible());
    icon.SetActive(false);
    icon.SetHint(QString(80, QLatin1Char('x')));
    // The stored hint keeps all 80 characters. Only the tooltip pushed to the desktop object on
    // activation is cut to 63.
    EXPECT_EQ(icon.Hint().size(), 80);
    icon.SetActive(true);
    EXPECT_TRUE(icon.IsHooked());
    EXPECT_EQ(icon.NotifyIconObject()->toolTip().size(), 63);
    icon.SetActive(true);
    EXPECT_TRUE(icon.IsHooked());
    icon.SetActive(false);
    EXPECT_FALSE(icon.IsHooked());

    // Events of each activation, in order.
    std::vector<std::string> events;
    icon.OnClick = [&](QObject*) { events.push_back("click"); };
    icon.OnDblClick = [&](QObject*) { events.push_back("dbl"); };
    icon.OnPopUp = [&](QObject*) { events.push_back("popup"); };
    icon.OnMouseDown = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, bool dbl, int, int) {
        events.push_back("down" + std::to_string(int(b)) + (dbl ? "d" : ""));
    };
    icon.OnMouseUp = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, bool, int, int) {
        events.push_back("up" + std::to_string(int(b)));
    };
    // Qt::LeftButton, RightButton and MiddleButton are 1, 2 and 4. So Trigger gives "down1 click
    // up1" and DoubleClick gives "dbl" then a down flagged double. Context gives button 2, with
    // "popup" only once a menu is set, and MiddleClick gives button 4.
    icon.IconActivated(QSystemTrayIcon::Trigger);
    icon.IconActivated(QSystemTrayIcon::DoubleClick);
    icon.IconActivated(QSystemTrayIcon::Context); // no menu: no popup event
    QMenu menu;
    icon.SetPopupMenu(&menu);
    icon.IconActivated(QSystemTrayIcon::Context);
    icon.IconActivated(QSystemTrayIcon::MiddleClick);
    EXPECT_EQ(events, (std::vector<std::string>{"down1", "click", "up1", "dbl", "down1d", "down2", "click", "up2",
                                                "down2", "popup", "click", "up2", "down4", "click", "up4"}));
}

TEST(KitTrayIcon, TheAnimationWrapsAndSkipsAnItemWithoutFrames) {
    QWidget owner;
    TKitTrayIcon icon(&owner);
    TFrames frames;
    // Item 0 has three frames and item 1 has none.
    frames.counts = {3, 0};
    icon.AnimateStep(); // no frame source: nothing
    EXPECT_EQ(icon.FrameIndex(), 0);
    icon.SetImageList(&frames);
    // Stepping from frame 0 through three frames gives 1, 2, then wraps to 0, then 1.
    for (int expected : {1, 2, 0, 1}) {
        icon.AnimateStep();
        EXPECT_EQ(icon.FrameIndex(), expected);
    }
    // An item without frames, or an index past the item count, leaves the frame index where it
    // was.
    icon.ListIndex = 1; // no frames
    icon.AnimateStep();
    EXPECT_EQ(icon.FrameIndex(), 1);
    icon.ListIndex = 5; // out of range
    icon.AnimateStep();
    EXPECT_EQ(icon.FrameIndex(), 1);
    // The timer seam: made with Animated, threaded only in tmThreaded, gone when stopped.
    EXPECT_EQ(icon.AnimationTimer(), nullptr);
    // The mode is set before animating, so the timer made by SetAnimated(true) runs on its own
    // thread, with a 200 ms interval.
    icon.SetTimerMode(TKitTimerMode::tmThreaded);
    icon.SetAnimated(true);
    ASSERT_NE(icon.AnimationTimer(), nullptr);
    EXPECT_TRUE(icon.AnimationTimer()->UseThread());
    EXPECT_EQ(icon.AnimationTimer()->Interval(), 200u);
    icon.SetAnimated(false);
    EXPECT_EQ(icon.AnimationTimer(), nullptr);
}

TEST(KitGlobalHotKey, TheShortcutSplitsIntoF2AndAltAndEachInstanceHasItsOwnId) {
    uint16_t key = 0;
    Qt::KeyboardModifiers shift;
    // 32881 is 0x8071. The test expects the low byte 0x71 as the key and Alt from the high bits,
    // while 0x6000 | 'Q' is expected to give 'Q' with Shift and Control.
    TKitGlobalHotKey::SplitShortcut(32881, key, shift);
    EXPECT_EQ(key, 0x71);
    EXPECT_EQ(shift, Qt::AltModifier);
    TKitGlobalHotKey::SplitShortcut(0x6000 | 'Q', key, shift);
    EXPECT_EQ(key, 'Q');
    EXPECT_EQ(shift, Qt::ShiftModifier | Qt::ControlModifier);

    TKitGlobalHotKey a, b;
    EXPECT_NE(a.HotKeyId(), b.HotKeyId());
    std::vector<std::pair<uint16_t, Qt::KeyboardModifiers>> presses;
    a.OnKeyDown = [&](QObject* sender, uint16_t& k, Qt::KeyboardModifiers s) {
        EXPECT_EQ(sender, &a);
        presses.emplace_back(k, s);
    };
    a.SetHotKey(32881);
    // HotKeyPressed is called directly, with no real key press. The handler must receive the split
    // key and modifiers, with the instance itself as sender.
    a.HotKeyPressed();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].first, 0x71);
    EXPECT_EQ(presses[0].second, Qt::AltModifier);
}

TEST(KitGlobalHotKey, OffX11RegistrationFailsWithALogLineAndAZeroKeyGrabsNothing) {
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) GTEST_SKIP() << "X11 can grab";
    // Globals and the log are reset on entry and again on exit, so lines from earlier tests cannot
    // satisfy test::Logged and this test leaves none behind.
    ResetGlobals();
    DebugWindowOn = 1;
    TKitGlobalHotKey key;
    key.SetActive(false);
    // With hot key 0 there is nothing to grab, so activation must neither fail nor log anything.
    key.SetActive(true); // HotKey 0: nothing to grab, nothing logged
    EXPECT_TRUE(DebugLogLines.empty());
    key.SetHotKey(32881);
    EXPECT_FALSE(key.Registered());
    EXPECT_EQ(key.LastError(), "no X11 display");
    EXPECT_TRUE(test::Logged("#global hot key 32881 not registered: no X11 display"));
    ResetGlobals();
}

// ---- X11 ----

class X11BossKeyTest : public MainWindowShellTest {
  protected:
    void SetUp() override {
        // The base SetUp runs before the platform check. TearDown still runs after GTEST_SKIP, so
        // the URL handlers are removed on every platform.
        MainWindowShellTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X11 display";
    }
    static bool PressAltF2() {
        // QProcess::execute returns the exit code, or a negative value when xdotool cannot start
        // or crashes. So true means xdotool ran and exited with code 0.
        return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F2")}) == 0;
    }
};

TEST_F(X11BossKeyTest, AltF2HidesAndRestoresTheWindowOnlyWhileTheBossKeyIsOn) {
    // The option is on before Open, so the window starts with it. ApplyBossKeyOption must then
    // have registered Alt+F2 with the X server.
    Options.doEnableBossKey = true;
    TMain& w = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.ApplyBossKeyOption();
    ASSERT_TRUE(w.bossBtn->Registered()) << w.bossBtn->LastError();
    EXPECT_TRUE(w.BossKeyCanRestore);
    ASSERT_TRUE(PressAltF2());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 3000));
    EXPECT_EQ(BossKeyHidden, 1);
    ASSERT_TRUE(PressAltF2());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 3000));
    EXPECT_EQ(BossKeyHidden, 0);

    // Turning the option off must unregister the key and clear BossKeyCanRestore.
    Options.doEnableBossKey = false;
    w.ApplyBossKeyOption();
    EXPECT_FALSE(w.bossBtn->Registered());
    EXPECT_FALSE(w.BossKeyCanRestore);
    ASSERT_TRUE(PressAltF2());
    // Nothing should change after this press, so there is no state to wait for; a fixed 300 ms
    // gives the server time to deliver a press that should be ignored.
    QTest::qWait(300);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(BossKeyHidden, 0);
}

// A window manager's close request (WM_DELETE_WINDOW), as the close box or Alt+F4 send it.
void AskToClose(QWidget& window) {
    // The message goes out on a connection of its own, apart from Qt's, and reaches the window's
    // owner as a window manager's request would.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    // Atom lookups wait for the server's reply and yield 0 when there is none. The reply is
    // released with free, as xcb requires.
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : 0;
        free(reply);
        return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Sent straight to the window with an empty event mask, the message is delivered to the client
    // that made the window. The flush makes sure the request has left before the connection is
    // closed.
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    xcb_disconnect(c);
}

// The boss key closed every window, and the About box refuses a close: it stayed on screen.
TEST_F(X11BossKeyTest, AltF2HidesTheAboutBoxWhichStillRefusesThePlayersClose) {
    Options.doEnableBossKey = true;
    TMain& w = Open();
    TAbout about;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.ApplyBossKeyOption();
    ASSERT_TRUE(w.bossBtn->Registered()) << w.bossBtn->LastError();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // F1 is sent to the focused widget, or to the window if none has focus. The About box must
    // then be showing while the main window is disabled.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F1);
    ASSERT_TRUE(about.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_FALSE(w.isEnabled());
    AskToClose(about);
    // A refused close leaves nothing to wait for, so a fixed pause lets the request arrive before
    // visibility is checked.
    QTest::qWait(300);
    EXPECT_TRUE(about.isVisible()) << "the player's close is refused";

    // The boss key hides the About box along with the window. Restoring brings back only the main
    // window, enabled again.
    ASSERT_TRUE(PressAltF2());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 3000));
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(BossKeyHidden, 1);
    ASSERT_TRUE(PressAltF2());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 3000));
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(X11BossKeyTest, AKeyAnotherClientHoldsFailsWithTheLogLine) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    TKitGlobalHotKey probe;
    // The probe proves that this display lets a client grab Alt+F2. SetHotKey(0) then releases the
    // grab before the other client takes the key.
    probe.SetHotKey(32881); // find F2's keycode by grabbing once ourselves
    ASSERT_TRUE(probe.Registered()) << probe.LastError();
    probe.SetHotKey(0);
    // The other client takes Alt+F2 for every keycode it could be.
    for (int code = 8; code < 256; ++code)
        xcb_grab_key(other, 1, screen->root, XCB_MOD_MASK_1, static_cast<xcb_keycode_t>(code), XCB_GRAB_MODE_ASYNC,
                     XCB_GRAB_MODE_ASYNC);
    // The reply is awaited, so the server has handled every grab above before the second
    // registration is tried.
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    TKitGlobalHotKey key;
    key.SetHotKey(32881);
    EXPECT_FALSE(key.Registered());
    EXPECT_TRUE(test::Logged("#global hot key 32881 not registered: the key is held by another program"));
    // Closing the other connection releases its grabs.
    xcb_disconnect(other);
}

} // namespace
} // namespace quorlet

#include "test_fmain_shell.moc"
