/*
 * Snaps the counters window to the main window's edges and keeps it docked when the main window
 * changes. DockCountersWindow runs its edge tests in sequence, each seeing the rectangle the
 * earlier ones produced. KeepCountersDocked uses the main window's old rectangle to decide whether
 * the counters window was touching it, and the new rectangle to decide where it goes.
 * KeepCountersDockedToMainWindow reads both windows through UiHooks and feeds them to
 * KeepCountersDocked.
 */
#include "stats/countersdock.h"

#include <cstdlib>

#include "settings/options.h"

namespace quorlet {

namespace {

bool Near(int32_t a, int32_t b) {
    // Strictly closer than the threshold: edges 24 pixels apart snap, edges 25 apart do not.
    return std::abs(a - b) < kCountersDockThreshold;
}

int32_t Right(const TWindowRect& r) {
    return r.Left + r.Width;
}

int32_t Bottom(const TWindowRect& r) {
    return r.Top + r.Height;
}

} // namespace

TWindowRect DockCountersWindow(TWindowRect c, const TWindowRect& m, bool mainEnabled) {
    if (!mainEnabled) return c;
    const int32_t mainRight = m.Left + m.Width;
    // Order matters: with c.Top 0, Height 100 and m.Top 110, the bottom is 10 away, so Top becomes
    // 10; the next test then compares 10 with 110 and leaves it.
    if (Near(c.Top + c.Height, m.Top)) c.Top = m.Top - c.Height;
    if (Near(c.Top, m.Top)) c.Top = m.Top;
    if (Near(c.Left + c.Width, mainRight)) c.Left = mainRight - c.Width;
    if (Near(c.Left, mainRight)) c.Left = mainRight;
    if (Near(c.Left + c.Width, m.Left)) c.Left = m.Left - c.Width;
    if (Near(c.Left, m.Left)) c.Left = m.Left;
    return c;
}

int32_t CountersLeftBesideMain(const TWindowRect& main, int32_t width,
                               const std::optional<TScreenSize>& screen) {
    // Main at Left 100, width 800, on a 1000-wide screen with width 200: 1100 overflows, but 100 <
    // 200 leaves no room on the left, so the result stays 900.
    if (screen && Right(main) + width > screen->Width && main.Left >= width) return main.Left - width;
    return Right(main);
}

TWindowRect KeepCountersDocked(const TWindowRect& c, const TWindowRect& before, const TWindowRect& after,
                               int32_t width, int32_t height, const std::optional<TScreenSize>& screen) {
    // Touching the main window: beside it (a corner counts), or above it.
    const bool besideRight = c.Left == Right(before);
    const bool besideLeft = Right(c) == before.Left;
    const bool rowsMeet = c.Top <= Bottom(before) && Bottom(c) >= before.Top;
    const bool above = Bottom(c) == before.Top && c.Left <= Right(before) && Right(c) >= before.Left;
    // A window that was not touching keeps its corner and takes only the new size.
    if (!((besideRight || besideLeft) && rowsMeet) && !above) return {c.Left, c.Top, width, height};

    // The default carries the old offset from the main window's corner along with the move.
    TWindowRect r{c.Left + after.Left - before.Left, c.Top + after.Top - before.Top, width, height};
    // The edge it is flush with; where two are (a window as wide as the main window above it),
    // the one the last docking rule aligns.
    if (c.Left == before.Left)
        r.Left = after.Left;
    else if (besideLeft)
        r.Left = screen && after.Left < width && Right(after) + width <= screen->Width ? Right(after)
                                                                                       : after.Left - width;
    else if (besideRight)
        r.Left = CountersLeftBesideMain(after, width, screen);
    else if (Right(c) == Right(before))
        r.Left = Right(after) - width;
    // Tops that were level stay level; a window sitting above keeps its bottom on the new top.
    if (c.Top == before.Top)
        r.Top = after.Top;
    else if (above)
        r.Top = after.Top - height;
    if (screen) KeepOnScreen(r, *screen);
    return r;
}

void KeepCountersDockedToMainWindow(const TWindowRect& mainBefore, bool onScreen) {
    if (!UiHooks.WindowRect || !UiHooks.MoveWindow) return;
    const std::optional<TWindowRect> counters = UiHooks.WindowRect(TWindowKind::Counters);
    const std::optional<TWindowRect> main = UiHooks.WindowRect(TWindowKind::Main);
    if (!counters || !main) return;
    const TWindowRect at = KeepCountersDocked(*counters, mainBefore, *main, counters->Width, counters->Height,
                                              onScreen ? CurrentScreenSize() : std::nullopt);
    // The hook is called only when the corner actually changed.
    if (at.Left != counters->Left || at.Top != counters->Top)
        UiHooks.MoveWindow(TWindowKind::Counters, at.Left, at.Top);
}

} // namespace quorlet
