/*
 * Ends a game: a loss by a blast or a time-out, a win once the board is solved, and the tests that
 * decide whether a game is ranked. LoseGame and GameWon stop the timer, update the shown board and
 * face, stamp the end time and refresh the counters. In playback both stop there. Otherwise they
 * log the result, offer and autosave the replay and copy the game info templates; a loss may start
 * a clearance new game, and a ranked win is appended to the history file and written to a free
 * history slot with a high-score notice.
 */
#include "core/endgame.h"

#include <cstdio>
#include <string>

#include "core/FData.h"
#include "core/autosave.h"
#include "core/board.h"
#include "core/clock.h"
#include "core/debuglog.h"
#include "core/mouseinput.h"
#include "core/newgame.h"
#include "core/textutil.h"
#include "core/uihooks.h"
#include "settings/FCap.h"
#include "stats/chatformat.h"
#include "stats/counters.h"
#include "stats/gamerecord.h"
#include "stats/highscores.h"
#include "stats/historyfile.h"

namespace quorlet {

namespace {

bool IsMarkOrQuestion(TCellState state) {
    // A pressed question mark counts as a mark like the others.
    return state == csFlag || state == csQuestion || state == csPressedQuestion;
}

void RequestRedraw() {
    if (UiHooks.RequestRedraw) UiHooks.RequestRedraw();
}

void ShowCountersAtEnd(bool onFinish) {
    if (!Options.doShowCounters && (Options.doCountersOnEnd || onFinish)) ShowCountersWindow();
}

void SetSaveReplayItems(bool enabled) {
    if (UiHooks.SetSaveReplayEnabled) UiHooks.SetSaveReplayEnabled(enabled);
}

void RevealBoard(uint8_t column, uint8_t row) {
    // Both passes cover the whole kMaxColumns by kMaxRows array, not just the played board. The
    // first marks wrong flags and question marks and uncovers covered mines.
    for (int c = 0; c < kMaxColumns; ++c)
        for (int r = 0; r < kMaxRows; ++r) {
            TCellState& shown = VisibleBoard[c][r];
            const bool mine = HiddenBoard[c][r] == csMine;
            if (IsMarkOrQuestion(shown) && !mine)
                shown = csWrongMark;
            else if (shown == csCovered && mine)
                shown = csMine;
        }
    for (int c = 0; c < kMaxColumns; ++c)
        for (int r = 0; r < kMaxRows; ++r) {
            TCellState& shown = VisibleBoard[c][r];
            const bool mine = HiddenBoard[c][r] == csMine;
            // The second pass also shows a mine under a question mark, which the first pass left
            // alone; only flagged mines keep their flag.
            if (mine && shown != csFlag)
                shown = csMine;
            else if (IsMarkOrQuestion(shown) && !mine)
                shown = csWrongMark;
        }
    // Coordinates outside the array skip the blast mark.
    if (column < kMaxColumns && row < kMaxRows) VisibleBoard[column][row] = csBlasted;
}

// At most `percent` of the board's 3BV solved; a board without 3BV is never cleared.
bool ClearanceDue() {
    if (!Options.doBoardClearance || Board3BV == 0) return false;
    // The products are taken in 32 bits. With a clearance setting of 10 and Board3BV 150,
    // Solved3BV 15 gives 1500 <= 1500, so the clearance is due, while 16 gives 1600 and it is not.
    return uint32_t{Solved3BV} * 100u <= uint32_t{Options.seClearanceCompl} * Board3BV;
}

void LoseGame(uint8_t column, uint8_t row, bool timeout) {
    // A time-out is final: infinite lives must not re-cover the top-left cell.
    if (!timeout && Options.doInfiniteLives && !ReplayMode) {
        // With infinite lives the blasted cell is covered again and the timer keeps running, so
        // play goes on.
        if (column < kMaxColumns && row < kMaxRows) VisibleBoard[column][row] = csCovered;
        DebugLog(UIText("0010"));
        return;
    }
    DisableGameTimer();
    GameOver = 1;
    // The playback index moves past every recorded event.
    VideoPlaybackIndex = VideoEventCount;
    // Held buttons and the chord guard are cleared, so no press from the lost game carries on.
    LeftDown = RightDown = MiddleDown = ChordGuard = 0;
    NewGameFace = imf4;
    RevealBoard(column, row);
    UpdateNow();
    SetGameEndStamp();
    if (UiHooks.SetCountersColour) UiHooks.SetCountersColour(-1);
    // Playback skips the log, the replay saving, the counters window and the clearance.
    if (ReplayMode) {
        RefreshCounters();
        if (Options.cbBlastedCopyTemplate) CopyBlastedGameInfo();
        RequestRedraw();
        return;
    }

    DebugLog(UIText("0009") + " time=" + CounterValueText("|TIME") + "/" + CounterValueText("|TIMEEST") +
             " 3bv=" + std::to_string(Solved3BV) + "/" + std::to_string(Board3BV) +
             " 3bv/s=" + CounterValueText("|BBBVDONE/TIMEREAL"));
    DebugLog("");
    // Saving the replay is offered for a ranked game, or for any clean game even when its board is
    // not a standard size.
    SetSaveReplayItems(!IsGameUnranked() || IsGameClean());
    AutoSaveReplayByTemplate();
    // The counters and the blasted-game copy read this game, so they go before the clearance.
    RefreshCounters();
    ShowCountersAtEnd(false);
    if (Options.cbBlastedCopyTemplate) CopyBlastedGameInfo();
    // The clearance starts a new game straight after a loss with little of the board solved.
    if (ClearanceDue()) NewGameCommand();
    RequestRedraw();
}

// A full table keeps its end slot: the game is neither stored nor counted, and the player
// learns why.
bool HasFreeHistorySlot() {
    // A result of kHistoryCapacity or more means every slot is taken.
    if (FindFreeHistorySlot() < kHistoryCapacity) return true;
    DebugLog("# history table full: game not stored");
    ReportHistoryFull();
    return false;
}

} // namespace

bool IsGameUnranked() {
    // Levels past Expert are unranked, and a fixed level counts only when its size and mine count
    // match the table exactly.
    if (GameLevel > glExpert) return true;
    const TLevelSize& size = kLevelSizes[GameLevel];
    if (LastColumn != size.lastColumn || LastRow != size.lastRow || MineCount != size.mines) return true;
    return !IsGameClean();
}

bool IsGameClean() {
    const tOptionsSet& o = Options;
    // Any one of these assist options makes the game unclean.
    return !(o.doDisableTimer || o.doAutoFlag || o.doDisableGroupOpen || o.doDisableRightClicks ||
             o.doInfiniteLives || o.doShowProbabilities || o.doShowMinesPos || o.doShow3BVAfterGameStart ||
             o.doApprox3BV || o.doApprox3BV2 || o.doMustHave7 || o.doMustHave8);
}

void SetGameEndStamp() {
    // The stamp is the day number, a dot, the FormatClockTime text, a colon and three-digit
    // milliseconds (7 ms gives "007").
    char millis[8];
    std::snprintf(millis, sizeof millis, "%03u", static_cast<unsigned>(Now.milliseconds % 1000));
    GameEndStamp =
        std::to_string(Now.day) + "." + FormatClockTime(Now.hour, Now.minute, Now.second) + ":" + millis;
}

void GameLost(uint8_t column, uint8_t row) {
    LoseGame(column, row, false);
}

void GameLostByTimeout() {
    LoseGame(0, 0, true);
}

void GameWon() {
    // Nothing happens unless IsBoardSolved holds.
    if (!IsBoardSolved()) return;
    StopGameClock();
    // The time is the stamp of the release that won, not the clock at this test.
    SetClockFromLastEvent();
    if (Options.doFillFlags)
        for (int c = 0; c <= LastColumn; ++c)
            for (int r = 0; r <= LastRow; ++r)
                if (HiddenBoard[c][r] == csMine) VisibleBoard[c][r] = csFlag;
    NewGameFace = imf3;
    // StopGameClock leaves the timer alone while the first click is pending; this call switches it
    // off in every case.
    DisableGameTimer();
    RequestRedraw();
    if (ReplayMode) {
        if (VideoEventCount < kVideoSlots && UiHooks.SetProgressLabel) {
            const TVideoEvent& last = VideoEvents[VideoEventCount];
            UiHooks.SetProgressLabel(FormatGameTime(last.seconds, last.hundredths));
        }
        if (UiHooks.DrawTimer) UiHooks.DrawTimer();
    } else {
        DebugLog(UIText("0007") + " " + FormatGameTime(GameClock.seconds, GameClock.hundredths) + " " +
                 UIText("0008") + " 3BV=" + std::to_string(Board3BV) +
                 " 3BV/S=" + CounterValueText("|BBBV/TIMEREAL"));
    }
    UpdateNow();
    SetGameEndStamp();
    const bool ranked = !IsGameUnranked();
    // HasFreeHistorySlot runs only when the game is neither a playback nor unranked, so only such
    // a game can log and report a full table.
    const bool store = !ReplayMode && ranked && HasFreeHistorySlot();
    // The count rises before RefreshCounters so the counters already include this game.
    if (store) ++LevelGameCounts[GameLevel];
    RefreshCounters();
    if (ReplayMode) return;

    ShowCountersAtEnd(Options.doCountersOnFinish);
    if (Options.cbFinishedCopyTemplate) CopyFinishedGameInfo();
    // The same rule as on a loss decides whether the replay is offered and autosaved.
    if (ranked || IsGameClean()) {
        SetSaveReplayItems(true);
        AutoSaveReplayByTemplate();
    }
    // A game the table cannot hold is not appended either: the player was told it is not kept.
    if (store) {
        AppendHistoryRecord();
        // The free slot is looked up again after the append, and the record and the high-score
        // notice both use it.
        const uint32_t slot = FindFreeHistorySlot();
        GameHistory[slot] = CurrentGameRecord();
        ComposeHighScoreNotice(static_cast<int32_t>(slot));
    }
}

} // namespace quorlet
