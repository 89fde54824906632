// The desktop texts: mail link, Exec quoting, launchers and the video file association.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/shell.h"
#include "desktopentry.h"
#include "oddfiles.h"
#include "settings/fileassoc.h"
#include "testutil.h"

namespace quorlet::test {
namespace {

namespace fs = std::filesystem;

// Copies the text byte by byte, turning each '%' and the two hex digits after it into the one byte
// they give, so "A%26B%20%231" becomes "A&B #1"; the test below uses it to get the subject back
// out of the mail link.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Steps over the two hex digits just consumed, so they are not copied as well.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The fixture records each message box in `shown` instead of showing it. It saves PATH and
// XDG_DATA_HOME, which several tests point at folders of their own. TearDown always sets PATH
// back, as an empty string if it was unset, and unsets XDG_DATA_HOME when it was unset or empty.
class ShellTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        DebugWindowOn = 1;
        // Message boxes are captured here, so a test can count and compare them, e.g. two "done"
        // texts after two registrations.
        UiHooks.ShowMessageBox = [this](const std::string& text) { shown.push_back(text); };
        if (const char* p = std::getenv("PATH")) oldPath = p;
        if (const char* d = std::getenv("XDG_DATA_HOME")) oldData = d;
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        if (oldData.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
        EngineTest::TearDown();
    }
    std::vector<std::string> shown;
    std::string oldPath, oldData;
};

// Each name must appear percent-encoded at the end of the subject and decode back exactly. For
// example, "A&B #1?" must end the link as "A%26B%20%231%3F", with '&', '#', blank and '?' all
// escaped.
TEST_F(ShellTest, TheFeedbackSubjectCarriesThePlayerNameEncoded) {
    const struct {
        const char* name;
        const char* encodedTail;
    } cases[] = {
        {"Ann", "feedback%20by%20Ann"},
        {"A&B #1?", "feedback%20by%20A%26B%20%231%3F"},
        {"x=y+z/%", "by%20x%3Dy%2Bz%2F%25"},
        {"\xC3\xA9", "by%20%C3%A9"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const std::string url = FeedbackMailUrl(tc.name);
        // rfind with start 0 can only match at 0, so this checks that the link begins with the
        // mailto prefix and the subject key.
        ASSERT_EQ(url.rfind(std::string("mailto:") + kFeedbackAddress + "?subject=", 0), 0u);
        EXPECT_TRUE(url.ends_with(tc.encodedTail)) << url;
        // Only the one query separator: nothing of the name can start a second field.
        EXPECT_EQ(url.find_first_of("&# "), std::string::npos);
        // 8 is the length of "subject=", so everything after the key is decoded.
        const std::string subject = PercentDecode(url.substr(url.find("subject=") + 8));
        EXPECT_EQ(subject, std::string("Minesweeper Quorlet 0.47 feedback by ") + tc.name);
    }
}

// Each argument goes through DesktopExecArgument and then DesktopEntryValue, and ParseExec must
// give back exactly that one argument. The list covers blanks, both kinds of quote, '$', a
// backtick, backslashes, '%', shell separators and the empty string.
TEST_F(ShellTest, ExecArgumentsSurviveBlanksQuotesAndShellCharacters) {
    const char* arguments[] = {"/usr/bin/quorlet",
                               "/home/a b/quorlet",
                               "it's \"here\"",
                               "$HOME",
                               "`id`",
                               "C:\\games\\q",
                               "100%",
                               "a;b|c&d",
                               ""};
    for (const char* argument : arguments) {
        SCOPED_TRACE(argument);
        const std::string exec = DesktopEntryValue(DesktopExecArgument(argument));
        EXPECT_EQ(ParseExec(exec), std::vector<std::string>{argument}) << exec;
    }
    // A path with no special characters is left unquoted; one with a blank is put in double quotes
    // and its '$' escaped with a backslash.
    EXPECT_EQ(DesktopExecArgument("/usr/bin/quorlet"), "/usr/bin/quorlet");
    EXPECT_EQ(DesktopExecArgument("/a b/$x"), "\"/a b/\\$x\"");
}

// The argument text is split on blanks, and the two blanks in "DEBUGMODE  x\\y" still give only
// two arguments, with the backslash kept. Path is the target's folder, and an empty icon is
// expected to leave no Icon key.
TEST_F(ShellTest, ALauncherStartsTheTargetInItsFolderWithItsArguments) {
    const std::string text = DesktopShortcutText("/opt/my games/quorlet", "DEBUGMODE  x\\y", "/icons/q.png");
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(KeyValue(text, "Type"), "Application");
    EXPECT_EQ(ParseExec(KeyValue(text, "Exec")),
              (std::vector<std::string>{"/opt/my games/quorlet", "DEBUGMODE", "x\\y"}));
    EXPECT_EQ(KeyValue(text, "Path"), "/opt/my games");
    EXPECT_EQ(KeyValue(text, "Icon"), "/icons/q.png");
    EXPECT_EQ(KeyValue(DesktopShortcutText("/q", "", ""), "Icon"), "<missing>");
}

// The ".lnk" path is never created; a ".desktop" file of the same stem is written in its place.
// Calling twice over an older file must leave exactly the launcher text with mode 0755. A folder
// that does not exist makes the call fail and log.
TEST_F(ShellTest, TheDesktopShortcutReplacesAnOlderOneAndIsExecutable) {
    UiHooks.ProgramIconFile = [this] { return Home() + "quorlet.png"; };
    const std::string link = Home() + "Minesweeper Quorlet.lnk";
    const std::string file = Home() + "Minesweeper Quorlet.desktop";
    std::ofstream(file) << "old launcher";
    ::chmod(file.c_str(), 0600);
    ASSERT_TRUE(CreateDesktopShortcut("/opt/q/quorlet", link, ""));
    // The second call must replace the launcher the first one wrote, not fail on it or add a
    // second one.
    ASSERT_TRUE(CreateDesktopShortcut("/opt/q/quorlet", link, ""));
    EXPECT_EQ(ReadFileText(file), DesktopShortcutText("/opt/q/quorlet", "", Home() + "quorlet.png"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_FALSE(fs::exists(link));
    // Counts every entry in Home: only the launcher may be there, with no temporary file, no
    // ".lnk" and no copy of the icon, which is never created.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Home()))
        ++files;
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(CreateDesktopShortcut("/opt/q/quorlet", Home() + "no/such/folder/q.lnk", ""));
    EXPECT_TRUE(Logged("desktop shortcut creation fail"));
}

// An older launcher that is a symbolic link is replaced by the new launcher, as an older file
// is; the link is not followed: the file it names (a player's own, or none) stays as it was.
TEST_F(ShellTest, AnOlderLauncherThatIsALinkIsReplacedNotWrittenThrough) {
    const std::string file = Home() + "Minesweeper Quorlet.desktop";
    const std::string target = Home() + "elsewhere/notes.txt";
    fs::create_directories(Home() + "elsewhere");
    // The same steps run once with a link to an existing file and once with a dangling link.
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a file");
        fs::remove(file);
        fs::remove(target);
        if (!dangling) std::ofstream(target) << "the player's";
        fs::create_symlink(target, file);
        ASSERT_TRUE(CreateDesktopShortcut("/opt/q/quorlet", Home() + "Minesweeper Quorlet.lnk", ""));
        // symlink_status does not follow links, so a regular file here means the link itself was
        // replaced.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(ReadFileText(file), DesktopShortcutText("/opt/q/quorlet", "", ""));
        // A dangling link's target must not be created by writing through the link.
        if (dangling)
            EXPECT_FALSE(fs::exists(target));
        else
            EXPECT_EQ(ReadFileText(target), "the player's");
    }
}

// The launcher's old file was removed whatever it was: a fifo, a device or an empty folder of
// the launcher's name went, and a plain file took its place. Only a file or a link is replaced.
TEST_F(ShellTest, TheDesktopShortcutLeavesANodeThatIsNoFileAlone) {
    const std::string file = Home() + "Minesweeper Quorlet.desktop";
    // Each node that is not a regular file: a fifo, a character device, a socket and a folder.
    for (const TOddNode& kind : OddNodes()) {
        SCOPED_TRACE(kind.what);
        // remove_all also clears the folder left by the previous case; plain remove would fail on
        // a folder that is not empty.
        fs::remove_all(file);
        if (!kind.make(file)) continue; // a device needs root
        // Records type, inode and link text, so a node removed and made again with a new inode
        // would not compare equal.
        const TNodeId node = NodeId(file);
        EXPECT_FALSE(CreateDesktopShortcut("/opt/q/quorlet", Home() + "Minesweeper Quorlet.lnk", ""));
        // The same node must still be there: the failed call neither replaced it nor removed it.
        EXPECT_EQ(NodeId(file), node);
        EXPECT_TRUE(Logged("desktop shortcut creation fail"));
    }
}

TEST_F(ShellTest, RegisteringWritesThePackageAndTheEntryThenRunsTheInstalledTools) {
    // The desktop tools are recorders in a PATH of our own.
    const std::string tools = Home() + "bin";
    fs::create_directories(tools);
    // Each fake tool appends its own invoked path and its arguments as one line to calls.txt; the
    // checks below search for substrings, so the folder before the tool name does not matter.
    for (const char* tool : {"update-mime-database", "update-desktop-database", "xdg-mime"}) {
        const std::string path = tools + "/" + tool;
        std::ofstream(path) << "#!/bin/sh\necho \"$0 $*\" >> " << Home() << "calls.txt\n";
        ::chmod(path.c_str(), 0755);
    }
    ::setenv("PATH", tools.c_str(), 1);
    // The data folder's name has a blank, so paths with blanks are exercised through the whole
    // registration.
    const std::string data = Home() + "data home";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    RegisterVideoFileType();
    // A second registration must overwrite the first one's files; the file count below would catch
    // duplicates.
    RegisterVideoFileType();
    ASSERT_EQ(shown, (std::vector<std::string>{"QVF extension registration done",
                                               "QVF extension registration done"}));
    EXPECT_EQ(ReadFileText(data + "/mime/packages/quorlet-qvf.xml"), QvfMimePackageText());
    const std::string entry = ReadFileText(data + "/applications/quorlet.desktop");
    // Exec holds the running program's path followed by the %f field code for the opened file.
    EXPECT_EQ(ParseExec(KeyValue(entry, "Exec")), (std::vector<std::string>{ExecutablePath(), "%f"}));
    EXPECT_EQ(KeyValue(entry, "MimeType"), std::string(kQvfMimeType) + ";");
    EXPECT_NE(QvfMimePackageText().find("<glob pattern=\"*.qvf\"/>"), std::string::npos);
    // One package and one entry, no leftovers.
    int files = 0;
    // Only regular files are counted; the fake tools write nothing under the data folder, so
    // exactly the package and the entry are expected.
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(data))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2);
    const std::string calls = ReadFileText(Home() + "calls.txt");
    EXPECT_NE(calls.find("update-mime-database " + data + "/mime\n"), std::string::npos);
    EXPECT_NE(calls.find("update-desktop-database " + data + "/applications\n"), std::string::npos);
    EXPECT_NE(calls.find(std::string("xdg-mime default quorlet.desktop ") + kQvfMimeType + "\n"),
              std::string::npos);
}

TEST_F(ShellTest, AnExecutablePathWithBlanksAndQuotesStaysOneQuotedArgument) {
    // A path with blanks and double quotes must come back from ParseExec as one argument.
    const std::string entry = QvfDesktopEntryText("/home/Ann Lee/My \"Games\"/quorlet", "");
    EXPECT_EQ(ParseExec(KeyValue(entry, "Exec")),
              (std::vector<std::string>{"/home/Ann Lee/My \"Games\"/quorlet", "%f"}));
    // Quoted even when nothing needs it, and the case is kept.
    EXPECT_EQ(KeyValue(QvfDesktopEntryText("/opt/Quorlet/quorlet", ""), "Exec"),
              "\"/opt/Quorlet/quorlet\" %f");
}

// XDG_DATA_HOME names a regular file, so no folder can be made under it, and with PATH empty no
// tool can run; one failure box is expected.
TEST_F(ShellTest, AFolderThatCannotBeWrittenIsReportedAsAFailure) {
    ::setenv("PATH", "", 1);
    std::ofstream(Home() + "file") << "x";
    ::setenv("XDG_DATA_HOME", (Home() + "file").c_str(), 1);
    RegisterVideoFileType();
    ASSERT_EQ(shown, std::vector<std::string>{"Registry Access Failure"});
    ASSERT_FALSE(DebugLogLines.empty());
    // Characters 13 to 36 of the first log line, 24 in all, must be "#Registry Access Failure";
    // the first 13 are not checked.
    EXPECT_EQ(DebugLogLines[0].compare(13, 24, "#Registry Access Failure"), 0);
}

TEST_F(ShellTest, MissingToolsAreFoundNowhereAndRunNothing) {
    ::setenv("PATH", Home().c_str(), 1);
    // PATH names only Home, which holds no tools, so the lookup yields an empty string and no
    // command runs; an empty argument list fails too.
    EXPECT_EQ(FindExecutableInPath("update-mime-database"), "");
    EXPECT_FALSE(RunDesktopTool({"update-mime-database", "/x"}));
    EXPECT_FALSE(RunDesktopTool({}));
    ::setenv("PATH", "/bin:/usr/bin", 1);
    // With the system folders on PATH the result follows the tool's exit status: "true" succeeds
    // and "false" fails.
    EXPECT_TRUE(RunDesktopTool({"true"}));
    EXPECT_FALSE(RunDesktopTool({"false"}));
}

TEST_F(ShellTest, TheMultiplayerDebugCommandsOnlyLog) {
    // Each command adds exactly one log line and shows no message box.
    DebugCmdRemoteSystemInfo();
    DebugCmdRemoteProcessList();
    ASSERT_EQ(DebugLogLines.size(), 2u);
    EXPECT_TRUE(Logged("multiplayer under construction"));
    EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace quorlet::test
