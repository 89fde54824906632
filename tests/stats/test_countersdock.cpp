// Docking of the counters window to the main window, as a table of releases.
#include <gtest/gtest.h>

#include "stats/countersdock.h"

namespace quorlet {
namespace {

TEST(CountersDock, ReleasePositionGivesTheDockedPosition) {
    // Main window at (100, 100), 200 x 300: right edge 300; counters window 80 x 120.
    const TWindowRect main{100, 100, 200, 300};
    struct Case {
        const char* what;
        int32_t left, top;
        bool mainEnabled;
        int32_t dockedLeft, dockedTop;
    };
    const Case cases[] = {
        {"20 px right of the right edge docks flush", 320, 200, true, 300, 200},
        {"30 px right of the right edge stays", 330, 200, true, 330, 200},
        {"exactly 25 px stays", 325, 200, true, 325, 200},
        {"24 px docks", 324, 200, true, 300, 200},
        {"left of the right edge docks outside it", 290, 200, true, 300, 200},
        {"own right edge near the main right edge docks inside", 230, 200, true, 220, 200},
        {"own right edge near the main left edge docks outside", 30, 200, true, 20, 200},
        {"left edge near the main left edge docks inside", 110, 200, true, 100, 200},
        {"bottom near the main top docks above", 320, -30, true, 300, -20},
        {"top near the main top aligns the tops", 320, 90, true, 300, 100},
        {"below the main window: no bottom docking", 320, 420, true, 300, 420},
        {"far away stays", 600, 600, true, 600, 600},
        {"main window disabled: nothing moves", 320, 90, false, 320, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TWindowRect r = DockCountersWindow({c.left, c.top, 80, 120}, main, c.mainEnabled);
        EXPECT_EQ(r.Left, c.dockedLeft);
        EXPECT_EQ(r.Top, c.dockedTop);
        EXPECT_EQ(r.Width, 80);
        EXPECT_EQ(r.Height, 120);
    }
}

// Started beside the narrow Beginner window, the counters window was left over the Expert board
// (its timer and top-right cells) after the key 3, and one docked at the main window's left edge
// grew over it when its texts widened. Main window 200 x 300 at (100, 200) unless a case says
// otherwise; the counters window 80 x 120 before; screen 1280 x 1024.
TEST(CountersDock, ADockedWindowStaysDockedWhenEitherWindowChangesItsSize) {
    const TWindowRect main{100, 200, 200, 300};
    const TWindowRect expert{100, 200, 500, 350};
    const TScreenSize screen{1280, 1024};
    struct Case {
        const char* what;
        int32_t left, top;
        TWindowRect before, after;
        int32_t width; // the counters window's new width
        int32_t newLeft, newTop;
        int32_t height = 120; // its new height
    };
    const Case cases[] = {
        // The main window grows (another level).
        {"beside the right edge, tops level", 300, 200, main, expert, 80, 600, 200},
        {"beside the right edge, lower down", 300, 350, main, expert, 80, 600, 350},
        {"beside the right edge, top on the bottom corner", 300, 500, main, expert, 80, 600, 500},
        {"below the bottom corner: not touching, stays", 300, 501, main, expert, 80, 300, 501},
        {"beside the left edge", 20, 200, main, expert, 80, 20, 200},
        {"above, left edges level", 100, 80, main, expert, 80, 100, 80},
        {"above, right edges level", 220, 80, main, expert, 80, 520, 80},
        {"above, in between: its offset kept", 150, 80, main, {60, 150, 500, 350}, 80, 110, 30},
        {"above the top right corner", 300, 80, main, {100, 150, 500, 350}, 80, 600, 30},
        {"over the main window, not beside it: stays", 220, 200, main, expert, 80, 220, 200},
        {"far away: stays", 700, 700, main, expert, 80, 700, 700},
        {"moved with the main window that the screen pushed back",
         300,
         200,
         main,
         {50, 150, 500, 350},
         80,
         550,
         150},
        {"no room on the right: beside the left edge",
         1100,
         200,
         {900, 200, 200, 300},
         {900, 200, 500, 350},
         80,
         820,
         200},
        {"no room on either side: kept on the screen",
         210,
         200,
         {10, 200, 200, 300},
         {10, 200, 1250, 350},
         80,
         1200,
         200},
        {"shrinking back to Beginner", 600, 200, expert, main, 80, 300, 200},
        // Exact fits: a window that fits to the pixel goes there.
        {"room on the right to the pixel: beside the right edge",
         300,
         200,
         main,
         {700, 200, 500, 350},
         80,
         1200,
         200},
        {"room on the left to the pixel: beside the left edge",
         300,
         200,
         main,
         {80, 200, 1150, 350},
         80,
         0,
         200},
        {"beside the left edge, the main window moved to leave it room to the pixel",
         220,
         200,
         {300, 200, 200, 300},
         {80, 200, 200, 300},
         80,
         0,
         200},
        {"beside the left edge, no room on the left, room on the right to the pixel",
         20,
         200,
         main,
         {50, 200, 1150, 350},
         80,
         1200,
         200},
        // The counters window grows (wider texts), the main window stays.
        {"beside the left edge, wider: still beside it",
         220,
         200,
         {300, 200, 200, 300},
         {300, 200, 200, 300},
         130,
         170,
         200},
        {"beside the right edge, wider", 300, 200, main, main, 130, 300, 200},
        {"beside the left edge, no room on the left: beside the right edge", 20, 200, main, main, 130, 300,
         200},
        {"not docked, wider: stays", 700, 200, main, main, 130, 700, 200},
        // Taller (its caption switched on): one above the main window keeps its bottom on its top,
        // also touching only its corner.
        {"above the top right corner, taller", 300, 80, main, main, 80, 300, 50, 150},
        {"above the top left corner, taller", 20, 80, main, main, 80, 20, 50, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TWindowRect r =
            KeepCountersDocked({c.left, c.top, 80, 120}, c.before, c.after, c.width, c.height, screen);
        EXPECT_EQ(r.Left, c.newLeft);
        EXPECT_EQ(r.Top, c.newTop);
        EXPECT_EQ(r.Width, c.width);
        EXPECT_EQ(r.Height, c.height);
    }
}

} // namespace
} // namespace quorlet
