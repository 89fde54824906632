/*
 * Tests the debug log, which DebugLogLines holds newest first. Each entry is stamped with the
 * local time as HH:MM:SS:mmm, and lines logged before the window is on are held aside until
 * OpenDebugLog takes them over. The tests also cover the clearance past 3000 lines, the caption's
 * counts and saving to a dated file. The fixture fixes the clock through SystemTimeSource, so
 * every stamp reads 14:07:09:045 unless a test changes clock_.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/debuglog.h"
#include "core/startup.h"
#include "core/uihooks.h"
#include "testutil.h"

namespace quorlet {

namespace {

// Day of week 4 is not read by anything here.
TSystemTime At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second,
               uint16_t ms) {
    return TSystemTime{year, month, 4, day, hour, minute, second, ms};
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

class DebugLogTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // clock_ is read at each call, so changing it between two DebugLog calls changes only the
        // later stamp.
        SystemTimeSource = [this] { return clock_; };
        // With the window on, lines go straight into DebugLogLines; tests set this to 0 to reach
        // the held-aside path.
        DebugWindowOn = 1;
    }
    TSystemTime clock_ = At(2026, 3, 5, 14, 7, 9, 45);
};

// Plug-ins load before the debug window exists: their lines were lost.
TEST_F(DebugLogTest, LinesBeforeTheWindowExistsAreKeptForItUnderItsOwn) {
    DebugWindowOn = 0;
    int notified = 0;
    UiHooks.DebugLogChanged = [&] { ++notified; };
    DebugLog("early");
    clock_.milliseconds = 46;
    DebugLog("two\nlines");
    EXPECT_TRUE(DebugLogLines.empty());
    EXPECT_EQ(notified, 0);
    OpenDebugLog();
    EXPECT_EQ(DebugWindowOn, 1);
    DebugLog("window made");
    // Held lines keep the stamps they got when logged (045 and 046) and sit below the first line
    // logged after the opening.
    EXPECT_EQ(DebugLogLines, (std::vector<std::string>{"14:07:09:046 window made", "14:07:09:046 two",
                                                       "lines", "14:07:09:045 early"}));
    // Taken over once: a second opening brings nothing back.
    DebugLogLines.clear();
    OpenDebugLog();
    EXPECT_TRUE(DebugLogLines.empty());
}

// A failure reported twice with no debug window (the window made after the first report gone
// again) put the lines kept before the window into the saved log a second time.
TEST_F(DebugLogTest, TwoFailureReportsWriteEachEarlyLineOnce) {
    DebugWindowOn = 0;
    DebugLog("early");
    ReportApplicationInitFailure();
    DebugWindowOn = 0;
    DebugLog("later");
    ReportApplicationInitFailure();
    // The failure report writes to LastPath, under a name built from a version and the clock's
    // hour, minute, day, month and year.
    const std::string log = ReadFile(Options.LastPath + "_Debug_MS_Quorlet_0.47_14h07m_05d03m2026y.txt");
    const auto count = [&log](const std::string& line) {
        std::size_t n = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(" early\n"), 1u) << log;
    EXPECT_EQ(count(" later\n"), 1u) << log;
    // Each report adds its own failure line, while the held lines go in only once.
    EXPECT_EQ(count(" application initialization failed\n"), 2u) << log;
}

TEST_F(DebugLogTest, LinesBeforeTheWindowKeepTheLogsCap) {
    DebugWindowOn = 0;
    for (int i = 0; i <= 3000; ++i)
        DebugLog("line " + std::to_string(i));
    DebugLog("last");
    OpenDebugLog();
    // The held lines keep the same 3000-line cap: past it they are dropped, which leaves only the
    // line logged afterwards.
    EXPECT_EQ(DebugLogLines, std::vector<std::string>{"14:07:09:045 last"});
}

TEST_F(DebugLogTest, StampsLinesNewestFirst) {
    clock_ = At(2026, 3, 5, 9, 5, 7, 5);
    DebugLog("first");
    clock_.milliseconds = 123;
    DebugLog("");
    EXPECT_EQ(DebugLogLines, (std::vector<std::string>{"09:05:07:123 ", "09:05:07:005 first"}));
}

TEST_F(DebugLogTest, StampUsesLocalTime) {
    clock_ = At(2026, 3, 5, 23, 59, 59, 999);
    // The stamp is the clock minus the bias in minutes: 23:59:59 with a bias of -60 reads
    // 00:59:59.
    TimeZoneBias = -60;
    DebugLog("x");
    EXPECT_EQ(DebugLogLines.at(0), "00:59:59:999 x");
}

TEST_F(DebugLogTest, MultiLineEntryKeepsItsOrderOnTop) {
    DebugLog("older");
    DebugLog("head\r\nsecond\nthird");
    // CR LF and LF both split the entry, and only its first line is stamped.
    EXPECT_EQ(DebugLogLines,
              (std::vector<std::string>{"14:07:09:045 head", "second", "third", "14:07:09:045 older"}));
}

TEST_F(DebugLogTest, ClearanceAfter3000Lines) {
    int notified = 0;
    UiHooks.DebugLogChanged = [&] { ++notified; };
    for (int i = 0; i < 3000; ++i)
        DebugLog("line");
    EXPECT_EQ(DebugLogLines.size(), 3000u);
    // Each "14:07:09:045 line" counts 18 bytes: 17 characters and a line break.
    EXPECT_EQ(DebugLogCaption(), "Debug Protocol * [3000 lines / 54000 bytes / 0% free]");
    notified = 0;
    DebugLog("line 3001");
    // The 3001st line empties the log and is not kept itself; only the clearance notice is left.
    EXPECT_EQ(DebugLogLines, std::vector<std::string>{"14:07:09:045 debug log automated clearance done"});
    EXPECT_EQ(notified, 1); // the window hears of the clearance once, not recursively
    DebugLog("after");
    EXPECT_EQ(DebugLogLines.size(), 2u);
    EXPECT_EQ(DebugLogLines[1], "14:07:09:045 debug log automated clearance done");
}

// A change handler that clears or logs used to be called again from inside itself, without end.
TEST_F(DebugLogTest, ChangeHandlerThatLogsOrClearsIsNotReentered) {
    int depth = 0, deepest = 0, calls = 0;
    // The handler logs or clears from inside the change notice, and those calls announce nothing
    // again, so each DebugLog gives one call. After "c", the log holds "c" and the notice, and the
    // handler's "seen 2" makes three lines.
    UiHooks.DebugLogChanged = [&] {
        ++calls;
        deepest = std::max(deepest, ++depth);
        if (DebugLogLines.size() > 2)
            ClearDebugLog();
        else
            DebugLog("seen " + std::to_string(DebugLogLines.size()));
        --depth;
    };
    DebugLog("a");
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(DebugLogLines, (std::vector<std::string>{"14:07:09:045 seen 1", "14:07:09:045 a"}));
    DebugLog("b"); // three lines: the handler clears
    EXPECT_EQ(DebugLogLines, std::vector<std::string>{"14:07:09:045 protocol cleared"});
    DebugLog("c");
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(DebugLogLines.size(), 3u);
    EXPECT_EQ(DebugLogNotifying, 0);
}

TEST_F(DebugLogTest, ClearanceCountsLinesOfMultiLineEntries) {
    for (int i = 0; i < 2999; ++i)
        DebugLog("line");
    DebugLog("a\r\nb"); // two lines: 3001 in all
    // 2999 lines plus the entry's two pass 3000, so the log is cleared down to its notice.
    EXPECT_EQ(DebugLogLines.size(), 1u);
}

TEST_F(DebugLogTest, CaptionShowsCountsAndFreePercentage) {
    struct Case {
        int lines;
        const char* caption;
    };
    // Each "x" line is 14 bytes with its line break.
    for (const Case& c : {Case{0, "Debug Protocol * [0 lines / 0 bytes / 100% free]"},
                          Case{1, "Debug Protocol * [1 lines / 15 bytes / 99% free]"},
                          Case{30, "Debug Protocol * [30 lines / 450 bytes / 99% free]"},
                          Case{31, "Debug Protocol * [31 lines / 465 bytes / 98% free]"},
                          Case{2999, "Debug Protocol * [2999 lines / 44985 bytes / 0% free]"}}) {
        DebugLogLines.clear();
        for (int i = 0; i < c.lines; ++i)
            DebugLog("x");
        // The expected figures match 15 bytes per line and the unused share of 3000 lines, rounded
        // down: 31 lines leave 2969 of 3000, which is 98.97% and is shown as 98.
        EXPECT_EQ(DebugLogCaption(), c.caption);
    }
}

TEST_F(DebugLogTest, ClearLeavesTheNotice) {
    DebugLog("a");
    DebugLog("b");
    ClearDebugLog();
    EXPECT_EQ(DebugLogLines, std::vector<std::string>{"14:07:09:045 protocol cleared"});
}

TEST_F(DebugLogTest, SaveDebugLogWritesTheDatedFile) {
    DebugLog("old");
    DebugLog("new");
    // The file holds the lines newest first, each ended by LF. A single entry in the folder shows
    // that no temporary file was left.
    SaveDebugLog();
    const std::string path = Home() + "_Debug_MS_Quorlet_0.47_14h07m_05d03m2026y.txt";
    EXPECT_EQ(ReadFile(path), "14:07:09:045 new\n14:07:09:045 old\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Home()), {}), 1); // no temp left
}

TEST_F(DebugLogTest, SaveDebugLogNeedsWindowAndLines) {
    // Neither call writes: the first has no lines, and the second runs with the window off.
    SaveDebugLog();
    DebugLog("line");
    DebugWindowOn = 0;
    SaveDebugLog();
    EXPECT_TRUE(std::filesystem::is_empty(Home()));
}

TEST_F(DebugLogTest, SaveFailuresAreSwallowed) {
    DebugLog("line");
    // A missing folder makes SaveDebugLogTo return false rather than create the folder, and
    // SaveDebugLog swallows the same failure.
    EXPECT_FALSE(SaveDebugLogTo(Home() + "missing/folder/log.txt"));
    Options.LastPath = Home() + "missing/";
    EXPECT_NO_THROW(SaveDebugLog());
    EXPECT_TRUE(std::filesystem::is_empty(Home()));
}

// With no program folder the dated name used to land in the process's working folder.
TEST_F(DebugLogTest, SaveWithoutProgramFolderWritesNothing) {
    DebugLog("line");
    Options.LastPath.clear();
    const auto cwd = std::filesystem::current_path();
    const auto before = std::distance(std::filesystem::directory_iterator(cwd), {});
    SaveDebugLog();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd), {}), before);
}

TEST_F(DebugLogTest, SaveReplacesAnExistingFile) {
    const std::string path = Home() + "log.txt";
    std::ofstream(path) << "a much longer earlier text that must not survive\n";
    DebugLog("x");
    // The shorter new text replaces the whole file, and none of the old tail is left.
    ASSERT_TRUE(SaveDebugLogTo(path));
    EXPECT_EQ(ReadFile(path), "14:07:09:045 x\n");
}

TEST_F(DebugLogTest, SaveAsLogsTheOutcome) {
    DebugLog("x");
    SaveDebugLogAs(Home() + "chosen.txt");
    EXPECT_EQ(ReadFile(Home() + "chosen.txt"), "14:07:09:045 x\n"); // written before the outcome line
    EXPECT_EQ(DebugLogLines.at(0), "14:07:09:045 protocol save ok");
    SaveDebugLogAs(Home() + "missing/chosen.txt");
    EXPECT_EQ(DebugLogLines.at(0), "14:07:09:045 protocol save error");
}

TEST_F(DebugLogTest, SaveDialogNameHasNoVersion) {
    clock_ = At(2026, 12, 31, 23, 59, 0, 0);
    // Unlike the automatically saved file, the dialog's name carries no version.
    EXPECT_EQ(DebugLogSaveName(), "_Debug_MS_Quorlet_23h59m_31d12m2026y.txt");
}

TEST_F(DebugLogTest, MessageBoxGoesThroughTheHook) {
    // With no hook set, the call does not throw.
    EXPECT_NO_THROW(ShowMessageBox("no window yet"));
    std::vector<std::string> shown;
    UiHooks.ShowMessageBox = [&](const std::string& text) { shown.push_back(text); };
    ShowMessageBox("Cannot save file");
    EXPECT_EQ(shown, std::vector<std::string>{"Cannot save file"});
}

} // namespace quorlet
