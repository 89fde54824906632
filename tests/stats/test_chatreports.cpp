// The chat reports over the history: exact texts in the plain style, the pieces of the
// coloured styles, the record figures and the "not found" paths.
#include "core/random.h"
#include "stats/chatreports.h"
#include "test_queries_history.h"
#include "testutil.h"

namespace quorlet::test {
namespace {

// Separator that the plain style puts between the fields of a report, as the expected texts below
// show.
const std::string kSep = " \u00AB\u00BB ";

// Fixture that fixes the style, the colours, the clock and the time zone, and captures what would
// go to the clipboard or a message box, so reports can be compared as exact strings.
class ChatReports : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Style 2 yields the plain texts; tests that need another style set 0 or 1 themselves.
        Options.doIRCtype = 2;
        // These two numbers show up in the coloured styles: 3 as the label colour and 4 as the
        // value colour.
        Options.cbIRCColor1 = 3;
        Options.cbIRCColor2 = 4;
        UiHooks.CopyTextToClipboard = [this](const std::string& text) { clipboard.push_back(text); };
        UiHooks.ShowMessageBox = [this](const std::string& text) { messages.push_back(text); };
        // Fixed clock: "today" in BuildTodayReport and the dates in the records reports are taken
        // from it. Won stamps its games with the same day and month.
        SystemTimeSource = [] {
            TSystemTime t;
            t.year = 2026;
            t.month = 3;
            t.day = 5;
            t.hour = 12;
            return t;
        };
        // Both offsets are zero, so the clock's day stays the local day and no game slips into
        // another date.
        TimeZoneBias = 0;
        Options.CustomTimeZone = 0;
    }
    // Loads the games and counts them per level, as the history loader does.
    void Load(const std::vector<TGameRecord>& games) {
        LoadHistory(games);
        // Cleared first because several tests call Load more than once, and the counts would
        // otherwise add up across loads.
        LevelGameCounts = {};
        for (const auto& g : games)
            ++LevelGameCounts[g.level];
    }
    std::vector<std::string> clipboard, messages;
};

// Builds a won game on the fixed day. Right clicks are 5 only when flagging, so the record matches
// the style it claims. The day and month are set after DeriveRecordFields.
TGameRecord Won(uint8_t level, uint16_t sec, uint8_t hund, uint16_t bbbv, bool flagging) {
    TGameRecord r = Game(level, sec, hund);
    r.bbbv = bbbv;
    r.flagging = flagging;
    r.rightClicks = flagging ? 5 : 0;
    DeriveRecordFields(r);
    r.day = 5;
    r.month = 3;
    return r;
}

// Reports whose smiley is added on a coin toss end in one more blank (smileys off) half the time.
void ExpectCoinReport(const std::string& text, const std::string& expected) {
    // Either form passes, so the test does not depend on the toss.
    EXPECT_TRUE(text == expected || text == expected + " ") << text << "\nexpected\n" << expected;
}

// ChatCutNumber truncates rather than rounds: 66.6666 becomes 66.66 and 0.999 becomes 0.99. Whole
// numbers get no point, and 1.5 keeps its single digit.
TEST_F(ChatReports, CutRuleKeepsTwoCharactersAfterTheSeparatorWithoutRounding) {
    EXPECT_EQ(ChatCutNumber(66.6666L), "66.66");
    EXPECT_EQ(ChatCutNumber(0.999L), "0.99");
    EXPECT_EQ(ChatCutNumber(5), "5");
    EXPECT_EQ(ChatCutNumber(100), "100");
    EXPECT_EQ(ChatCutNumber(1.5L), "1.5");
}

