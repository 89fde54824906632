/*
 * Tests the counters window. Template lines of the form label|formula are filtered, evaluated
 * against the game state that CountersTest sets up, formatted, and turned into rows by
 * RefreshCounters. RefreshCounters reaches the window only through the UiHooks callbacks that
 * CreateWindows records in calls_. The template is read from and written to _counter_template.txt
 * under Home(). Loading and clearing both wait until the options window exists, leaving
 * CountersTemplatePending set meanwhile. Refresh, show, hide and border routines do nothing until
 * the window flags are set, so tests set them before expecting any call.
 */
#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/FData.h"
#include "stats/FMath.h"
#include "stats/counters.h"
#include "testutil.h"

namespace quorlet {
namespace {

namespace fs = std::filesystem;

class CountersTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Turns on the debug log so Logged can find the messages that load and save write.
        DebugWindowOn = 1;
        // A game in play: 12.34 s, 40 3BV with 10 solved, 8 left clicks.
        GameLevel = glIntermediate;
        GameClock = {12, 34};
        Board3BV = 40;
        Solved3BV = 10;
        LeftClicks = 8;
        RightClicks = 2;
        CellsOpenedByLeft = 6;
        // Seventeen cells showing 3, which CELL3 reads back.
        NumberCellCounts[3] = 17;
    }
    // Records what the engine asks of the counters window.
    void CreateWindows() {
        // Marks both windows as created; refresh, show and hide do nothing before that.
        OptionsWindowCreated = CountersWindowCreated = 1;
        UiHooks.SetCountersRowCount = [this](int32_t rows) {
            calls_.push_back("rows " + std::to_string(rows));
        };
        UiHooks.FillCountersGrid = [this](int32_t rows) { calls_.push_back("fill " + std::to_string(rows)); };
        UiHooks.SetCountersColumnWidths = [this](int32_t a, int32_t b) {
            calls_.push_back("widths " + std::to_string(a) + " " + std::to_string(b));
        };
        UiHooks.SetCountersBorder = [this](bool caption) {
            calls_.push_back(caption ? "caption" : "no border");
        };
        UiHooks.ShowCountersWindow = [this] { calls_.push_back("show"); };
        UiHooks.HideCountersWindow = [this] { calls_.push_back("hide"); };
        UiHooks.SetShowCountersCheck = [this](bool on) { calls_.push_back(on ? "checked" : "unchecked"); };
    }
    // Compares the end of each log line, so any text written in front of a message does not
    // matter.
    bool Logged(const std::string& text) const {
        for (const auto& line : DebugLogLines)
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }
    std::string ReadTemplateFile() const {
        // Binary mode keeps CR and LF bytes as they are, so line endings can be checked exactly.
        std::ifstream in(Home() + "_counter_template.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteTemplateFile(const std::string& text) const {
        std::ofstream(Home() + "_counter_template.txt", std::ios::binary) << text;
    }
    std::vector<std::string> calls_;
};

// A counter line has exactly one bar and no semicolon in its very first position. " ;a|b" counts
// because the blank comes first, while "a||b" and "a|b|c" have two bars.
TEST_F(CountersTest, CounterLinesHoldExactlyOneBarAndNoLeadingSemicolon) {
    const struct {
        const char* line;
        bool counter;
    } cases[] = {{"", false},     {"Time|TIME", true}, {";Time|TIME", false},
                 {"a||b", false}, {"a|b|c", false},    {"no bar", false},
                 {"|", true},     {"#x|text", true},   {" ;a|b", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsCounterLine(c.line), c.counter) << '"' << c.line << '"';
}

TEST_F(CountersTest, LabelIsTheTrimmedTextBeforeTheBar) {
    // Blanks and tabs are trimmed on both sides; an empty label stays empty.
    EXPECT_EQ(CounterLabel("  3BV / s \t| BBBV/TIME"), "3BV / s");
    EXPECT_EQ(CounterLabel("|x"), "");
}

TEST_F(CountersTest, CounterFormulaLosesBlanksAndGainsTheStopCharacter) {
    // Blanks are dropped before evaluating, so " 2 + 3 * 4 " is 2+3*4 = 14. A formula that already
    // ends in "=" still gives 5.
    EXPECT_EQ(EvalCounterFormula(" 2 + 3 * 4 "), 14);
    EXPECT_EQ(EvalCounterFormula("2+3="), 5);
    EXPECT_FALSE(FormulaEvalError);
    // An empty or all-blank formula gives 0 without setting FormulaEvalError.
    EXPECT_EQ(EvalCounterFormula(""), 0);
    EXPECT_FALSE(FormulaEvalError);
    EXPECT_EQ(EvalCounterFormula("   "), 0);
}

struct TFormatCase {
    const char* formula;
    const char* text;
};
// Lets gtest name a failing parameter by its formula.
void PrintTo(const TFormatCase& c, std::ostream* os) {
    *os << '"' << c.formula << '"';
}

class CounterFormatTest : public CountersTest, public ::testing::WithParamInterface<TFormatCase> {};

TEST_P(CounterFormatTest, FormatsTheValue) {
    // The game is over, so no value is replaced by the in-play star or zero.
    GameOver = 1;
    EXPECT_EQ(CounterValueText(std::string("x|") + GetParam().formula), GetParam().text);
}

// Whole values print with no decimals up to 9223372036854775807; 1E30 shows that larger ones take
// the E form. Other values are rounded to four significant digits and shown with two decimals, so
// 123.456 gives 123.50 and 1234.56 gives 1235.00. From five integer digits they take a four-digit
// E form with trailing zeros dropped: 12345.6 gives 1.235E4 and 99999.9 gives 1E5. 9.995 has no
// exact binary form, so it is not a half and gives 9.99. 10 / 12.34 = 0.810 gives 0.81.
INSTANTIATE_TEST_SUITE_P(
    Values, CounterFormatTest,
    ::testing::Values(TFormatCase{"7.0", "7"}, TFormatCase{"-2.5", "-2.50"}, TFormatCase{"3.14159", "3.14"},
                      TFormatCase{"123.456", "123.50"}, TFormatCase{"1234.56", "1235.00"},
                      TFormatCase{"12345.6", "1.235E4"}, TFormatCase{"99999.9", "1E5"},
                      TFormatCase{"12345", "12345"}, TFormatCase{"0.004", "0.00"},
                      TFormatCase{"-0.5", "-0.50"}, TFormatCase{"1/3", "0.33"}, TFormatCase{"2/3", "0.67"},
                      TFormatCase{"9.9999", "10.00"}, TFormatCase{"99.996", "100.00"}, TFormatCase{"0", "0"},
                      TFormatCase{"-0", "0"}, TFormatCase{"9223372036854775807", "9223372036854775807"},
                      TFormatCase{"POWER(10,30)", "1E30"}, TFormatCase{"-POWER(2,70)", "-1.181E21"},
                      TFormatCase{"FAKT(2000)", "INF"}, TFormatCase{"-FAKT(2000)", "-INF"},
                      TFormatCase{"SQRT(-1)", "NAN"}, TFormatCase{"1/0", "0"}, TFormatCase{"", "0"},
                      TFormatCase{"BBBVDONE/TIMEREAL", "0.81"},
                      // Exact binary halves round away from zero, as ScoreToStr rounds them.
                      TFormatCase{"33/8", "4.13"}, TFormatCase{"0.125", "0.13"},
                      TFormatCase{"-0.125", "-0.13"}, TFormatCase{"20.625", "20.63"},
                      TFormatCase{"1024.5", "1025.00"}, TFormatCase{"9.995", "9.99"}));

// Formulas always read "." as the decimal point; only the shown value takes the regional one.
TEST_F(CountersTest, DecimalCommaLocaleChangesOnlyTheShownSeparator) {
    // Saves the current numeric locale and restores it when the test ends, including when it is
    // skipped, so later tests keep their decimal point.
    struct TRestore {
        std::string name = std::setlocale(LC_NUMERIC, nullptr);
        ~TRestore() { std::setlocale(LC_NUMERIC, name.c_str()); }
    } restore;
    bool comma = false;
    // Locale names differ between systems, so several spellings are tried until one loads with a
    // comma as its decimal point.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    // scripts/install-deps generates de_DE.UTF-8 when the system lacks it.
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed (de_DE.UTF-8 or fr_FR.UTF-8)";
    GameOver = 1;
    // Even under the comma locale, the parser takes "." and the exponent 1e1: 2.5 + 10 = 12.5.
    EXPECT_EQ(EvaluateFormula("2.5+1e1="), 12.5L);
    const struct {
        const char* formula;
        const char* text;
    } cases[] = {{"2.5", "2,50"}, {"12345.6", "1,235E4"}, {"2,5", "2"}, {"0x10", "0"}, {"7", "7"}};
    for (const auto& c : cases)
        EXPECT_EQ(CounterValueText(std::string("x|") + c.formula), c.text) << c.formula;
}

TEST_F(CountersTest, BareFormulaWithoutBarIsEvaluatedWhole) {
    GameOver = 1;
    // LCLK is 8 in the fixture, so twice it is 16.
    EXPECT_EQ(CounterValueText("LCLK*2"), "16");
}

TEST_F(CountersTest, DuringPlayValuesFollowTheCalculateOption) {
    // While the game runs, values stay 0 unless doCalculateCounters is set. With it set, TIME
    // reads GameClock as 12.34.
    EXPECT_EQ(CounterValueText("Time|TIME"), "0");
    EXPECT_EQ(CounterValueText("Clicks|LCLK"), "0");
    Options.doCalculateCounters = true;
    EXPECT_EQ(CounterValueText("Time|TIME"), "12.34");
    EXPECT_EQ(CounterValueText("Clicks|LCLK"), "8");
}

TEST_F(CountersTest, BoardFactsShowAStarDuringPlay) {
    Options.doCalculateCounters = true;
    // Board facts show "*" during play, even inside a longer formula. A blank before CELL3 gives a
    // star, where plain CELL3 gives 0; lowercase bbbv also gives 0 while playing. After the game,
    // TIMEEST matches 12.34 × 40 / 10 = 49.36, the time scaled by total over solved 3BV.
    const struct {
        const char* line;
        const char* playing;
        const char* over;
    } cases[] = {
        {"3BV|BBBV", "*", "40"},
        {"Est|TIMEEST", "*", "49.36"},
        {"Eff|LEFF", "*", "6"},
        {"Cells| CELL3", "*", "17"},
        {"Cells|CELL3", "0", "17"},
        {"x|bbbv", "0", "40"},
        {"Note|LCLK+0*OPENINGS", "*", "8"},
        {"Zini|GZINI", "*", "0"},
        {"Clicks|LCLK", "8", "8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CounterValueText(c.line), c.playing) << c.line;
    GameOver = 1;
    for (const auto& c : cases)
        EXPECT_EQ(CounterValueText(c.line), c.over) << c.line;
}

TEST_F(CountersTest, RefreshBuildsRowsFromTheTemplate) {
    CreateWindows();
    GameOver = 1;
    Options.heightCr3 = 5;
    // The comment line and the lines with no bar or with two bars are skipped. The leading
    // "@/|LCLK" has no row before it and is dropped. "@" and "#" lines extend the previous row.
    // "@/|TOTALCLK" adds "/" to the label and 10 (8 left plus 2 right clicks) after "6". "#"
    // appends its text verbatim, blanks kept. "  Time  |TIME" starts the second row, and "#|!"
    // appends to it.
    CountersTemplateLines = {"; a comment|with a bar",
                             "@/|LCLK",
                             "Eff|LEFF",
                             "@/|TOTALCLK",
                             "#  (x)|  literal text",
                             "no bar line",
                             "two|bars|here",
                             "  Time  |TIME",
                             "",
                             "#|!"};
    RefreshCounters();
    // Two rows remain, and heightCr3 is reset to that count.
    EXPECT_EQ(Options.heightCr3, 2);
    EXPECT_EQ(CounterLabels[0], "Eff/  (x)");
    EXPECT_EQ(CounterValues[0], "610  literal text");
    EXPECT_EQ(CounterLabels[1], "Time");
    EXPECT_EQ(CounterValues[1], "12.34!");
    EXPECT_EQ(calls_, (std::vector<std::string>{"rows 2", "fill 2"}));
    calls_.clear();
    RefreshCounters();
    // The row count has not changed, so the second refresh only refills the grid.
    EXPECT_EQ(calls_, std::vector<std::string>{"fill 2"});
}

TEST_F(CountersTest, EmptyTemplateGivesNoRows) {
    CreateWindows();
    Options.heightCr3 = 3;
    RefreshCounters();
    EXPECT_EQ(Options.heightCr3, 0);
    // With no rows, the grid is not filled.
    EXPECT_EQ(calls_, std::vector<std::string>{"rows 0"});
}

TEST_F(CountersTest, AtMost101RowsAreShown) {
    CreateWindows();
    // 150 rows are offered; only the first 101, Row0 to Row100, are kept.
    for (int i = 0; i < 150; ++i)
        CountersTemplateLines.push_back("Row" + std::to_string(i) + "|" + std::to_string(i));
    RefreshCounters();
    EXPECT_EQ(Options.heightCr3, 101);
    EXPECT_EQ(CounterLabels[100], "Row100");
}

TEST_F(CountersTest, TextLinesStopAfter1001) {
    CreateWindows();
    GameOver = 1;
    CountersTemplateLines.push_back("Row|1");
    for (int i = 0; i < 1005; ++i)
        CountersTemplateLines.push_back("#|a");
    CountersTemplateLines.push_back("Late|2");
    RefreshCounters();
    // Only 1001 of the 1005 text lines are appended, and the row after them is not added either.
    EXPECT_EQ(CounterValues[0], "1" + std::string(1001, 'a'));
    EXPECT_EQ(Options.heightCr3, 1);
}

TEST_F(CountersTest, RefreshWithoutTheWindowDoesNothing) {
    CountersTemplateLines = {"Row|1"};
    Options.heightCr3 = 4;
    // Without the windows nothing changes: heightCr3 keeps 4 and no label is set.
    RefreshCounters();
    EXPECT_EQ(Options.heightCr3, 4);
    EXPECT_EQ(CounterLabels[0], "");
}

// The rows a player would see after winning, with a usual template.
TEST_F(CountersTest, UsualTemplateAfterAWonGame) {
    CreateWindows();
    GameOver = 1;
    GameClock = {20, 0};
    Solved3BV = Board3BV;
    CountersTemplateLines = {
        "Time|TIME",     "3BV|BBBVDONE",     "@ / |BBBV",       "3BV/s|BBBV/TIMEREAL",
        "RQP|RQP",       "IOS|IOS",          "Clicks|TOTALCLK", "Eff, %|BBBV/TOTALCLK*100",
        "Rank|RANKTIME", "Games|TOTALGAMES", "Est|TIMEEST"};
    RefreshCounters();
    // "@ / |BBBV" keeps the label's blanks and joins 40 and 40. 3BV/s is 40 / 20 = 2, RQP is (20 +
    // 1) / 2 = 10.50, and IOS is ln 40 / ln 20 = 1.231. Clicks are 8 + 2 = 10, so efficiency is 40
    // / 10 × 100 = 400. TOTALGAMES is 0 because no history is loaded.
    const std::pair<const char*, const char*> rows[] = {
        {"Time", "20"},   {"3BV / ", "4040"}, {"3BV/s", "2"}, {"RQP", "10.50"}, {"IOS", "1.23"},
        {"Clicks", "10"}, {"Eff, %", "400"},  {"Rank", "1"},  {"Games", "0"},   {"Est", "20"},
    };
    ASSERT_EQ(Options.heightCr3, std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(CounterLabels[i], rows[i].first);
        EXPECT_EQ(CounterValues[i], rows[i].second) << rows[i].first;
    }
}

TEST_F(CountersTest, LoadReadsTheTemplateFileLines) {
    OptionsWindowCreated = 1;
    // CR LF, a lone LF and a lone CR all end a line.
    WriteTemplateFile("A|1\r\nB|2\nC|3\rD|4");
    LoadCountersTemplate();
    EXPECT_EQ(CountersTemplateLines, (std::vector<std::string>{"A|1", "B|2", "C|3", "D|4"}));
    WriteTemplateFile("A|1\r\n\r\nB|2\r\n");
    LoadCountersTemplate();
    // A blank line in the middle is kept, but a final line break adds no empty line.
    EXPECT_EQ(CountersTemplateLines, (std::vector<std::string>{"A|1", "", "B|2"}));
}

TEST_F(CountersTest, LoadBeforeTheOptionsWindowIsDeferred) {
    WriteTemplateFile("A|1\r\n");
    // The options window does not exist yet, so the load is only marked pending.
    LoadCountersTemplate();
    EXPECT_TRUE(CountersTemplatePending);
    EXPECT_TRUE(CountersTemplateLines.empty());
    OptionsWindowCreated = 1;
    LoadCountersTemplate();
    EXPECT_FALSE(CountersTemplatePending);
    EXPECT_EQ(CountersTemplateLines, std::vector<std::string>{"A|1"});
}

TEST_F(CountersTest, MissingTemplateFileGivesTheEmptyDefault) {
    OptionsWindowCreated = 1;
    CountersTemplateLines = {"Old|1"};
    // A missing file clears the old lines and logs that the default is applied.
    LoadCountersTemplate();
    EXPECT_TRUE(CountersTemplateLines.empty());
    EXPECT_TRUE(Logged("#error loading counters template. applying default"));
}

TEST_F(CountersTest, ClearBeforeTheOptionsWindowIsDeferred) {
    CountersTemplateLines = {"Old|1"};
    // Clearing is deferred in the same way until the options window exists.
    ClearCountersTemplate();
    EXPECT_TRUE(CountersTemplatePending);
    OptionsWindowCreated = 1;
    ClearCountersTemplate();
    EXPECT_TRUE(CountersTemplateLines.empty());
}

TEST_F(CountersTest, SaveDropsEmptyLinesAndWritesCrLfLines) {
    CountersTemplateLines = {"A|1", "", "B|2", ""};
    // Empty lines leave both the file and the in-memory list, and their count goes to the log.
    SaveCountersTemplate();
    EXPECT_EQ(ReadTemplateFile(), "A|1\r\nB|2\r\n");
    EXPECT_EQ(CountersTemplateLines, (std::vector<std::string>{"A|1", "B|2"}));
    EXPECT_TRUE(Logged("2 empty lines in counters template deleted"));
}

// A template that was never loaded is unknown: saving it would wipe the player's file.
TEST_F(CountersTest, SaveWhileTheLoadIsPendingKeepsTheFile) {
    WriteTemplateFile("Mine|1\r\n");
    LoadCountersTemplate();
    // The load is still pending, so the save leaves the existing file untouched.
    SaveCountersTemplate();
    EXPECT_EQ(ReadTemplateFile(), "Mine|1\r\n");
}

// With no file at start-up the template is known to be empty once the options window exists,
// so what the player then builds is saved.
TEST_F(CountersTest, TemplateBuiltWithoutAFileIsSaved) {
    LoadCountersTemplate();
    EXPECT_TRUE(CountersTemplatePending);
    OptionsWindowCreated = 1;
    // The second load finds no file but is no longer pending. The empty template now counts as
    // known, so the later save writes.
    LoadCountersTemplate();
    EXPECT_FALSE(CountersTemplatePending);
    CountersTemplateLines = {"A|1"};
    SaveCountersTemplate();
    EXPECT_EQ(ReadTemplateFile(), "A|1\r\n");
}

TEST_F(CountersTest, FailedSaveIsLogged) {
    // A directory at the file's path makes the write fail.
    fs::create_directories(Home() + "_counter_template.txt/in-the-way");
    CountersTemplateLines = {"A|1"};
    SaveCountersTemplate();
    EXPECT_TRUE(Logged("#error savining counters template"));
}

TEST_F(CountersTest, ShowLaysOutTwiceTheFirstTime) {
    CreateWindows();
    Options.doShowCounters = true;
    Options.doShowCountersTitle = true;
    Options.widthCr1 = 80;
    Options.widthCr2 = 60;
    CountersTemplateLines = {"A|1"};
    ShowCountersWindow();
    // The first show lays the window out twice; the second pass repeats everything except the
    // initial "rows 0".
    const std::vector<std::string> once = {"widths 80 60", "rows 0", "rows 1", "fill 1",
                                           "caption",      "fill 1", "show",   "checked"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), {"widths 80 60", "rows 1", "fill 1", "caption", "fill 1", "show", "checked"});
    EXPECT_EQ(calls_, twice);
    calls_.clear();
    Options.doShowCountersTitle = false;
    ShowCountersWindow();
    // With the title off, the border call asks for no caption; everything else is the same single
    // pass.
    EXPECT_EQ(calls_, (std::vector<std::string>{"widths 80 60", "rows 1", "fill 1", "no border", "fill 1",
                                                "show", "checked"}));
}

TEST_F(CountersTest, ShowWithEveryShowOptionOffHides) {
    CreateWindows();
    ShowCountersWindow();
    // With no show option on, the window is hidden and the menu check cleared.
    EXPECT_EQ(calls_, (std::vector<std::string>{"hide", "unchecked"}));
    calls_.clear();
    Options.doCountersOnEnd = true;
    ShowCountersWindow();
    // doCountersOnEnd alone shows the window, but the check is still cleared.
    EXPECT_EQ(calls_.back(), "unchecked");
    EXPECT_NE(std::find(calls_.begin(), calls_.end(), "show"), calls_.end());
}

TEST_F(CountersTest, WindowRoutinesWaitForTheWindow) {
    UiHooks.ShowCountersWindow = [this] { calls_.push_back("show"); };
    UiHooks.HideCountersWindow = [this] { calls_.push_back("hide"); };
    Options.doShowCounters = true;
    ShowCountersWindow();
    HideCountersWindow();
    ApplyCountersBorder();
    // The window flags stay unset, so the show, hide and border calls reach no hook.
    EXPECT_TRUE(calls_.empty());
}

} // namespace
} // namespace quorlet
