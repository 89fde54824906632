/*
 * Runs the game clock from a 10 ms periodic tick: GameClockTick counts hundredths into seconds,
 * samples the cursor into the recording, refreshes the counters and draws the timer. The same tick
 * also starts forced new games, ends the game at 999 seconds and hands each tick to playback in
 * replay mode. The periodic timer is switched through GameTimerEnabled together with
 * UiHooks.SetGameTimer, and TGameTimerPause holds it off for its own lifetime. StartGameClock,
 * StopGameClock and SetClockFromLastEvent set the clock around the start and end of a game.
 */
#include "core/clock.h"

#include <algorithm>

#include "core/debuglog.h"
#include "core/endgame.h"
#include "core/newgame.h"
#include "core/playback.h"
#include "core/uihooks.h"
#include "core/video.h"
#include "stats/counters.h"

namespace quorlet {

namespace {

uint16_t ClampToBoard(int value, uint8_t lastIndex) {
    // Each cell spans 16 units, so the range ends at the last unit of the last cell: lastIndex 29
    // allows 0 to 479, and negative values become 0.
    const int most = lastIndex * 16 + 15;
    return static_cast<uint16_t>(std::clamp(value, 0, most));
}

void CallHook(const std::function<void()>& hook) {
    if (hook) hook();
}

} // namespace

void SetClock(uint16_t seconds, uint8_t hundredths) {
    GameClock.seconds = seconds;
    GameClock.hundredths = hundredths;
}

void EnableGameTimer() {
    GameTimerEnabled = 1;
    if (UiHooks.SetGameTimer) UiHooks.SetGameTimer(true);
}

void DisableGameTimer() {
    GameTimerEnabled = 0;
    if (UiHooks.SetGameTimer) UiHooks.SetGameTimer(false);
}

// Whether the timer ran is captured before it is switched off, so the destructor knows what to
// restore.
TGameTimerPause::TGameTimerPause() : wasRunning_(GameTimerEnabled != 0) {
    if (wasRunning_) DisableGameTimer();
}

TGameTimerPause::~TGameTimerPause() {
    // The timer is enabled again only if it ran at construction and nothing enabled it meanwhile,
    // so EnableGameTimer is never called twice.
    if (wasRunning_ && !GameTimerEnabled) EnableGameTimer();
}

void StartGameClock() {
    // A running clock is neither reset nor restarted.
    if (GameTimerEnabled) return;
    SetClock(0, 0);
    EnableGameTimer();
}

void StopGameClock() {
    // In playback the timer stops even while the first click is pending; outside playback a
    // pending first click leaves both GameOver and the timer untouched.
    if (ReplayMode) DisableGameTimer();
    if (!WaitingFirstClick) {
        GameOver = 1;
        DisableGameTimer();
    }
}

void SetClockFromLastEvent() {
    // Nothing recorded: there is no last event to read.
    if (VideoEventCount == 0 || VideoEventCount > kVideoSlots) return;
    const TVideoEvent& last = VideoEvents[VideoEventCount - 1];
    SetClock(last.seconds, last.hundredths);
}

int LevelTimeLimit(uint8_t level) {
    // Any level other than the three fixed ones gives -1, which the limit >= 0 test skips and
    // which no seconds value can equal.
    switch (level) {
    case glBeginner: return Options.doFNGB;
    case glIntermediate: return Options.doFNGI;
    case glExpert: return Options.doFNGE;
    default: return -1;
    }
}

void GameClockTick() {
    if (Options.doDisableTimer) return;
    // A tick queued before the timer was disabled.
    if (!GameTimerEnabled) return;
    // Outside playback, a tick that comes while the board is still untouched starts a new game.
    if (!ReplayMode && !BoardTouched) {
        NewGameCommand();
        // The new game's timer is off; going on would sample and advance its clock.
        return;
    }
    if (Options.doForcedNewGame && !ReplayMode) {
        const int limit = LevelTimeLimit(GameLevel);
        // The limit is compared in whole seconds, so with a limit of 60 the game is replaced on
        // the first tick at 60.00 or later.
        if (limit >= 0 && GameClock.seconds >= limit) {
            NewGameCommand();
            return;
        }
    }
    if (Options.doClipCursor && !ReplayMode) CallHook(UiHooks.ConfineCursorToBoard);
    // Past 998 seconds means the clock shows 999; the game is lost by time-out.
    if (GameClock.seconds > 998) {
        StopGameClock();
        DebugLog("you are too slow. sorry, game is over");
        GameLostByTimeout();
        // The game is over: no sample after the loss, and the LED stays at 999.
        return;
    }
    if (ReplayMode) {
        PlaybackTick();
        return;
    }

    int cx = 0;
    int cy = 0;
    if (UiHooks.BoardCursorPos) UiHooks.BoardCursorPos(cx, cy);
    const uint16_t x = ClampToBoard(cx, LastColumn);
    const uint16_t y = ClampToBoard(cy, LastRow);

    // Hundredths run from 0 to 99; the tick after 99 wraps them to 0 and adds one second. Counters
    // refresh every `refresh` hundredths (10 when the setting is 0, so at 10, 20 ... 90), and the
    // wrap branch refreshes them on every second as well.
    if (GameClock.hundredths < 99) {
        ++GameClock.hundredths;
        const uint8_t refresh = Options.CounterRefresh ? Options.CounterRefresh : 10;
        if (Options.doCalculateCounters && GameClock.hundredths % refresh == 0) RefreshCounters();
        RecordMouseMove(x, y);
        // The timer is drawn on every tick in the first ten seconds and on every tenth tick after
        // that. Without tenths, this branch draws only at hundredths 1 during the first ten
        // seconds, and the per-second draw in the wrap branch covers the rest.
        if (Options.doTimer && (GameClock.seconds <= 9 || GameClock.hundredths % 10 == 0) &&
            (Options.doShowTenths || GameClock.hundredths <= 1))
            CallHook(UiHooks.DrawTimer);
    } else {
        GameClock.hundredths = 0;
        // Seconds stop at 999; hundredths still wrap and the counters still refresh.
        if (GameClock.seconds < 999) {
            ++GameClock.seconds;
            // The beep sounds once, on the tick where the seconds reach the level limit exactly.
            if (Options.doBeepIfTimeExceedsValues && LevelTimeLimit(GameLevel) == GameClock.seconds)
                CallHook(UiHooks.Beep);
        }
        RefreshCounters();
        RecordMouseMove(x, y);
        if (Options.doTimer) CallHook(UiHooks.DrawTimer);
    }
}

} // namespace quorlet