TEST_F(ChatReports, RecordFiguresRankInclusivelyWithinTheFlaggingStyle) {
    // Time ranks compare Expert flagging games only with each other. The 9.99 s game is first, and
    // the two 100 s games tie, both taking rank 3 rather than 2.
    Load({Won(glExpert, 100, 0, 150, true), Won(glExpert, 100, 0, 120, true),
          Won(glExpert, 50, 0, 120, false), Won(glBeginner, 20, 0, 30, false),
          Won(glExpert, 9, 99, 60, true)});
    EXPECT_EQ(ChatRankTime(0), 3u) << "the tie shares the worse rank";
    EXPECT_EQ(ChatRankTime(1), 3u);
    EXPECT_EQ(ChatRankTime(2), 1u) << "no-flagging games rank among themselves";
    EXPECT_EQ(ChatRank3BVs(0), 2u) << "1.50 behind the 9.99 s game's 6.00";
    EXPECT_EQ(ChatRank3BVs(1), 3u);
    const TChatRecordFigures beginner = ChatRecordFigures(3);
    EXPECT_EQ(beginner.ios, "n/a");
    EXPECT_EQ(beginner.rpi, "100");
    EXPECT_EQ(ChatRecordFigures(4).ios, "n/a") << "9.99 s";
    // The expected figures agree with IOS = ln 150 / ln 100 = 1.088, cut to 1.08, and with RQP =
    // (100 + 1) / 1.50 = 67.33.
    EXPECT_EQ(ChatRecordFigures(0).ios, "1.08");
    EXPECT_EQ(ChatRecordFigures(0).rqp, "67.33");
    // n = 4 Expert games, ranks 3 and 2: (8 - 3 - 2 + 2) * 50 / 4.
    EXPECT_EQ(ChatRecordFigures(0).rpi, "62.5");
}

TEST_F(ChatReports, LastGameOfTheOnlyExpertGame) {
    Load({Won(glExpert, 100, 0, 150, true)});
    ASSERT_TRUE(CopyLastGameReport());
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0], "/me last 1st exp game: Time: 100,00" + kSep + "3BV: 150" + kSep + "3BV/s: 1,50" +
                                kSep +
                                "\"flagging\" Rank: 1st time 1st 3BV/s ( RPI: 100 IOS: 1.08 RQP: 67.33 ) ");
    // A no-flagging game says among whom it ranks; the recorder style adds its second.
    Options.doRecorderStyleTimer = true;
    // The last game is the Intermediate one. Its 40.05 s shows as 41,05 with the recorder style.
    // 3BV/s still uses the real time: 80 / 40.05 = 1.997, cut to 1,99. RQP is (40.05 + 1) / 1.997
    // = 20.55.
    Load({Won(glExpert, 100, 0, 150, true), Won(glIntermediate, 40, 5, 80, false)});
    ASSERT_TRUE(CopyLastGameReport());
    EXPECT_EQ(clipboard[1],
              "/me last 1st int game: Time: 41,05" + kSep + "3BV: 80" + kSep + "3BV/s: 1,99" + kSep +
                  "\"no-flagging\" Rank: among NF games 1st time 1st 3BV/s ( RPI: 100 IOS: 1.18 "
                  "RQP: 20.55 ) ");
}

TEST_F(ChatReports, LastGameColouredPieces) {
    // Style 0 wraps each label and each value in control bytes. With silent mode on, the report
    // begins with /echo instead of /me.
    Options.doIRCtype = 0;
    Options.cbSilentMode = true;
    Load({Won(glExpert, 100, 0, 150, true)});
    ASSERT_TRUE(CopyLastGameReport());
    const std::string K = "\x03", G = "\x02";
    // L marks a label in colour 3 and V a value in colour 4. V adds one more byte after its text,
    // and the report ends with an empty colour-4 marker.
    auto L = [&](const std::string& x) { return K + "3" + G + G + x; };
    auto V = [&](const std::string& x) { return K + "4" + G + G + G + x + G; };
    EXPECT_EQ(clipboard.at(0), "/echo " + L("last") + " " + V("1") + L("st") + " " + V("exp") + " " +
                                   L("game:") + " " + L("Time: ") + V("100,00") + " " + L("3BV: ") +
                                   V("150") + " " + L("3BV/s: ") + V("1,50") + " " + L("\"") + V("flagging") +
                                   L("\"") + " " + L("Rank:") + " " + L("") + V("1") + L("st") + " " +
                                   L("time") + " " + V("1") + L("st") + " " + L("3BV/s") + " ( " +
                                   L("RPI: ") + V("100") + " " + L("IOS: ") + V("1.08") + " " + L("RQP: ") +
                                   V("67.33") + " " + L(") ") + K + "4" + G + G);
}

TEST_F(ChatReports, EmptyTableCopiesNothingAndSaysNotFound) {
    // With the debug window on, the miss is written to the debug log as well as shown in a message
    // box.
    DebugWindowOn = 1;
    EXPECT_FALSE(CopyLastGameReport());
    EXPECT_TRUE(clipboard.empty());
    EXPECT_EQ(messages, (std::vector<std::string>{"Error: Game #\"0\" not found"}));
    ASSERT_FALSE(DebugLogLines.empty());
    EXPECT_NE(DebugLogLines.front().find("stats game #\"0\" not found"), std::string::npos);
}

