// The start-up sequence's rules: counted steps, the one failure report, the first argument,
// and the name line's mouse tag.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FData.h"
#include "core/nameline.h"
#include "core/startup.h"
#include "testutil.h"

namespace quorlet {
namespace {

using test::Logged;

// Records message boxes in `messages` instead of showing them.
class StartupTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        DebugWindowOn = 1;
        UiHooks.ShowMessageBox = [this](const std::string& text) { messages.push_back(text); };
    }
    std::vector<std::string> messages;
};

// Six steps run in order, and step 1 weighs 4 while the others weigh 1. The number reported is the
// weight of the steps before the failing one, so failing at 2 gives 1+4 = 5 and at 5 gives
// 1+4+1+1+1 = 8. The thrown error becomes Failed with one message, and the steps after it do not
// run. A refusal gives Refused and no message.
TEST_F(StartupTest, AFailedStepIsReportedWithItsNumberAndTheStartRunsOn) {
    // Guards against an early failure ending the program: only a refusal does.
    struct Case {
        int failAt; // index of the throwing step, -1 for none
        int refuseAt;
        TStartupResult result;
        int ran; // steps that ran to their end
        const char* number;
    };
    const Case cases[] = {
        {-1, -1, TStartupResult::Completed, 6, nullptr}, {0, -1, TStartupResult::Failed, 0, "0"},
        {2, -1, TStartupResult::Failed, 2, "5"}, // the second step counts four
        {5, -1, TStartupResult::Failed, 5, "8"},         {-1, 2, TStartupResult::Refused, 2, nullptr},
    };
    for (const Case& c : cases) {
        // Encodes both indices in one trace number: failAt 2 with no refusal gives 2*10-1 = 19,
        // and refuseAt 2 gives -10+2 = -8.
        SCOPED_TRACE(c.failAt * 10 + c.refuseAt);
        messages.clear();
        DebugLogLines.clear();
        int ran = 0;
        std::vector<TStartupStep> steps;
        for (int i = 0; i < 6; ++i)
            steps.push_back({static_cast<uint8_t>(i == 1 ? 4 : 1), [&ran, i, c] {
                                 if (i == c.failAt) throw std::runtime_error("step failed");
                                 if (i == c.refuseAt) return false;
                                 ++ran;
                                 return true;
                             }});
        EXPECT_EQ(RunStartupSteps(steps), c.result);
        EXPECT_EQ(ran, c.ran);
        if (!c.number) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Unknown error #" + std::string(c.number) + " occured. Trying to process.");
        EXPECT_TRUE(
            Logged("an unknown error #" + std::string(c.number) + " occured at the program process launch"));
    }
}

// An argument of "debugmode" in any case sets the debug flag. A regular file ending in ".qvf" in
// any case, even with bytes that are not UTF-8 in its name, is kept for replay. Other regular
// files and things that are not files get one message; missing paths and paths through a file get
// none.
TEST_F(StartupTest, FirstArgumentIsSortedByWhatItNames) {
    // Guards against a folder, fifo or device named like a video starting the game without a
    // word, and a path that cannot be looked up being passed over as if it did not exist.
    std::ofstream(Home() + "game.QvF") << "x";
    std::ofstream(Home() + "notes.txt") << "x";
    std::ofstream(Home() + "\xff\xfe vid\xe9o.qvf") << "x";
    std::filesystem::create_directories(Home() + "folder.qvf");
    std::filesystem::create_directories(Home() + "folder");
    ::mkfifo((Home() + "fifo.qvf").c_str(), 0600);
    std::filesystem::create_symlink("/dev/null", Home() + "null.qvf");
    std::filesystem::create_symlink("loop.qvf", Home() + "loop.qvf");
    const std::string device = Home() + "device.qvf";
    // A device node can only be made with the right privileges, so its case is added only when
    // mknod succeeded.
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        std::string argument;
        uint8_t debugMode, replayMode;
        bool kept;
        std::string message; // after "File \"<argument>\"\r\n\r\n"; empty: none
    };
    std::vector<Case> cases = {
        {"", 0, 0, false, ""},
        {"debugmode", 1, 0, false, ""},
        {"DebugMode", 1, 0, false, ""},
        {Home() + "game.QvF", 0, 1, true, ""},
        {Home() + "\xff\xfe vid\xe9o.qvf", 0, 1, true, ""},
        {Home() + "notes.txt", 0, 0, false, "is not a Quorlet Video File (.QVF)"},
        {Home() + "missing.qvf", 0, 0, false, ""},
        {Home() + "notes.txt/inside.qvf", 0, 0, false, ""},
        {Home() + "folder.qvf", 0, 0, false, "is not a file: it is a folder"},
        {Home() + "folder", 0, 0, false, "is not a file: it is a folder"},
        {Home() + "fifo.qvf", 0, 0, false, "is not a file: it is a fifo"},
        {Home() + "null.qvf", 0, 0, false, "is not a file: it is a device"},
        {Home() + "loop.qvf", 0, 0, false, "cannot be read (Too many levels of symbolic links)"},
    };
    if (haveDevice) cases.push_back({device, 0, 0, false, "is not a file: it is a device"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // Both flags are reset before each case, since the classifier is only checked for what it
        // sets.
        DebugModeFlag = ReplayMode = 0;
        messages.clear();
        ClassifyStartupArgument(c.argument);
        EXPECT_EQ(DebugModeFlag, c.debugMode);
        EXPECT_EQ(ReplayMode, c.replayMode);
        EXPECT_EQ(StartupVideoFile, c.kept ? c.argument : std::string());
        ASSERT_EQ(messages.size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty()) {
            // Each message starts with the quoted argument and two CRLF line breaks before the
            // reason.
            EXPECT_EQ(messages[0], "File \"" + c.argument + "\"\r\n\r\n" + c.message);
        }
    }
}

// The "<mouse>" tag is found in any case, and only the text before it is shown, with a trailing
// blank kept. For a video's name line the text after the tag is logged as the mouse type, or a
// hint when there is no tag. Other name lines log nothing.
TEST_F(StartupTest, NameLineCutsTheMouseTagAndLogsAVideosMouse) {
    struct Case {
        const char* name;
        bool fromVideo;
        const char* shown;
        const char* log; // null: nothing logged
    };
    const Case cases[] = {
        {"Ann<mouse>Logi G1", true, "Ann", "mouse_type: Logi G1"},
        {"Ann <MOUSE>", false, "Ann ", nullptr},
        {"Ann", true, "Ann", "mouse_type: none - type <mouse>[mouse_type] in the User ID Text"},
        {"Ann", false, "Ann", nullptr},
        {"<Mouse>x", true, "", "mouse_type: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugLogLines.clear();
        EXPECT_EQ(NameLineText(c.name, c.fromVideo), c.shown);
        if (c.log)
            EXPECT_TRUE(Logged(c.log));
        else
            EXPECT_TRUE(DebugLogLines.empty());
    }
}

} // namespace
} // namespace quorlet
