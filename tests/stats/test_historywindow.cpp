/*
 * Checks the history window's rules without drawing anything: how the games and flag-style pies
 * are drawn and labelled, the bouncing zoom step, where the window opens, and how the history file
 * is backed up and cleared. The fixture fixes the clock, so every backup and clear-copy name is
 * known in advance. It also collects message boxes in a vector, so each test can assert which
 * messages appeared. Pie tests load a table through LoadHistory and read slices and legends back.
 * File tests write stats.dat under Home() and inspect what the calls leave on disk.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stats/historywindow.h"
#include "test_queries_history.h"
#include "testutil.h"

namespace quorlet::test {
namespace {

class HistoryWindowRules : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        DebugWindowOn = 1;
        // A fixed clock makes HistoryBackupName and HistoryClearCopyName give the exact names the
        // file tests look for on disk.
        SystemTimeSource = [] { return TSystemTime{2024, 3, 0, 5, 7, 8, 9, 0}; };
        // Message boxes are recorded in call order instead of shown, so tests can compare the
        // whole list, including that none appeared.
        UiHooks.ShowMessageBox = [this](const std::string& t) { messages.push_back(t); };
    }
    std::vector<std::string> messages;
};

// Flattens each slice to its label and drawn value, e.g. "Beg 7", so a whole pie compares in one
// EXPECT_EQ.
std::vector<std::string> Texts(const std::vector<TPieSlice>& slices) {
    std::vector<std::string> texts;
    for (const auto& s : slices)
        texts.push_back(s.label + " " + std::to_string(s.value));
    return texts;
}

TEST_F(HistoryWindowRules, PiesDrawEqualCountsApart) {
    // With no history, the style pie of one level still gets a single slice of value 1, while the
    // all-levels style pie and the games pie stay empty.
    EXPECT_EQ(Texts(StylePieSlices(0)), (std::vector<std::string>{"Flag-style 1"}));
    EXPECT_TRUE(StylePieSlices(-1).empty());
    EXPECT_TRUE(GamesPieSlices().empty());
    std::vector<TGameRecord> games;
    // Every level gets 5 games, and flagging i < 2 + level makes 2, 3 and 4 of them flagged at
    // levels 0, 1 and 2.
    for (uint8_t level = 0; level < 3; ++level)
        for (int i = 0; i < 5; ++i) {
            TGameRecord r = Game(level, 10, 0);
            r.flagging = i < 2 + level;
            games.push_back(r);
        }
    LoadHistory(games);
    // All three levels count 5, so the drawn values are moved apart by raising the earlier equal
    // slices: 5, 5, 5 is drawn as 7, 6, 5.
    EXPECT_EQ(Texts(GamesPieSlices()), (std::vector<std::string>{"Beg 7", "Int 6", "Exp 5"}));
    EXPECT_EQ(GamesPieSlices()[1].colour, kChartColour1);
    // Counts that already differ (2 flagged, 3 no-flag) are drawn as they are; the all-levels pie
    // sums 2 + 3 + 4 = 9 flagged and 3 + 2 + 1 = 6 no-flag.
    EXPECT_EQ(Texts(StylePieSlices(0)), (std::vector<std::string>{"Flag-style 2", "NF-style 3"}));
    EXPECT_EQ(Texts(StylePieSlices(2)), (std::vector<std::string>{"Flag-style 4", "NF-style 1"}));
    EXPECT_EQ(Texts(StylePieSlices(-1)), (std::vector<std::string>{"Flag-style 9", "NF-style 6"}));
    EXPECT_EQ(StylePieSlices(-1)[0].colour, kChartColour5);
}

TEST_F(HistoryWindowRules, LegendLinesGiveEachSliceItsCountAndShare) {
    // Drawn and counted values are equal here, so the shares are 7 / 18 = 38.9 %, 5 / 18 = 27.8 %
    // and 6 / 18 = 33.3 %, rounded to one decimal.
    const std::vector<TPieSlice> games{{"Beg", 7, 0, 7}, {"Int", 6, 0, 6}, {"Exp", 5, 0, 5}};
    Options.doDotSeparator = true;
    EXPECT_EQ(PieLegendText(games[0], games), "Beg: 7 (38.9 %)");
    EXPECT_EQ(PieLegendText(games[2], games), "Exp: 5 (27.8 %)");
    Options.doDotSeparator = false;
    EXPECT_EQ(PieLegendText(games[1], games), "Int: 6 (33,3 %)");
    // An empty list gives a total of zero, and the share is then printed as 0,0 % instead of being
    // divided out.
    EXPECT_EQ(PieLegendText({"NF-style", 0, 0, 0}, {}), "NF-style: 0 (0,0 %)");
}

// Marks legend lines that have no colour, so the "No games yet" line can be told apart from a
// coloured slice line.
std::vector<std::string> LegendTexts(const std::vector<TPieSlice>& slices) {
    std::vector<std::string> texts;
    for (const TPieLegendLine& line : PieLegend(slices))
        texts.push_back(line.text + (line.colour ? "" : " (no colour)"));
    return texts;
}

// The legends printed the drawn values: 8 and 8 games read "Flag-style: 9 (52,9 %)", and a
// level without games "Flag-style: 1 (100,0 %)".
TEST_F(HistoryWindowRules, LegendsCountTheGamesWhileTheSlicesAreDrawnApart) {
    std::vector<TGameRecord> games;
    for (int i = 0; i < 16; ++i) {
        TGameRecord r = Game(glBeginner, 10, 0);
        r.flagging = i < 8;
        games.push_back(r);
    }
    LoadHistory(games);
    const auto beginner = StylePieSlices(glBeginner);
    // The drawn flag slice is raised to 9 so the two halves differ, but the legend reports the
    // true 8 and 8, at 50 % each.
    EXPECT_EQ(Texts(beginner), (std::vector<std::string>{"Flag-style 9", "NF-style 8"}));
    EXPECT_EQ(LegendTexts(beginner),
              (std::vector<std::string>{"Flag-style: 8 (50,0 %)", "NF-style: 8 (50,0 %)"}));
    // A level without games keeps its drawn slice of 1; its legend says there are none.
    EXPECT_EQ(Texts(StylePieSlices(glExpert)), (std::vector<std::string>{"Flag-style 1"}));
    EXPECT_EQ(LegendTexts(StylePieSlices(glExpert)), (std::vector<std::string>{"No games yet (no colour)"}));
    // Equal games pie counts are drawn apart too, and counted as they are.
    const auto overall = GamesPieSlices();
    // Levels without games get no slice in the games pie, so beginner alone shows 16.
    EXPECT_EQ(Texts(overall), (std::vector<std::string>{"Beg 16"}));
    EXPECT_EQ(LegendTexts(overall), (std::vector<std::string>{"Beg: 16 (100,0 %)"}));
    games.push_back(Game(glExpert, 10, 0));
    for (int i = 0; i < 16; ++i)
        games.push_back(Game(glIntermediate, 10, 0));
    LoadHistory(games);
    // Beginner and intermediate both have 16, so beginner is drawn as 17; the legend still uses 16
    // / 33 = 48.5 % and 1 / 33 = 3.0 %.
    EXPECT_EQ(Texts(GamesPieSlices()), (std::vector<std::string>{"Beg 17", "Int 16", "Exp 1"}));
    EXPECT_EQ(LegendTexts(GamesPieSlices()),
              (std::vector<std::string>{"Beg: 16 (48,5 %)", "Int: 16 (48,5 %)", "Exp: 1 (3,0 %)"}));
    EXPECT_EQ(PieLegend(GamesPieSlices())[1].colour, kChartColour1);

    // No games at all: every pie says so.
    LoadHistory({});
    EXPECT_EQ(Texts(StylePieSlices(glExpert)), (std::vector<std::string>{"Flag-style 1"}));
    // The same single uncoloured line comes back for a level's style pie, the all-levels style pie
    // and the games pie.
    for (const auto& empty : {StylePieSlices(glExpert), StylePieSlices(-1), GamesPieSlices()})
        EXPECT_EQ(LegendTexts(empty), (std::vector<std::string>{"No games yet (no colour)"}));
}

TEST_F(HistoryWindowRules, ZoomBouncesBetweenItsLimits) {
    int zoom = 140;
    uint8_t growing = 1;
    // At 140 while growing, the step still adds one and then flips the flag at 141; at 75 while
    // shrinking, it reaches 74 and flips back to growing.
    RotatorZoomStep(zoom, growing);
    EXPECT_EQ(zoom, 141);
    EXPECT_EQ(growing, 0);
    zoom = 75;
    RotatorZoomStep(zoom, growing);
    EXPECT_EQ(zoom, 74);
    EXPECT_EQ(growing, 1);
}

TEST_F(HistoryWindowRules, OpeningPlacement) {
    // Rects are left, top, width, height: a 1200 by 900 window does not fit a 1024 by 768 screen,
    // so it opens maximised.
    const THistoryPlacement big = HistoryWindowPlacement({10, 10, 1200, 900}, {1024, 768});
    EXPECT_TRUE(big.maximised);
    // A window that fits but sticks out is moved inside: left -5 becomes 0, and top becomes 768 -
    // 580 = 188 so its bottom meets the screen's.
    const THistoryPlacement off = HistoryWindowPlacement({-5, 700, 800, 580}, {1024, 768});
    EXPECT_FALSE(off.maximised);
    EXPECT_EQ(off.rect.Left, 0);
    EXPECT_EQ(off.rect.Top, 188);
    EXPECT_EQ(HistoryOpeningItem(glBeginner), 1);
    EXPECT_EQ(HistoryOpeningItem(glIntermediate), 8);
    EXPECT_EQ(HistoryOpeningItem(glCustom), 15);
}

TEST_F(HistoryWindowRules, BackupAndClearNames) {
    const TSystemTime t{2024, 3, 0, 5, 7, 8, 9, 0};
    // The two formats differ, so a backup and a clear copy made at the same moment never share a
    // name.
    EXPECT_EQ(HistoryBackupName(t), "stats_backup_5-3-2024_7-8-9.dat");
    EXPECT_EQ(HistoryClearCopyName(t), "stats_backup_7h8m9s-5d3m2024y.dat");
}

TEST_F(HistoryWindowRules, BackupCopiesAndSaysSo) {
    // The backup must hold the same content, and the message quotes the new file name.
    std::ofstream(Home() + "stats.dat", std::ios::binary) << "records";
    EXPECT_TRUE(BackupHistoryFile());
    EXPECT_EQ(messages, (std::vector<std::string>{"Backup file: \"stats_backup_5-3-2024_7-8-9.dat\""}));
    std::ifstream in(Home() + "stats_backup_5-3-2024_7-8-9.dat");
    std::string copy;
    in >> copy;
    EXPECT_EQ(copy, "records");
}

TEST_F(HistoryWindowRules, FailedBackupSaysCannotSave) {
    EXPECT_FALSE(BackupHistoryFile()); // no history file to copy
    std::ofstream(Home() + "stats.dat") << "x";
    // A non-empty directory at the backup's name makes the copy fail, and each failure shows the
    // same message.
    std::filesystem::create_directories(Home() + "stats_backup_5-3-2024_7-8-9.dat/in-the-way");
    EXPECT_FALSE(BackupHistoryFile());
    EXPECT_EQ(messages, (std::vector<std::string>{"Cannot save file", "Cannot save file"}));
}

// The backup read the whole history into memory, and a fifo in its place forever.
TEST_F(HistoryWindowRules, BackupOfAFifoOrFolderFailsAtOnce) {
    // Opening a fifo that has no writer blocks, so a fifo or a directory at the history path must
    // be refused before any read.
    ASSERT_EQ(::mkfifo((Home() + "stats.dat").c_str(), 0600), 0);
    EXPECT_FALSE(BackupHistoryFile());
    std::filesystem::remove(Home() + "stats.dat");
    std::filesystem::create_directories(Home() + "stats.dat");
    EXPECT_FALSE(BackupHistoryFile());
    EXPECT_EQ(messages, (std::vector<std::string>{"Cannot save file", "Cannot save file"}));
    // Neither refusal leaves an empty backup file behind.
    EXPECT_FALSE(std::filesystem::exists(Home() + "stats_backup_5-3-2024_7-8-9.dat"));
}

TEST_F(HistoryWindowRules, ClearKeepsACopyAndEmptiesTheTable) {
    LoadHistory({Game(0, 10, 0)});
    // The per-level counts are set by hand so the test can see the clear reset them too.
    LevelGameCounts = {1, 0, 0};
    std::ofstream(Home() + "stats.dat") << "x";
    EXPECT_TRUE(ClearHistoryKeepingACopy());
    EXPECT_FALSE(std::filesystem::exists(Home() + "stats.dat"));
    EXPECT_TRUE(std::filesystem::exists(Home() + "stats_backup_7h8m9s-5d3m2024y.dat"));
    // The first record's day drops from 1 to 0 once the table is emptied.
    EXPECT_EQ(GameHistory[0].day, 0);
    EXPECT_EQ(LevelGameCounts[0], 0u);
    // Without a file there is nothing to keep: the table is emptied all the same.
    LoadHistory({Game(0, 10, 0)});
    EXPECT_TRUE(ClearHistoryKeepingACopy());
    EXPECT_EQ(GameHistory[0].day, 0);
    // Neither clear showed a message, whether or not there was a file to copy.
    EXPECT_TRUE(messages.empty());
}

TEST_F(HistoryWindowRules, ClearNeverDeletesTheOnlyCopy) {
    LoadHistory({Game(0, 10, 0)});
    std::ofstream(Home() + "stats.dat") << "x";
    std::filesystem::create_directories(Home() + "stats_backup_7h8m9s-5d3m2024y.dat/in-the-way");
    // When the copy cannot be written, the clear stops before deleting stats.dat or emptying the
    // table, so the first record keeps day 1.
    EXPECT_FALSE(ClearHistoryKeepingACopy());
    EXPECT_TRUE(std::filesystem::exists(Home() + "stats.dat"));
    EXPECT_EQ(GameHistory[0].day, 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"Cannot save file"}));
}

} // namespace
} // namespace quorlet::test