TEST_F(ChatReports, GameByNumberKeepsTheDigitsOfTheAnswer) {
    // Eleven identical Intermediate no-flagging games followed by one Expert game, so game numbers
    // 1 to 12 exist.
    std::vector<TGameRecord> games(12, Won(glIntermediate, 60, 0, 90, false));
    games[11] = Won(glExpert, 100, 0, 150, true);
    Load(games);
    struct Case {
        const char* answer;
        const char* digits;
        bool found;
    };
    // ChatDigitsOf keeps only the digits, leading zeros included. The lookup finds 000…012 as game
    // 12. It reports 0, 13, and a number beyond the 64-bit range as not found, echoing the digits
    // as typed.
    const Case cases[] = {{"#12a", "12", true},
                          {"abc", "", false},
                          {"13", "13", false},
                          {"0", "0", false},
                          {"000000000000000000000000012", "000000000000000000000000012", true},
                          {"99999999999999999999999", "99999999999999999999999", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        clipboard.clear();
        messages.clear();
        EXPECT_EQ(ChatDigitsOf(c.answer), c.digits);
        EXPECT_EQ(CopyGameReportByNumber(c.answer), c.found);
        EXPECT_EQ(clipboard.size(), c.found ? 1u : 0u);
        if (!c.found) {
            EXPECT_EQ(messages,
                      (std::vector<std::string>{"Error: Game #\"" + std::string(c.digits) + "\" not found"}));
        }
    }
    // A flagging game has no "among" part, which leaves two blanks after "Rank:".
    EXPECT_EQ(BuildGameByNumberReport(12),
              "/me my Quorlet 12th exp game: Mode: exp" + kSep + "Time: 100,00" + kSep + "3BV: 150" + kSep +
                  "3BV/s: 1,50" + kSep +
                  "\"flagging\" Rank:  1st time 1st 3BV/s ( RPI: 100 IOS: 1.08 RQP: "
                  "67.33 ) ");
    EXPECT_EQ(BuildGameByNumberReport(1).substr(0, 38), "/me my Quorlet 1st int game: Mode: int");
    // Game 1 ties with ten other identical games, and a tie takes the worse rank, so it is 11th.
    EXPECT_NE(BuildGameByNumberReport(1).find("Rank: among NF games 11th time 11th 3BV/s"),
              std::string::npos);
}

TEST_F(ChatReports, RecordsReportsListEveryLevelInPlainAndTheUpperTwoColoured) {
    // No Intermediate game is loaded, so its slot shows the placeholder 999,99 with 3BV 0 and an
    // all-zero date. Expert's time record is the 90 s game (100 / 90 = 1,11). The rate report
    // below picks the 100 s game instead, with 1,50.
    Load({Won(glBeginner, 10, 0, 30, false), Won(glExpert, 100, 0, 150, true),
          Won(glExpert, 90, 0, 100, true)});
    const std::string plainTime = BuildRecordsReport(true);
    ExpectCoinReport(plainTime, "/me My Time records on Quorlet are: [BEG Time: 10,00" + kSep + "3BV: 30" +
                                    kSep + "3BV/s: 3,00" + kSep +
                                    "\"no-flagging\" Date: 05.03.2026] [INT Time: 999,99" + kSep + "3BV: 0" +
                                    kSep + "3BV/s: 0,00" + kSep +
                                    "\"no-flagging\" Date: 00.00.0] [EXP Time: 90,00" + kSep + "3BV: 100" +
                                    kSep + "3BV/s: 1,11" + kSep + "\"flagging\" Date: 05.03.2026] ");
    const std::string plainRate = BuildRecordsReport(false);
    EXPECT_NE(plainRate.find("[EXP 3BV/s: 1,50" + kSep + "Time: 100,00" + kSep + "3BV: 150" + kSep +
                             "\"flagging\""),
              std::string::npos);
    // Style 1 writes percent codes, leaves Beginner out and starts with the Intermediate record.
    // rfind at position 0 only tests how the string starts.
    Options.doIRCtype = 1;
    const std::string cgi = BuildRecordsReport(true);
    EXPECT_EQ(
        cgi.rfind("/me %C03%B%BMy Time records on %C04%B%B%BQuorlet%B %C03%B%Bare: %C03%B%B[%C04%B%B%BINT%B "
                  "%C03%B%BTime=%C04%B%B%B999,99%B",
                  0),
        0u);
    EXPECT_EQ(cgi.find("BEG"), std::string::npos);
    EXPECT_NE(cgi.find("%C03%B%BDate=%C04%B%B%B05.03.2026%B%C03%B%B] "), std::string::npos);
}

TEST_F(ChatReports, AveragesReportCountsAllLevelsAndAveragesTheUpperTwo) {
    // Intermediate average time is (40.50 + 41.75) / 2 = 41.125, cut to 41,12. Its 3BV/s is the
    // mean of 60 / 40.50 = 1.481 and 70 / 41.75 = 1.677, which is 1.579, shown as 1,57. Total 3BV
    // over total time would give 1,58 instead.
    Load({Won(glBeginner, 10, 0, 30, false), Won(glIntermediate, 40, 50, 60, false),
          Won(glIntermediate, 41, 75, 70, true), Won(glExpert, 100, 0, 150, true)});
    ExpectCoinReport(BuildAveragesReport(),
                     "/me My stats file contains 4 games: 1 beg, 2 int, 1 exp. Averages: "
                     "[INT Time=41,12 3BV=65,00 3BV/s=1,57] [EXP Time=100,00 3BV=150,00 "
                     "3BV/s=1,50] ");
}

TEST_F(ChatReports, TodayReportsTheGamesOfTodayOnly) {
    // With nothing loaded, the report falls back to the zero-games sentence.
    EXPECT_EQ(BuildTodayReport(glBeginner), "/me has finished 0 beg games today. :'(");
    TGameRecord yesterday = Won(glIntermediate, 5, 0, 50, false);
    yesterday.day = 4;
    // Three of the four Intermediate games are from today. Average time is (10.50 + 11.75 + 12.00)
    // / 3 = 11.417, shown as 11,41. The best rate is 40 / 12 = 3,33. The mean rate is (1.905 +
    // 2.553 + 3.333) / 3 = 2.597, shown as 2,59.
    Load({Won(glIntermediate, 10, 50, 20, true), Won(glIntermediate, 11, 75, 30, true), yesterday,
          Won(glIntermediate, 12, 0, 40, true), Won(glExpert, 50, 0, 100, false)});
    ExpectCoinReport(
        BuildTodayReport(glIntermediate),
        "/me has finished 3 int games today: 3 flagging . Best were 10,50 sec on 20 3BV board and 3,33 "
        "3BV/s on 40 3BV board. Averages: Time=11,41 3BV/s=2,59 3BV=30");
    ExpectCoinReport(BuildTodayReport(glExpert),
                     "/me has finished 1 exp games today: 1 NF. Best were 50,00 sec on "
                     "100 3BV board and 2,00 3BV/s on 100 3BV board. Averages: "
                     "Time=50,00 3BV/s=2,00 3BV=100");
    // (10.50 + 11.75) / 2 = 11.125 shows as 11,12, so the average is cut, not rounded.
    Load({Won(glExpert, 10, 50, 20, false), Won(glExpert, 11, 75, 30, false)});
    EXPECT_NE(BuildTodayReport(glExpert).find("Time=11,12"), std::string::npos);
    // The same day of another month or year is not today.
    TGameRecord lastMonth = Won(glIntermediate, 10, 0, 30, true);
    lastMonth.month = 2;
    TGameRecord lastYear = Won(glIntermediate, 10, 0, 30, true);
    lastYear.year = 2025;
    Load({lastMonth, lastYear});
    EXPECT_EQ(BuildTodayReport(glIntermediate), "/me has finished 0 int games today. :'(");
}

TEST_F(ChatReports, ChannelInformationStopsTheClockAndShowsTheChannel) {
    // Only the heading, the port and the channel lines of the message are checked; they are
    // separated by CR LF.
    ShowChatChannelInfo();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("IRC Minesweeper channel information:\r\n\r\nserver: ", 0), 0u);
    EXPECT_NE(messages[0].find("\r\nport: 6667\r\nchannel: #minesweeper"), std::string::npos);
}

} // namespace
} // namespace quorlet::test
