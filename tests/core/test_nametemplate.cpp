/*
 * Checks how ExpandNameTemplate turns a name template into a file name. Tags in angle brackets,
 * matched in any case, are filled from Options, the game counters and the clock. Characters not
 * allowed in a name become underscores. A backslash opens one folder level, which is created on
 * disk under a base folder. The fixture pins the clock through SystemTimeSource and zeroes both
 * time-zone offsets, so the date tags always read the same moment. TearDown clears that hook so
 * later tests do not see the pinned clock.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/nametemplate.h"
#include "testutil.h"

namespace quorlet::test {
namespace {

class NameTemplate : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        TimeZoneBias = 0;
        Options.CustomTimeZone = 0;
        // The pinned moment is Sunday 2006-03-05 at 14:07:09.
        At(2006, 3, 5, 14, 7, 9); // a Sunday
        Options.ReplayName = "Ann";
        Options.BegName = "Beg";
        Options.IntName = "Int";
        Options.ExpName = "Exp";
        Options.CusName = "Custom";
    }
    // The lambda captures t by value, so every read of the clock returns this same moment until At
    // is called again.
    void At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second) {
        TSystemTime t;
        t.year = year;
        t.month = month;
        t.day = day;
        t.hour = hour;
        t.minute = minute;
        t.second = second;
        SystemTimeSource = [t] { return t; };
    }
    void TearDown() override {
        // A null source lets later tests read the real clock again.
        SystemTimeSource = nullptr;
        EngineTest::TearDown();
    }
};

// Worked values: recorder style turns 12,34 into 13,34 for <TIME> and <TIMERECORDERSTYLE>, while
// <INTTIME> stays 12. Custom size is LastColumn+1 by LastRow+1, so 19 and 11 give 20x12. For the
// estimate, 2.3455f is rounded to seven digits before three decimals, giving 2,346.
TEST_F(NameTemplate, TagsAreFilledFromTheGameSettingsAndClock) {
    const struct {
        const char* name;
        std::function<void()> setup;
        const char* nameTemplate;
        const char* expected;
    } cases[] = {
        {"name and time in any case",
         [] {
             GameClock = {12, 34};
         },
         "<nAmE>_<Time>", "Ann_12,34"},
        {"recorder style adds a second to <TIME> only",
         [] {
             GameClock = {12, 34};
             Options.doRecorderStyleTimer = true;
         },
         "<TIME> <TIMEREAL> <TIMERECORDERSTYLE> <INTTIME>", "13,34 12,34 13,34 12"},
        {"dot separator",
         [] {
             GameClock = {7, 3};
             Options.doDotSeparator = true;
         },
         "<TIME>", "7.03"},
        {"standard level name", [] { GameLevel = glExpert; }, "<MODE>", "Exp"},
        {"custom board",
         [] {
             GameLevel = glCustom;
             LastColumn = 19;
             LastRow = 11;
             MineCount = 50;
         },
         "<MODE>", "Custom_20x12_50mines"},
        {"board tag is dropped", [] {}, "a<BOARD>b", "ab"},
        {"completion",
         [] {
             // 15 of 60 is 25 percent.
             Board3BV = 60;
             Solved3BV = 15;
         },
         "<COMPLETION>", "25"},
        {"completion is truncated, not rounded",
         [] {
             // 2 of 3 is 66.67 percent, which is cut to 66.
             Board3BV = 3;
             Solved3BV = 2;
         },
         "<COMPLETION>", "66"},
        {"completion of a board without 3BV", [] { Solved3BV = 3; }, "<COMPLETION>", "0"},
        {"3BV and ZiNi",
         [] {
             Board3BV = 41;
             GZiNi = 30;
             HZiNi = 28;
         },
         "<3BV>-<GZINI>-<HZINI>", "41-30-28"},
        {"estimate with three decimals", [] { TimeEstimate = 42.35L; }, "<OBV>", "42,350"},
        {"estimate rounded to seven digits before three decimals", [] { TimeEstimate = 2.3455f; }, "<OBV>",
         "2,346"},
        {"3BV/s before any time", [] { Board3BV = 30; }, "<3BV/S>", "0,00"},
        {"3BV/s cut after two decimals",
         [] {
             // 10 solved in 3.00 s is 3.333…, which is cut to 3,33.
             Board3BV = 30;
             Solved3BV = 10;
             GameClock = {3, 0};
         },
         "<3bv/s>", "3,33"},
        {"3BV/s that is a whole number",
         [] {
             // 10 in 5 s is exactly 2, shown without decimals.
             Board3BV = Solved3BV = 10;
             GameClock = {5, 0};
         },
         "<3BV/S>", "2"},
        {"date", [] {}, "<DD>.<MM>.<YYYY>", "05.03.2006"},
        {"names of day and month", [] {}, "<DDD> <MMM> <MMMM> <YY>", "Sun mar March 06"},
        {"clock time with its colons cleaned", [] {}, "<HH>:<MIN>:<SEC>", "14_07_09"},
        {"a name holding its own tag does not loop", [] { Options.ReplayName = "<name>"; }, "<NAME>",
         "_name_"},
        {"a name holding a later tag is expanded",
         [] {
             // <name> is expanded before <3bv>, so the tag brought in by the name is still filled:
             // 7. A tag that has already been passed stays as text and is cleaned to _name_.
             Options.ReplayName = "<3bv>";
             Board3BV = 7;
         },
         "<name>", "7"},
        {"a level name holding its own tag", [] { Options.BegName = "x<MODE>"; }, "<MODE><MODE>",
         "x_MODE_x_MODE_"},
        {"unknown tags are cleaned", [] {}, "<foo>", "_foo_"},
    };
    for (const auto& c : cases) {
        // SetUp runs again here because cases change shared globals such as doRecorderStyleTimer,
        // which would otherwise carry into the next case.
        SetUp(); // fresh globals for each case
        c.setup();
        EXPECT_EQ(ExpandNameTemplate(c.nameTemplate), c.expected) << c.name;
    }
}

// Only the first backslash becomes a folder separator. Later ones, a leading one, and the other
// forbidden characters all become underscores, and ".." becomes "__". With no base given, the
// folder is created under Home().
TEST_F(NameTemplate, CleanUpKeepsOneFolderLevel) {
    const struct {
        const char* nameTemplate;
        const char* expected;
        const char* folder; // created under the base folder, or nullptr
    } cases[] = {
        {"a/b:c", "a_b_c", nullptr},
        {"x*y?z'q\"r|s", "x_y_z_q_r_s", nullptr},
        {"\\abc", "_abc", nullptr},
        {"my games\\a\\b", "my_games/a_b", "my_games"},
        {"my games\\a b", "my_games/a b", "my_games"},
        {"dir\\", "dir/", "dir"},
        {"..\\up", "__/up", "__"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandNameTemplate(c.nameTemplate), c.expected) << c.nameTemplate;
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(Home() + c.folder)) << c.folder;
        }
    }
}

TEST_F(NameTemplate, FolderGoesUnderTheGivenBaseNotTheCurrentFolder) {
    const std::string base = Home() + "replays/";
    std::filesystem::create_directories(base);
    // The returned name is relative to the base, and the folder Ann is made inside it.
    EXPECT_EQ(ExpandNameTemplate("<name>\\<dd>", base), "Ann/05");
    EXPECT_TRUE(std::filesystem::is_directory(base + "Ann"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "Ann"));
}

TEST_F(NameTemplate, FolderFailureIsLoggedAndTheNameStillReturned) {
    DebugWindowOn = 1;
    // A plain file named taken stands where the folder should go, so creating the directory fails.
    std::ofstream(Home() + "taken") << "a file, not a folder";
    EXPECT_EQ(ExpandNameTemplate("taken\\game"), "taken/game");
    ASSERT_FALSE(DebugLogLines.empty());
    EXPECT_NE(DebugLogLines.front().find("#cannot create directory \"taken\""), std::string::npos)
        << DebugLogLines.front();
}

TEST_F(NameTemplate, AllDateTagsReadOneMoment) {
    At(2026, 12, 31, 23, 59, 59);
    // The last second of a year is used, so every date and time field sits at its top value, and
    // all the fields must agree on one moment.
    EXPECT_EQ(ExpandNameTemplate("<YYYY>-<MM>-<DD> <HH>.<MIN>.<SEC> <DDD>"), "2026-12-31 23.59.59 Thu");
}

} // namespace
} // namespace quorlet::test
