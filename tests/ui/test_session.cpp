// The session around the game: which display it runs on, and the end of the session (the
// signals a logout or a shutdown sends, the session manager's request to save).
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "core/FData.h"
#include "platform/endsignals.h"
#include "platform/session.h"
#include "settings/settingsfile.h"
#include "testutil.h"
#include "ui/test_fmain_fixture.h"

namespace quorlet {
namespace {

TEST(DisplayKind, FollowsQtsPlatformAndTheWaylandSessionAroundIt) {
    const struct {
        const char* platform;
        const char* waylandDisplay;
        const char* sessionType;
        TDisplayKind kind;
    } cases[] = {
        {"xcb", "", "", TDisplayKind::X11},
        {"xcb", "", "x11", TDisplayKind::X11},
        {"xcb", "wayland-0", "", TDisplayKind::XWayland},
        // A desktop that does not pass WAYLAND_DISPLAY on still says what it runs.
        {"xcb", "", "wayland", TDisplayKind::XWayland},
        {"xcb", "", "Wayland", TDisplayKind::XWayland},
        {"wayland", "wayland-0", "wayland", TDisplayKind::Wayland},
        {"wayland-egl", "wayland-0", "", TDisplayKind::Wayland},
        {"offscreen", "wayland-0", "wayland", TDisplayKind::Offscreen},
        {"minimal", "", "", TDisplayKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyDisplay(QString::fromLatin1(c.platform), QString::fromLatin1(c.waylandDisplay),
                                  QString::fromLatin1(c.sessionType)),
                  c.kind)
            << c.platform << " / " << c.waylandDisplay << " / " << c.sessionType;
}

// The handler runs inside whatever the program does when the signal comes: it may only write.
// The event loop hands each signal on, in order; when the watch goes, the old action is back.
TEST(EndSignals, EachSignalReachesTheEventLoopAndTheOldActionsComeBack) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    std::vector<int> received;
    {
        TEndSignals watch([&](int signal) { received.push_back(signal); });
        ASSERT_TRUE(watch.Installed());
        ::raise(SIGTERM);
        EXPECT_TRUE(received.empty()) << "handed on inside the handler";
        ::raise(SIGHUP);
        ::raise(SIGINT);
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 2000));
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
        // A second watch in the process takes nothing over.
        TEndSignals second([](int) {});
        EXPECT_FALSE(second.Installed());
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_EQ(TEndSignals::Name(SIGTERM), "SIGTERM");
    EXPECT_EQ(TEndSignals::Name(SIGHUP), "SIGHUP");
    EXPECT_EQ(TEndSignals::Name(SIGINT), "SIGINT");
}

class SessionEndTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        DebugWindowOn = 1;
    }
    std::string Settings() { return test::ReadFileText(Home() + kSettingsFileName); }
};

// The session manager's request before a logout saved nothing: an option changed in the session
// was lost when the session then ended the program.
TEST_F(SessionEndTest, TheSessionManagersRequestSavesWhatTheCloseSavesAndTheGameRunsOn) {
    TMain& w = Open();
    Options.CounterRefresh = 37;
    w.CommitSessionData();
    EXPECT_NE(Settings().find("\r\nCounterRefresh=37\r\n"), std::string::npos);
    EXPECT_NE(
        test::ReadFileText(Home() + "_debug_protocol_last.txt").find("session manager: the session may end"),
        std::string::npos);
    EXPECT_FALSE(w.Closed());
    EXPECT_TRUE(w.isVisible());
}

// A SIGTERM ended the program on the spot: nothing of the session was saved. It closes the
// window as Alt+F4 does; a second one while it closes does nothing more.
TEST_F(SessionEndTest, AnEndSignalClosesTheWindowAsAltF4DoesOnce) {
    TMain& w = Open();
    Options.CounterRefresh = 41;
    CloseForEndSignal("SIGTERM");
    EXPECT_TRUE(w.Closed());
    EXPECT_FALSE(w.isVisible());
    EXPECT_NE(Settings().find("\r\nCounterRefresh=41\r\n"), std::string::npos);
    const std::string protocol = test::ReadFileText(Home() + "_debug_protocol_last.txt");
    EXPECT_NE(protocol.find("SIGTERM received: closing"), std::string::npos) << protocol;
    CloseForEndSignal("SIGTERM");
    EXPECT_EQ(test::LoggedCount("SIGTERM received: closing"), 1);
}

} // namespace
} // namespace quorlet
