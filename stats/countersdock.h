// Where the counters window goes when it is released near the main window, and how it stays
// docked when either window changes its size.
#pragma once

#include <optional>

#include "core/uihooks.h"

namespace quorlet {

// Snap distance: an edge docks when it is closer than this many pixels.
constexpr int32_t kCountersDockThreshold = 25;

// The counters window's rectangle after docking to the main window's top, right and left
// edges (six tests in a fixed order, each on the result of those before). Nothing moves
// while the main window is disabled. There is no docking to the bottom edge.
TWindowRect DockCountersWindow(TWindowRect counters, const TWindowRect& main, bool mainEnabled);

// The left edge of a counters window `width` wide flush against the main window's right edge;
// against its left edge instead where the screen has no room on the right but has on the left.
int32_t CountersLeftBesideMain(const TWindowRect& main, int32_t width,
                               const std::optional<TScreenSize>& screen);

// Where the counters window goes when the main window changes from `mainBefore` to `mainAfter`
// (another level) or the counters window changes to `width` x `height` (other texts). One that
// stands docked against the main window, touching it, stays docked: flush beside its right edge
// (CountersLeftBesideMain at the new size), flush beside its left edge (beside the right one
// where the screen has room only there), or with its bottom on the main window's top, keeping
// level what was level (the tops; above it, the left or the right edges), else its offset from
// the main window's corner; then kept on the screen. Any other window stays where it is, at its
// new size.
TWindowRect KeepCountersDocked(const TWindowRect& counters, const TWindowRect& mainBefore,
                               const TWindowRect& mainAfter, int32_t width, int32_t height,
                               const std::optional<TScreenSize>& screen);

// After the main window changed from `mainBefore`: the counters window, once it exists, goes
// where KeepCountersDocked puts it (through the window hooks; the screen from its hook). After a
// move alone (`onScreen` false) it goes along exactly, also where the main window went partly off
// the screen, so that it is still docked when the main window comes back.
void KeepCountersDockedToMainWindow(const TWindowRect& mainBefore, bool onScreen = true);

} // namespace quorlet
