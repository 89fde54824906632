/*
 * Tests for resetting the global Options record to defaults, clamping its ranged fields, and
 * placing the main, counters and playback-bar windows on the screen. The tests talk to the code
 * only through shared global state. They set `UiHooks` callbacks for screen size, picture size,
 * window rectangles and moves, call the function under test, and then read `Options`,
 * `UITextTable`, the debug log, or the moves recorded by `FakeWindows`. Several placement tests
 * call `ApplyDefaultSettings` first, or set `CountersPlaceDefault` and `ProgressBarPlaceDefault`,
 * because those flags decide whether a saved place or a place beside the main window is used. The
 * default table is checked field by field through `std::visit` over the member pointers held in
 * `TOptionRef`.
 */
#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/FData.h"
#include "core/uihooks.h"
#include "settings/FCap.h"
#include "settings/options.h"
#include "stats/countersdock.h"
#include "tests/testutil.h"

namespace quorlet {
namespace {

using O = tOptionsSet;

// Fixture for the options tests; every test in this file changes the global `Options` and
// `UiHooks`.
class OptionsTest : public test::EngineTest {
  protected:
    // Replaces the `ScreenSize` hook with a lambda that captures the size by value, so the hook
    // stays valid after this call returns.
    void SetScreen(int32_t width, int32_t height) {
        UiHooks.ScreenSize = [width, height] {
            return std::optional<TScreenSize>(TScreenSize{width, height});
        };
    }
};

// One row of the defaults table: a null `Text` marks a numeric or bool field compared through
// `Number`; a non-null `Text` marks a string field, and its `Number` is unused.
struct TExpectedDefault {
    TOptionRef Field;
    int64_t Number;
    const char* Text;
};

// The value of a field as a number, or its text, for comparing against a table.
std::string Describe(const TOptionRef& field) {
    // Each variant alternative is a member pointer into `tOptionsSet`; bools, enums and integers
    // go through `int64_t`, so they print the same way as the table's `Number`. Quoting strings
    // keeps an empty text, printed as "", apart from a numeric 0.
    return std::visit(
        [](auto member) -> std::string {
            using T = std::remove_cvref_t<decltype(Options.*member)>;
            if constexpr (std::is_same_v<T, std::string>)
                return "\"" + Options.*member + "\"";
            else
                return std::to_string(static_cast<int64_t>(Options.*member));
        },
        field);
}

std::string Describe(const TExpectedDefault& expected) {
    // Mirrors the field-side format: the `CursorFileName` row with `Text` "" prints as "", which
    // can only match a string field holding an empty text.
    return expected.Text ? "\"" + std::string(expected.Text) + "\"" : std::to_string(expected.Number);
}

// Every field with a default, in record order (the screen-sized history window is tested below).
const TExpectedDefault kEveryDefault[] = {
    {&O::cbIRCColor1, 0, nullptr},
    {&O::cbIRCColor2, 0, nullptr},
    {&O::doIRCtype, 2, nullptr},
    {&O::cbBlastedCopyTemplate, 0, nullptr},
    {&O::cbFinishedCopyTemplate, 1, nullptr},
    {&O::cbUseSmiles, 1, nullptr},
    {&O::cbCountersExcludeList, 1, nullptr},
    {&O::mCntExcludeList, 0, "debug\\nleft\\nright\\ndouble\\n"},
    {&O::cbSilentMode, 0, nullptr},
    {&O::ShowIDText, 1, nullptr},
    {&O::UserIDText, 0, "Anonymous! Press F5 for Setup"},
    {&O::doHistoryLog, 1, nullptr},
    {&O::doDotSeparator, 0, nullptr},
    {&O::doCalculateCounters, 0, nullptr},
    {&O::ReplayName, 0, "Anonymous"},
    {&O::BegName, 0, "Beg"},
    {&O::IntName, 0, "Int"},
    {&O::ExpName, 0, "Exp"},
    {&O::CusName, 0, "Cus"},
    {&O::ReplayFileName, 0, "<mode>_<time>_3BV=<3bv>_3BVs=<3bv/s>_<name>"},
    {&O::CountryNumber, 0, nullptr},
    {&O::CustomTimeZone, 0, nullptr},
    {&O::CursorFileName, 0, ""},
    {&O::doStartUpMode, 0, nullptr},
    {&O::skinNumber, 0, nullptr},
    {&O::skinTimerNumber, 0, nullptr},
    {&O::doMarks, 0, nullptr},
    {&O::doShowTenths, 0, nullptr},
    {&O::doTimer, 1, nullptr},
    {&O::doShowCounters, 1, nullptr},
    {&O::doBoardClearance, 0, nullptr},
    {&O::doClearanceOnMiddleBtn, 0, nullptr},
    {&O::doClearanceOnLeftBtn, 0, nullptr},
    {&O::doFillFlags, 1, nullptr},
    {&O::doShowEquals, 1, nullptr},
    {&O::doShowCountersTitle, 1, nullptr},
    {&O::doShowCntGreenBorder, 1, nullptr},
    {&O::doCountersOnFinish, 0, nullptr},
    {&O::doCountersOnEnd, 0, nullptr},
    {&O::seClearanceCompl, 10, nullptr},
    {&O::doForcedNewGame, 0, nullptr},
    {&O::doBeepIfTimeExceedsValues, 0, nullptr},
    {&O::doFNGB, 999, nullptr},
    {&O::doFNGI, 999, nullptr},
    {&O::doFNGE, 999, nullptr},
    {&O::doDisableTimer, 0, nullptr},
    {&O::doRecorderStyleTimer, 0, nullptr},
    {&O::doAutoFlag, 0, nullptr},
    {&O::doDisableGroupOpen, 0, nullptr},
    {&O::doDisableRightClicks, 0, nullptr},
    {&O::doInfiniteLives, 0, nullptr},
    {&O::doShowProbabilities, 0, nullptr},
    {&O::doShowMinesPos, 0, nullptr},
    {&O::doShow3BVAfterGameStart, 0, nullptr},
    {&O::doMustHave7, 0, nullptr},
    {&O::doMustHave8, 0, nullptr},
    {&O::doApprox3BV, 0, nullptr},
    {&O::doApprox3BV2, 0, nullptr},
    {&O::se3BVValue, 200, nullptr},
    {&O::se3BVValue2, 1, nullptr},
    {&O::seAttemptsValue, 1, nullptr},
    {&O::doHighPriority, 1, nullptr},
    {&O::doEnableBossKey, 1, nullptr},
    {&O::doClipCursor, 0, nullptr},
    {&O::doBitBlt, 1, nullptr},
    {&O::doProhibitMultInstances, 1, nullptr},
    {&O::doSeekPlugins, 0, nullptr},
    {&O::langFileName, 0, "_english.lng"},
    {&O::doCond, 1, nullptr},
    {&O::doBlockChat, 0, nullptr},
    {&O::doProcListGrab, 0, nullptr},
    {&O::doSysInfGrab, 0, nullptr},
    {&O::hsBegTime, 0, "999,99"},
    {&O::hsBeg3bvs, 0, "999,999"},
    {&O::hsBegName, 0, "Anonymous"},
    {&O::hsBegJump, 0, "0,00"},
    {&O::hsIntTime, 0, "999,99"},
    {&O::hsInt3bvs, 0, "999,999"},
    {&O::hsIntName, 0, "Anonymous"},
    {&O::hsIntJump, 0, "0,00"},
    {&O::hsExpTime, 0, "999,99"},
    {&O::hsExp3bvs, 0, "999,99"}, // two decimals on Expert
    {&O::hsExpName, 0, "Anonymous"},
    {&O::hsExpJump, 0, "0,00"},
    {&O::posCountersX, 158, nullptr},
    {&O::posCountersY, 52, nullptr},
    {&O::posProgressBarX, 0, nullptr},
    {&O::posProgressBarY, 0, nullptr},
    {&O::posHistX, 0, nullptr},
    {&O::posHistY, 0, nullptr},
    {&O::widthCr1, 60, nullptr},
    {&O::widthCr2, 60, nullptr},
    {&O::heightCr3, 10, nullptr},
    {&O::ShowMousePath, 1, nullptr},
    {&O::ShowDownState, 1, nullptr},
    {&O::ShowLeftCl, 1, nullptr},
    {&O::ShowRightCl, 1, nullptr},
    {&O::ShowDoubleCl, 1, nullptr},
    {&O::DoChangeLayout, 1, nullptr},
    {&O::DarkenBoard, 1, nullptr},
    {&O::mpShowCells, 1, nullptr},
    {&O::mPathColor, 0, nullptr},
    {&O::mpLColor, 3, nullptr},
    {&O::mpRColor, 8, nullptr},
    {&O::mpDColor, 7, nullptr},
};

// Stores a value that differs from the expected default, so a default never stored shows up.
void StoreOtherValue(const TExpectedDefault& expected) {
    // String rows must carry a non-null `Text`, because it is appended to. Bools are flipped from
    // the expected value (1 becomes false). Other fields get `Number` + 1, so `doFNGB`, expecting
    // 999, is set to 1000.
    std::visit(
        [&expected](auto member) {
            using T = std::remove_cvref_t<decltype(Options.*member)>;
            if constexpr (std::is_same_v<T, std::string>)
                Options.*member = std::string(expected.Text) + "junk";
            else if constexpr (std::is_same_v<T, bool>)
                Options.*member = expected.Number == 0;
            else
                Options.*member = static_cast<T>(expected.Number + 1);
        },
        expected.Field);
}

// Every listed field is first moved off its default, so any field that `ApplyDefaultSettings`
// skips fails here; the row index in the message points into `kEveryDefault`.
TEST_F(OptionsTest, DefaultsStoreEveryGroupsValues) {
    for (const TExpectedDefault& expected : kEveryDefault)
        StoreOtherValue(expected);
    ApplyDefaultSettings();
    for (size_t i = 0; i < std::size(kEveryDefault); ++i)
        EXPECT_EQ(Describe(kEveryDefault[i].Field), Describe(kEveryDefault[i])) << "row " << i;
}

// The fault guarded: the counters refresh divides by CounterRefresh, which the defaults left at 0.
TEST_F(OptionsTest, DefaultsGiveTheCountersRefreshANonZeroDivisor) {
    // Forces the zero divisor that the defaults must replace.
    Options.CounterRefresh = 0;
    ApplyDefaultSettings();
    EXPECT_EQ(Options.CounterRefresh, 10);
    // A refresh the player set is not a default: it stays.
    Options.CounterRefresh = 25;
    ApplyDefaultSettings();
    EXPECT_EQ(Options.CounterRefresh, 25);
}

// Checks that applying the defaults both re-sends the replay cursor and restores the UI texts.
TEST_F(OptionsTest, DefaultsReloadTheCursorAndResetTheTexts) {
    Options.CursorFileName = "cursor.png";
    // Creates a one-byte file in `Home()` so the old cursor name points at a file that exists.
    std::ofstream(Home() + "cursor.png") << "x";
    // Reports every picture as 16 x 16 and as readable.
    UiHooks.PictureSize = [](const std::string&, int32_t& w, int32_t& h) {
        w = h = 16;
        return true;
    };
    std::vector<std::string> cursors;
    // Records every path handed to the cursor hook; the expectation below needs exactly one call.
    UiHooks.SetReplayCursor = [&](const std::string& path) { cursors.push_back(path); };
    // Simulates a language file having overwritten the first UI text.
    UITextTable[0] = "changed by a language file";
    ApplyDefaultSettings();
    EXPECT_EQ(cursors, std::vector<std::string>{""}); // the emptied name: the built-in picture
    EXPECT_EQ(UITextTable, DefaultUITextTable());
}

// These fields are set away from their usual values; after `ApplyDefaultSettings` each must still
// hold what was stored.
TEST_F(OptionsTest, DefaultsLeaveStartUpFieldsAndMainPosition) {
    Options.LastPath = "/some/folder/";
    Options.ExeFileName = "QUORLET";
    Options.DateOrder = 1;
    Options.posMainX = 321;
    Options.posMainY = -4;
    ApplyDefaultSettings();
    EXPECT_EQ(Options.LastPath, "/some/folder/");
    EXPECT_EQ(Options.ExeFileName, "QUORLET");
    EXPECT_EQ(Options.DateOrder, 1);
    EXPECT_EQ(Options.posMainX, 321);
    EXPECT_EQ(Options.posMainY, -4);
}

// The record texts keep a comma separator even when dot mode was on before, and `doDotSeparator`
// itself is turned off.
TEST_F(OptionsTest, DefaultRecordTextsUseCommaEvenWhenDotWasOn) {
    Options.doDotSeparator = true;
    ApplyDefaultSettings();
    EXPECT_FALSE(Options.doDotSeparator);
    EXPECT_EQ(Options.hsIntTime, "999,99");
    EXPECT_EQ(Options.hsIntJump, "0,00");
    EXPECT_EQ(Options.hsInt3bvs, "999,999");
    EXPECT_EQ(Options.hsExp3bvs, "999,99");
}

// From the cases: 1024 x 768 gives 800 x 600 and 640 x 480 gives 640 x 480, so each side is the
// smaller of the screen and 800 x 600. With no `ScreenSize` hook, the size is 800 x 600.
TEST_F(OptionsTest, HistorySizeDefaultsFollowTheScreenUpToTheCaps) {
    struct Case {
        std::optional<TScreenSize> Screen;
        int32_t Width;
        int32_t Height;
    } cases[] = {
        {TScreenSize{1024, 768}, 800, 600},
        {TScreenSize{640, 480}, 640, 480},
        {TScreenSize{800, 600}, 800, 600},
        {std::nullopt, 800, 600},
    };
    for (const Case& c : cases) {
        // A case without a screen clears the hook, so no size is available at all.
        if (c.Screen)
            SetScreen(c.Screen->Width, c.Screen->Height);
        else
            UiHooks.ScreenSize = nullptr;
        ApplyDefaultSettings();
        EXPECT_EQ(Options.posHistW, c.Width);
        EXPECT_EQ(Options.posHistH, c.Height);
    }
}

// `DebugWindowOn` turns on logging into `DebugLogLines`, and the first line must mention the
// defaults.
TEST_F(OptionsTest, DefaultsAreLogged) {
    DebugWindowOn = 1;
    ApplyDefaultSettings();
    ASSERT_FALSE(DebugLogLines.empty());
    EXPECT_NE(DebugLogLines.front().find("default preferences applied"), std::string::npos);
}

// Limits read off the cases: `CustomTimeZone` -12..13, `seClearanceCompl` at most 100,
// `se3BVValue` at most 640, `se3BVValue2` at least 1, `seAttemptsValue` 0..50, `widthCr1` and
// `widthCr2` at most 150, `heightCr3` at most 25. For `doFNGB`, `doFNGI` and `doFNGE`, the values
// 0 and 1 become 999 while 2 stays.
TEST_F(OptionsTest, ClampPullsRangedFieldsIntoTheirLimits) {
    struct Case {
        TOptionRef Field;
        int32_t Stored;
        int32_t Expected;
    } cases[] = {
        {&O::CustomTimeZone, -20, -12},
        {&O::CustomTimeZone, -12, -12},
        {&O::CustomTimeZone, 14, 13},
        {&O::CustomTimeZone, 13, 13},
        {&O::CustomTimeZone, -5, -5},
        {&O::seClearanceCompl, 101, 100},
        {&O::seClearanceCompl, 100, 100},
        {&O::doFNGB, 1, 999},
        {&O::doFNGI, 0, 999},
        {&O::doFNGE, 2, 2},
        {&O::se3BVValue, 641, 640},
        {&O::se3BVValue, 640, 640},
        {&O::se3BVValue2, 0, 1},
        {&O::se3BVValue2, 5, 5},
        {&O::seAttemptsValue, 0, 0},
        {&O::seAttemptsValue, 51, 50},
        {&O::widthCr1, 151, 150},
        {&O::widthCr2, 255, 150},
        {&O::heightCr3, 26, 25},
        {&O::heightCr3, 0, 0},
    };
    for (const Case& c : cases) {
        std::visit(
            [&c](auto member) {
                using T = std::remove_cvref_t<decltype(Options.*member)>;
                // String alternatives are skipped at compile time; every row here names a numeric
                // field.
                if constexpr (!std::is_same_v<T, std::string>) {
                    Options.*member = static_cast<T>(c.Stored);
                    // `ClampOptions` runs once per case, and earlier cases' fields keep whatever
                    // value they were clamped to.
                    ClampOptions();
                    EXPECT_EQ(static_cast<int32_t>(Options.*member), c.Expected) << "stored " << c.Stored;
                }
            },
            c.Field);
    }
}

// Values far outside the ranges above are left alone, because these fields have no limit.
TEST_F(OptionsTest, ClampLeavesUnrangedFieldsAlone) {
    Options.skinNumber = 200;
    Options.CountryNumber = 250;
    ClampOptions();
    EXPECT_EQ(Options.skinNumber, 200);
    EXPECT_EQ(Options.CountryNumber, 250);
}

// Each clamp is applied in turn, so a later one wins. A 1500 x 1100 window at (-10, -10) is moved
// to 0, then to 1280 - 1500 = -220 on the left, and to 0, then to 1024 - 1100 = -76 on the top.
// The size never changes.
TEST_F(OptionsTest, KeepOnScreenClampsLeftThenRightThenTopThenBottom) {
    struct Case {
        TWindowRect Window;
        TScreenSize Screen;
        int32_t Left;
        int32_t Top;
    } cases[] = {
        {{3000, 10, 200, 100}, {1280, 1024}, 1080, 10},    // past the right edge
        {{-50, -7, 200, 100}, {1280, 1024}, 0, 0},         // above and left of the screen
        {{100, 2000, 200, 100}, {1280, 1024}, 100, 924},   // below the bottom
        {{1080, 924, 200, 100}, {1280, 1024}, 1080, 924},  // exactly in the corner
        {{-10, -10, 1500, 1100}, {1280, 1024}, -220, -76}, // larger than the screen
        {{10, 20, 200, 100}, {1280, 1024}, 10, 20},
    };
    for (const Case& c : cases) {
        TWindowRect window = c.Window;
        KeepOnScreen(window, c.Screen);
        EXPECT_EQ(window.Left, c.Left) << "from " << c.Window.Left;
        EXPECT_EQ(window.Top, c.Top) << "from " << c.Window.Top;
        EXPECT_EQ(window.Width, c.Window.Width);
        EXPECT_EQ(window.Height, c.Window.Height);
    }
}

TEST_F(OptionsTest, KeepInsideAreaClampsToAnAreaAwayFromTheScreenCorner) {
    // A screen of 1280 x 1024 with a 30 px panel at the top and a 40 px one at the left.
    const TWindowRect area{40, 30, 1240, 994};
    struct Case {
        TWindowRect Window;
        int32_t Left;
        int32_t Top;
    } cases[] = {
        {{-58, 85, 269, 121}, 40, 85},       // left of the screen, as a notice over a narrow board
        {{10, 10, 269, 121}, 40, 30},        // under the panels
        {{1200, 1000, 269, 121}, 1011, 903}, // past the right and bottom edges
        {{100, 200, 269, 121}, 100, 200},
    };
    for (const Case& c : cases) {
        TWindowRect window = c.Window;
        KeepInsideArea(window, area);
        EXPECT_EQ(window.Left, c.Left) << "from " << c.Window.Left;
        EXPECT_EQ(window.Top, c.Top) << "from " << c.Window.Top;
        EXPECT_EQ(window.Width, c.Window.Width);
        EXPECT_EQ(window.Height, c.Window.Height);
    }
}

TEST_F(OptionsTest, CenterOnMainHalvesExactlyThenKeepsOnScreen) {
    struct Case {
        TWindowRect Main;
        int32_t Width, Height;
        int32_t Left, Top;
    } cases[] = {
        {{100, 100, 504, 323}, 200, 101, 252, 211}, // odd difference: truncated, not rounded twice
        {{0, 0, 152, 195}, 645, 400, 0, 0},         // wider than the main window at the corner
        {{700, 300, 152, 195}, 645, 400, 155, 197}, // a 645 px frame on an 800 px screen ends at its edge
        {{-300, -300, 152, 195}, 100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        const TWindowRect r = CenterOnMain(c.Main, c.Width, c.Height, TScreenSize{800, 600});
        EXPECT_EQ(r.Left, c.Left) << c.Main.Left << " " << c.Width;
        EXPECT_EQ(r.Top, c.Top) << c.Main.Top << " " << c.Height;
        EXPECT_EQ(r.Width, c.Width);
        EXPECT_EQ(r.Height, c.Height);
    }
}

// Windows as the UI would report them, with a record of every move asked for.
struct FakeWindows {
    // Only windows listed here exist; the hook answers `std::nullopt` for any other kind, so the
    // code under test must skip it.
    std::map<TWindowKind, TWindowRect> Existing;
    // Each move is recorded with the full rectangle after the move, in call order.
    std::vector<std::pair<TWindowKind, TWindowRect>> Moves;

    // The hooks capture `this`, so the object must stay alive while they can be called.
    void Install() {
        UiHooks.WindowRect = [this](TWindowKind kind) -> std::optional<TWindowRect> {
            const auto it = Existing.find(kind);
            if (it == Existing.end()) return std::nullopt;
            return it->second;
        };
        UiHooks.MoveWindow = [this](TWindowKind kind, int32_t left, int32_t top) {
            // `operator[]` inserts a default rectangle for a kind that is absent, then moves it.
            Existing[kind].Left = left;
            Existing[kind].Top = top;
            Moves.push_back({kind, Existing[kind]});
        };
    }
};

// A window that is not open is not moved. The main window at 3000 with width 300 is pulled to 1280
// - 300 = 980. The counters at (-30, 900) go to (0, 1024 - 200 = 824). `Options` is left
// unchanged, so the clamped places are not written back.
TEST_F(OptionsTest, RestoreMovesOnlyExistingWindowsAndKeepsThemOnScreen) {
    SetScreen(1280, 1024);
    FakeWindows windows;
    windows.Existing[TWindowKind::Main] = {0, 0, 300, 400};
    windows.Existing[TWindowKind::Counters] = {0, 0, 150, 200};
    windows.Install();
    Options.posMainX = 3000;
    Options.posMainY = 50;
    Options.posCountersX = -30;
    Options.posCountersY = 900;
    Options.posProgressBarX = 40;
    // Snapshot compared whole at the end to prove the restore only reads `Options`.
    const tOptionsSet before = Options;

    RestoreWindowPositions();

    ASSERT_EQ(windows.Moves.size(), 2u);
    EXPECT_EQ(windows.Moves[0].first, TWindowKind::Main);
    EXPECT_EQ(windows.Moves[0].second.Left, 980);
    EXPECT_EQ(windows.Moves[0].second.Top, 50);
    EXPECT_EQ(windows.Moves[1].first, TWindowKind::Counters);
    EXPECT_EQ(windows.Moves[1].second.Left, 0);
    EXPECT_EQ(windows.Moves[1].second.Top, 824);
    EXPECT_EQ(Options, before);
}

// At the default place (158, 52) the counters window covered the timer and cells of an
// Intermediate or Expert board, and the playback bar at (0, 0) the main window's title and menu.
TEST_F(OptionsTest, WithoutASavedPlaceTheCountersGoRightOfTheMainWindowAndTheBarBelowIt) {
    const TScreenSize screen{1280, 1024};
    ApplyDefaultSettings();
    // After the defaults, both flags are 1, meaning no place was saved, so the window is placed
    // beside the main window.
    ASSERT_EQ(CountersPlaceDefault, 1);
    ASSERT_EQ(ProgressBarPlaceDefault, 1);
    struct Case {
        const char* what;
        TWindowKind Kind;
        TWindowRect Main;
        int32_t Left, Top;
    } cases[] = {
        // Counters window 150 x 200.
        {"flush right, tops level", TWindowKind::Counters, {100, 50, 506, 391}, 606, 50},
        {"no room on the right: flush left", TWindowKind::Counters, {1000, 50, 250, 300}, 850, 50},
        {"no room on either side: kept on the screen", TWindowKind::Counters, {100, 50, 1100, 300}, 1130, 50},
        {"main window low: kept on the screen", TWindowKind::Counters, {100, 900, 300, 124}, 400, 824},
        // Playback bar 509 x 55.
        {"below, left edges level", TWindowKind::ProgressBar, {100, 50, 506, 391}, 100, 441},
        {"no room below: above", TWindowKind::ProgressBar, {100, 700, 300, 300}, 100, 645},
        {"room below to the pixel: below", TWindowKind::ProgressBar, {100, 700, 300, 269}, 100, 969},
        {"no room below, room above to the pixel: above",
         TWindowKind::ProgressBar,
         {100, 55, 300, 1000},
         100,
         0},
        {"no room below or above: kept on the screen",
         TWindowKind::ProgressBar,
         {900, 20, 300, 1000},
         771,
         969},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool counters = c.Kind == TWindowKind::Counters;
        const TWindowRect r =
            SettingsWindowPlace(c.Kind, counters ? 150 : 509, counters ? 200 : 55, c.Main, screen);
        EXPECT_EQ(r.Left, c.Left);
        EXPECT_EQ(r.Top, c.Top);
    }
    // The main window not known yet: the default place.
    const TWindowRect unknown = SettingsWindowPlace(TWindowKind::Counters, 150, 200, std::nullopt, screen);
    EXPECT_EQ(unknown.Left, 158);
    EXPECT_EQ(unknown.Top, 52);
}

TEST_F(OptionsTest, ASavedPlaceIsKeptWhereverTheMainWindowIs) {
    const TScreenSize screen{1280, 1024};
    ApplyDefaultSettings();
    // Clearing the flags makes the stored `posCounters`/`posProgressBar` values the saved places.
    CountersPlaceDefault = ProgressBarPlaceDefault = 0; // a settings file named both places
    Options.posCountersX = 158;
    Options.posCountersY = 52;
    Options.posProgressBarX = 2000;
    Options.posProgressBarY = 10;
    const TWindowRect main{100, 50, 506, 391};
    const TWindowRect counters = SettingsWindowPlace(TWindowKind::Counters, 150, 200, main, screen);
    EXPECT_EQ(counters.Left, 158);
    EXPECT_EQ(counters.Top, 52);
    const TWindowRect bar = SettingsWindowPlace(TWindowKind::ProgressBar, 509, 55, main, screen);
    // A saved place is still kept on the screen: the bar at 2000 is pulled to 1280 - 509 = 771.
    EXPECT_EQ(bar.Left, 1280 - 509) << "kept on the screen";
    EXPECT_EQ(bar.Top, 10);
}

// The main window is moved to (200, 100) first, and the others are placed from its new rectangle.
// The counters go to 200 + 300 = 500 with tops level. The bar goes below at 100 + 400 = 500 with
// left edges level.
TEST_F(OptionsTest, RestoreWithoutASavedPlacePutsTheCountersBesideTheMovedMainWindow) {
    SetScreen(1280, 1024);
    ApplyDefaultSettings();
    FakeWindows windows;
    windows.Existing[TWindowKind::Main] = {0, 0, 300, 400};
    windows.Existing[TWindowKind::Counters] = {158, 52, 150, 200};
    windows.Existing[TWindowKind::ProgressBar] = {0, 0, 509, 55};
    windows.Install();
    Options.posMainX = 200;
    Options.posMainY = 100;

    RestoreWindowPositions();

    EXPECT_EQ(windows.Existing[TWindowKind::Main].Left, 200);
    EXPECT_EQ(windows.Existing[TWindowKind::Counters].Left, 500);
    EXPECT_EQ(windows.Existing[TWindowKind::Counters].Top, 100);
    EXPECT_EQ(windows.Existing[TWindowKind::ProgressBar].Left, 200);
    EXPECT_EQ(windows.Existing[TWindowKind::ProgressBar].Top, 500);
}

// A start on Beginner put the counters window beside the narrow main window; a switch to
// Expert widened the main window under it, and it covered the timer and the board's corner. Only
// a window docked to the main window follows it; whether its place was saved does not matter.
TEST_F(OptionsTest, TheCountersFollowTheMainWindowsNewSizeWhileDockedToIt) {
    SetScreen(1280, 1024);
    ApplyDefaultSettings();
    CountersPlaceDefault = 0; // a settings file named its place
    // The main window's rectangle before the size change; the counters at 252 = 100 + 152 sit
    // flush against its right edge with tops level, which counts as docked.
    const TWindowRect beginner{100, 50, 152, 195};
    FakeWindows windows;
    windows.Existing[TWindowKind::Main] = {100, 50, 506, 391}; // Expert now
    windows.Existing[TWindowKind::Counters] = {252, 50, 150, 200};
    windows.Existing[TWindowKind::ProgressBar] = {0, 0, 509, 55};
    windows.Install();

    // Only the docked counters window follows the wider main window, to its new right edge at 100
    // + 506 = 606; the bar and the main window are not moved.
    KeepCountersDockedToMainWindow(beginner);
    EXPECT_EQ(windows.Existing[TWindowKind::Counters].Left, 606);
    EXPECT_EQ(windows.Existing[TWindowKind::Counters].Top, 50);
    EXPECT_EQ(windows.Existing[TWindowKind::ProgressBar].Left, 0) << "placed when it shows";
    EXPECT_EQ(windows.Existing[TWindowKind::Main].Left, 100);

    // Moved away by the player: it stays.
    windows.Moves.clear();
    // At 262 the counters are 10 px off the old right edge of 252, so they are not docked and no
    // move is asked for.
    windows.Existing[TWindowKind::Counters] = {262, 50, 150, 200};
    KeepCountersDockedToMainWindow(beginner);
    EXPECT_TRUE(windows.Moves.empty());
}

// With no `FakeWindows` installed, nothing is moved, and a stored main position of 3000 stays
// unclamped.
TEST_F(OptionsTest, RestoreWithoutWindowsDoesNothing) {
    Options.posMainX = 3000;
    RestoreWindowPositions();
    EXPECT_EQ(Options.posMainX, 3000);
}

} // namespace
} // namespace quorlet
