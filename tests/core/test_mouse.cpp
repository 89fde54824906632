// Whole games played through the board's mouse routines: wins with their record, losses,
// click counting, previews, the input source rule and the clearance presses.
#include <gtest/gtest.h>

#include <cmath>

#include "core/FData.h"
#include "core/clock.h"
#include "core/endgame.h"
#include "core/mouseinput.h"
#include "core/test_mouse_fixture.h"
#include "core/video.h"
#include "stats/gamerecord.h"
#include "testutil.h"

namespace quorlet {
namespace {

using test::Click;
using test::Press;
using test::Px;
using test::Release;
using test::Ticks;

// 16x16 with 40 mines: one opening and eight isolated numbers in the top row (3BV 9).
constexpr std::string_view kIntermediateBoard = "*.*.*.*.*.*.*.*.\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "................\n"
                                                "****************\n"
                                                "****************\n";

class MouseGameTest : public test::EngineTest {
  protected:
    // Runs the base setup before installing the hooks. The time source captures `this`, so a test
    // that changes `now` is seen by the next read of the clock; the clearance test relies on this
    // to space its presses in milliseconds.
    void SetUp() override {
        test::EngineTest::SetUp();
        SystemTimeSource = [this] { return now; };
        // RedrawBoard calls are counted as new games; the clearance tests use this count to tell
        // whether a press started a new game.
        UiHooks.RedrawBoard = [this] { ++newGames; };
        // RequestRedraw is counted apart from new games, so the playback speed test can see how
        // many preview redraws one move asks for.
        UiHooks.RequestRedraw = [this] { ++redraws; };
        UiHooks.BoardCursorPos = [](int& x, int& y) { x = y = 0; };
    }
    // Sends the move from the Board sender, the live player's source; playback tests call
    // BoardMouseMove with ReplaySender instead.
    void MoveTo(int x, int y) { BoardMouseMove(TMouseSender::Board, x, y); }
    // Scans every cell from column 0 to LastColumn and row 0 to LastRow, both inclusive, for a
    // pressed preview on a covered or question cell. Tests use it to check that each release or
    // loss leaves no preview behind.
    bool AnyPressed() const {
        for (int c = 0; c <= LastColumn; ++c)
            for (int r = 0; r <= LastRow; ++r)
                if (VisibleBoard[c][r] == csPressedCovered || VisibleBoard[c][r] == csPressedQuestion)
                    return true;
        return false;
    }
    // The win test expects day 5, 14:09:31 and the trailing 007 of the end stamp from this value,
    // so changing it breaks that test. The clearance test moves only the milliseconds.
    TSystemTime now{2026, 3, 0, 5, 14, 9, 31, 7};
    int newGames = 0;
    int redraws = 0;
};

// Ticks count hundredths (99900 ticks give 999 seconds below). Four waits of 250 ticks give a win
// at 10.00 s, and the clock must not move after the win.
TEST_F(MouseGameTest, RankedWinStoresTheRecordWithTheLastEventTime) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    ASSERT_EQ(Board3BV, 5);
    // Starting the cursor on the first click's pixel keeps that click out of the path. The path is
    // then (3,4) to (1,0), which is 32 by 64 pixels at 16 pixels per cell, plus three 32-pixel
    // steps along row 0.
    LastCursorPos = {static_cast<uint16_t>(Px(3)), static_cast<uint16_t>(Px(4))};
    Click(mbLeft, 3, 4);
    EXPECT_EQ(BoardTouched, 1);
    // The left click at 3,4 opened the opening, so only the flag and the four isolated numbers are
    // left. Five left clicks against 3BV 5 then make every left click effective.
    Click(mbRight, 0, 0); // a flag on a mine
    for (int c : {1, 3, 5, 7}) {
        Ticks(250);
        MoveTo(Px(c), Px(0));
        Click(mbLeft, c, 0);
    }
    ASSERT_EQ(GameOver, 1);
    EXPECT_EQ(NewGameFace, imf3);
    EXPECT_EQ(GameTimerEnabled, 0);
    EXPECT_EQ(GameClock.seconds, 10);
    EXPECT_EQ(GameClock.hundredths, 0);
    Ticks(50);
    EXPECT_EQ(GameClock.seconds, 10);
    EXPECT_EQ(GameClock.hundredths, 0);

    // A free slot at index 1 means exactly one record was stored, at index 0; the loss tests
    // expect 0 here.
    ASSERT_EQ(FindFreeHistorySlot(), 1u);
    const TGameRecord& rec = GameHistory[0];
    EXPECT_EQ(rec.day, 5);
    EXPECT_EQ(rec.month, 3);
    EXPECT_EQ(rec.year, 2026);
    EXPECT_EQ(rec.hour, 14);
    EXPECT_EQ(rec.minute, 9);
    EXPECT_EQ(rec.second, 31);
    EXPECT_EQ(rec.timeSec, 10);
    EXPECT_EQ(rec.timeHund, 0);
    EXPECT_EQ(rec.bbbv, 5);
    // 3BV/s is 5 / 10.00 = 0.50, stored as whole 0 and hundredths 50.
    EXPECT_EQ(rec.bbbvsWhole, 0);
    EXPECT_EQ(rec.bbbvsHund, 50);
    // 11 over 0.5: the time plus one second, divided by the stored 3BV/s.
    EXPECT_NEAR(rec.rqp, 11.0 / 0.5, 1e-4);
    // IOS stays 0 in this game, where a flag was placed; the no-flag test below gets a real value.
    EXPECT_EQ(rec.ios, 0.0f);
    EXPECT_EQ(rec.level, glBeginner);
    EXPECT_EQ(rec.flagging, 1);
    EXPECT_EQ(rec.leftClicks, 5);
    EXPECT_EQ(rec.rightClicks, 1);
    EXPECT_EQ(rec.doubleClicks, 0);
    EXPECT_EQ(rec.effLeftClicks, 5);
    EXPECT_EQ(rec.effRightClicks, 1);
    EXPECT_EQ(rec.effDoubleClicks, 0);
    EXPECT_EQ(rec.openings, 1);
    // 3BV per click: 5 of 6 clicks were useful.
    EXPECT_EQ(rec.bbbv * 6, (rec.leftClicks + rec.rightClicks) * 5);
    const double path = std::hypot(32.0, 64.0) + 3 * 32.0;
    EXPECT_EQ(rec.path, static_cast<uint32_t>(path));
    EXPECT_EQ(rec.cellCount[2], NumberCellCounts[2]);
    EXPECT_EQ(LevelGameCounts[glBeginner], 1u);
    // The stamp is built from `now` as day.hh:mm:ss:mmm: 5, 14:09:31 and 007 milliseconds.
    EXPECT_EQ(GameEndStamp, "5.14:09:31:007");
}

// One click opens the opening, then eight clicks each follow 100 ticks, so the win comes at 8.00 s
// with 3BV 9.
TEST_F(MouseGameTest, NoFlagIntermediateWinHasIos) {
    test::StartLoadedGame(kIntermediateBoard, glIntermediate);
    ASSERT_EQ(Board3BV, 9);
    Click(mbLeft, 8, 8);
    for (int c = 1; c < 16; c += 2) {
        Ticks(100);
        Click(mbLeft, c, 0);
    }
    ASSERT_EQ(GameOver, 1);
    const TGameRecord& rec = GameHistory[0];
    EXPECT_EQ(rec.timeSec, 8);
    EXPECT_EQ(rec.flagging, 0);
    EXPECT_EQ(rec.rightClicks, 0);
    EXPECT_EQ(rec.bbbvsWhole, 1);
    // 9 / 8.00 = 1.125, which keeps only 1.12. The RQP below divides 8 + 1 by that truncated
    // value, not by 1.125.
    EXPECT_EQ(rec.bbbvsHund, 12);
    EXPECT_NEAR(rec.rqp, 9.0 / 1.12, 1e-4);
    // With no flags, IOS is log(3BV) / log(time) = log 9 / log 8.
    EXPECT_NEAR(rec.ios, std::log(9.0) / std::log(8.0), 1e-5);
    EXPECT_EQ(LevelGameCounts[glIntermediate], 1u);
}

// Cell 1,1 shows 2 and carries one right flag and one wrong flag, so the chord opens an unflagged
// mine.
TEST_F(MouseGameTest, WrongChordLosesAtTheFirstMineInNeighbourOrder) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    Click(mbLeft, 3, 4);
    Click(mbRight, 0, 0); // right
    Click(mbRight, 1, 0); // wrong: a safe number
    ASSERT_EQ(VisibleBoard[1][1], 2);
    Press(mbLeft, 1, 1);
    Press(mbRight, 1, 1);
    // Releasing left while right is held chords. It counts as one double click, and the left
    // release adds no left click.
    Release(mbLeft, 1, 1);
    EXPECT_EQ(GameOver, 1);
    EXPECT_EQ(NewGameFace, imf4);
    EXPECT_EQ(GameTimerEnabled, 0);
    EXPECT_EQ(DoubleClicks, 1);
    EXPECT_EQ(LeftClicks, 1);
    EXPECT_EQ(VisibleBoard[2][0], csBlasted);
    // At the loss a wrong flag becomes csWrongMark, a right flag stays csFlag, and the other mines
    // show as csMine.
    EXPECT_EQ(VisibleBoard[1][0], csWrongMark);
    EXPECT_EQ(VisibleBoard[0][0], csFlag);
    EXPECT_EQ(VisibleBoard[4][0], csMine);
    EXPECT_EQ(VisibleBoard[0][7], csMine);
    // The loss clears every button-down flag and the chord guard. For that reason the later right
    // release below records no video event.
    EXPECT_EQ(LeftDown + RightDown + MiddleDown + ChordGuard, 0);
    const uint32_t events = VideoEventCount;
    Release(mbRight, 1, 1);
    EXPECT_EQ(VideoEventCount, events);
    EXPECT_EQ(FindFreeHistorySlot(), 0u);
    EXPECT_EQ(LevelGameCounts[glBeginner], 0u);
}

// 99900 ticks reach 999.00 s with the game still running. One more tick ends it as a loss, with no
// click at all.
TEST_F(MouseGameTest, LossAt999SecondsEndsTheGameThroughTheTick) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    Click(mbLeft, 3, 4);
    Ticks(99900);
    EXPECT_EQ(GameClock.seconds, 999);
    EXPECT_EQ(GameOver, 0);
    Ticks(1);
    EXPECT_EQ(GameOver, 1);
    EXPECT_EQ(GameClock.seconds, 999);
    // The clock stays at 999 and the mine at 0,0 is the one shown blasted.
    EXPECT_EQ(VisibleBoard[0][0], csBlasted);
    // The board then takes no more moves.
    Click(mbLeft, 1, 0);
    EXPECT_EQ(VisibleBoard[1][0], csCovered);
    EXPECT_EQ(FindFreeHistorySlot(), 0u);
}

TEST_F(MouseGameTest, LeftClickGivesTwoEventsWithEqualStamps) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    Click(mbLeft, 3, 4);
    // The first click started the timer, so seven ticks put the next click at 0.07 s.
    Ticks(7);
    Click(mbLeft, 1, 0);
    // The press and release of the second click are the last two events, at indices 9 and 10.
    ASSERT_EQ(VideoEventCount, 11u);
    const TVideoEvent& press = VideoEvents[9];
    const TVideoEvent& release = VideoEvents[10];
    EXPECT_EQ(press.leftPress, 1);
    EXPECT_EQ(release.leftRelease, 1);
    EXPECT_EQ(press.hundredths, 7);
    // Both stamps come from the same tick, so press and release share 7 hundredths.
    EXPECT_EQ(release.hundredths, 7);
    EXPECT_EQ(release.x, Px(1));
    EXPECT_EQ(release.y, Px(0));
}

TEST_F(MouseGameTest, ReleaseOutsideTheBoardCountsNoClick) {
    // Columns truncate toward zero: up to 15 pixels left of the board is still column 0.
    const struct {
        const char* name;
        int x, y;
        bool inside;
    } cases[] = {
        {"beyond the lower right corner", 400, 300, false},
        {"16 pixels left of row 1", -16, 20, false},
        {"5 pixels left of row 1", -5, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
        const uint16_t clicks = LeftClicks;
        Press(mbLeft, 3, 4);
        // While held, the press shows as a preview on 3,4 and the face switches to imf2.
        EXPECT_EQ(VisibleBoard[3][4], csPressedCovered);
        EXPECT_EQ(NewGameFace, imf2);
        MoveTo(c.x, c.y);
        // Moving off the cell drops its preview. The preview follows to 0,1 only when the cursor
        // still maps to a board cell.
        EXPECT_EQ(VisibleBoard[3][4], csCovered);
        EXPECT_EQ(VisibleBoard[0][1], c.inside ? csPressedCovered : csCovered);
        BoardMouseUp(TMouseSender::Board, mbLeft, c.x, c.y);
        EXPECT_EQ(LeftClicks, clicks + (c.inside ? 1 : 0));
        EXPECT_EQ(VisibleBoard[0][1], c.inside ? 1 : csCovered);
        EXPECT_EQ(LeftDown, 0);
        EXPECT_EQ(NewGameFace, imf1);
        const TVideoEvent& last = VideoEvents[VideoEventCount - 1];
        EXPECT_EQ(last.leftRelease, 1);
        // An inside release at x -5 is logged at x 0. Both outside releases are logged at 128,128
        // on this 8x8 board of 16-pixel cells, whatever their real y.
        EXPECT_EQ(last.x, c.inside ? 0 : 7 * 16 + 16);
        EXPECT_EQ(last.y, c.inside ? 20 : 7 * 16 + 16);
        EXPECT_FALSE(AnyPressed());
    }
}

TEST_F(MouseGameTest, RightReleasedFirstChordsAndTheLeftReleaseCountsNothing) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    Click(mbLeft, 3, 4);
    // These two right clicks flag both mines next to 1,1.
    Click(mbRight, 0, 0);
    Click(mbRight, 2, 0);
    ASSERT_EQ(RightClicks, 2);
    Press(mbLeft, 1, 2);
    Press(mbRight, 1, 2);
    // A right press while left is held is not a right click.
    EXPECT_EQ(RightClicks, 2);
    Press(mbLeft, 1, 1);
    // Left and right are now both down over 1,1 before anything is released.
    Press(mbRight, 1, 1);
    // The 3x3 press shows on the covered neighbour only.
    EXPECT_EQ(VisibleBoard[1][0], csPressedCovered);
    EXPECT_EQ(VisibleBoard[0][0], csFlag);
    EXPECT_EQ(RightClicks, 2);
    Release(mbRight, 1, 1);
    // Releasing right first chords at once and sets the chord guard, which is armed for the left
    // release that follows.
    EXPECT_EQ(ChordGuard, 1);
    EXPECT_EQ(DoubleClicks, 1);
    EXPECT_EQ(ChordsThatOpened, 1);
    EXPECT_EQ(VisibleBoard[1][0], 2);
    // The guarded left release clears the guard and counts nothing. LeftClicks stays at the single
    // opening click, and no second double click is added.
    Release(mbLeft, 1, 1);
    EXPECT_EQ(ChordGuard, 0);
    EXPECT_EQ(LeftClicks, 1);
    EXPECT_EQ(DoubleClicks, 1);
    EXPECT_FALSE(AnyPressed());
}

// Videos older than version 45 were recorded without the chord guard: played back, the left
// release after a right-first chord opens its cell (counting no click); from 45 on it opens
// nothing, as in a live game.
TEST_F(MouseGameTest, PlayedVideosKeepTheChordGuardFromVersion45) {
    const struct {
        uint8_t version;
        bool opens;
    } cases[] = {{40, true}, {44, true}, {45, false}, {47, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.version));
        test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
        ReplayMode = 1;
        ReplayVersion = c.version;
        const uint16_t clicks = LeftClicks;
        // With ReplayMode on, only ReplaySender input is taken. Left then right over the unopened
        // 1,1 arms the guard once right is released.
        BoardMouseDown(TMouseSender::ReplaySender, mbLeft, Px(1), Px(1));
        BoardMouseDown(TMouseSender::ReplaySender, mbRight, Px(1), Px(1));
        BoardMouseUp(TMouseSender::ReplaySender, mbRight, Px(1), Px(1));
        ASSERT_EQ(ChordGuard, 1);
        BoardMouseUp(TMouseSender::ReplaySender, mbLeft, Px(1), Px(1));
        EXPECT_EQ(VisibleBoard[1][1], c.opens ? 2 : csCovered);
        // In every version the guarded left release adds no left click, even when it opens the
        // cell.
        EXPECT_EQ(LeftClicks, clicks);
        EXPECT_FALSE(AnyPressed());
    }
}

TEST_F(MouseGameTest, ClicksOnFlagsAndNumbersCountButChangeNothing) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    Click(mbLeft, 3, 4);
    Click(mbRight, 1, 0);
    ASSERT_EQ(VisibleBoard[1][0], csFlag);
    // A left click on a flag still counts as a left click, but CellsOpenedByLeft stays at the
    // first click's 1.
    Click(mbLeft, 1, 0);
    EXPECT_EQ(LeftClicks, 2);
    EXPECT_EQ(CellsOpenedByLeft, 1);
    EXPECT_EQ(VisibleBoard[1][0], csFlag);
    const TCellState number = VisibleBoard[1][1];
    // A right click on an opened number counts and leaves the number as it was.
    Click(mbRight, 1, 1);
    EXPECT_EQ(RightClicks, 2);
    EXPECT_EQ(VisibleBoard[1][1], number);
    EXPECT_EQ(GameOver, 0);
}

// No loaded board here: the level is set by hand and all cells are covered. With WaitingFirstClick
// set, the mines are laid out only at the first left click.
TEST_F(MouseGameTest, FlagsBeforeTheFirstClickSurviveGeneration) {
    GameLevel = glBeginner;
    LastColumn = LastRow = 7;
    MineCount = 10;
    for (auto& column : VisibleBoard)
        column.fill(csCovered);
    WaitingFirstClick = 1;
    Click(mbRight, 7, 7);
    EXPECT_EQ(VisibleBoard[7][7], csFlag);
    Click(mbLeft, 0, 0);
    EXPECT_EQ(WaitingFirstClick, 0);
    EXPECT_EQ(GameTimerEnabled, 1);
    // At most 8 means the first cell opened as a number, not a mine.
    EXPECT_LE(VisibleBoard[0][0], 8);
    // The flag placed before generation is still there after it.
    EXPECT_EQ(VisibleBoard[7][7], csFlag);
    EXPECT_EQ(LeftClicks, 1);
    EXPECT_EQ(RightClicks, 1);
}

TEST_F(MouseGameTest, MiddleReleaseWithoutChordStillReleasesThePreview) {
    struct Case {
        const char* name;
        bool disableRight;
        bool disableGroup;
    };
    const Case cases[] = {{"right clicks disabled", true, false}, {"group open disabled", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
        // Reset first, so any double click seen afterwards could only come from this middle
        // release.
        DoubleClicks = 0;
        Options.doDisableRightClicks = c.disableRight;
        Options.doDisableGroupOpen = c.disableGroup;
        Press(mbMiddle, 3, 3);
        // The middle press previews the 3x3 block around 3,3, with 2,2 as one of its corners.
        EXPECT_EQ(VisibleBoard[2][2], csPressedCovered);
        Release(mbMiddle, 3, 3);
        EXPECT_FALSE(AnyPressed());
        EXPECT_EQ(DoubleClicks, 0);
        EXPECT_EQ(MiddleDown, 0);
    }
}

TEST_F(MouseGameTest, DisabledRightClicksAreNotEvenRecorded) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    Options.doDisableRightClicks = true;
    // With right clicks disabled, a right click leaves no video event, no count and no flag.
    Click(mbRight, 1, 0);
    EXPECT_EQ(VideoEventCount, 0u);
    EXPECT_EQ(RightClicks, 0);
    EXPECT_EQ(VisibleBoard[1][0], csCovered);
}

TEST_F(MouseGameTest, MiddleChordOpensAroundAnOpenedNumber) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    Click(mbLeft, 3, 4);
    Click(mbRight, 0, 0);
    Click(mbRight, 2, 0);
    // Both mines next to 1,1 are flagged, so a middle click on the number chords. It opens 1,0,
    // counts one double click and one opening chord.
    Click(mbMiddle, 1, 1);
    EXPECT_EQ(VisibleBoard[1][0], 2);
    EXPECT_EQ(DoubleClicks, 1);
    EXPECT_EQ(ChordsThatOpened, 1);
}

TEST_F(MouseGameTest, InputSourceRuleSeparatesBoardAndPlayer) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    // With ReplayMode off, ReplaySender input is ignored.
    BoardMouseDown(TMouseSender::ReplaySender, mbLeft, Px(3), Px(4));
    EXPECT_EQ(LeftDown, 0);
    ReplayMode = 1;
    // With ReplayMode on, Board input is ignored in turn.
    Press(mbLeft, 3, 4);
    EXPECT_EQ(LeftDown, 0);
    BoardMouseDown(TMouseSender::ReplaySender, mbLeft, Px(3), Px(4));
    EXPECT_EQ(LeftDown, 1);
    // Playback records nothing.
    EXPECT_EQ(VideoEventCount, 0u);
}

TEST_F(MouseGameTest, FastPlaybackSkipsThePreviewRedraws) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    ReplayMode = 1;
    BoardMouseDown(TMouseSender::ReplaySender, mbLeft, Px(3), Px(4));
    // A speed of 10 asks for one redraw per move; 11 and 41 ask for none.
    for (const auto& [speed, drawn] : {std::pair{10, 1}, std::pair{11, 0}, std::pair{41, 0}}) {
        PlaybackSpeed = static_cast<uint8_t>(speed);
        redraws = 0;
        BoardMouseMove(TMouseSender::ReplaySender, Px(4), Px(4));
        EXPECT_EQ(redraws, drawn) << speed;
        // The preview itself still moves with the cursor.
        EXPECT_EQ(VisibleBoard[4][4], csPressedCovered) << speed;
        EXPECT_EQ(VisibleBoard[3][4], csCovered) << speed;
        // Moving back to 3,4 gives each pass the same starting preview.
        BoardMouseMove(TMouseSender::ReplaySender, Px(3), Px(4));
    }
}

TEST_F(MouseGameTest, ReplayedPressFarOutsideTheLayersReachesNoCell) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    ReplayMode = 1;
    const TBoardLayer before = VisibleBoard;
    // 4096 / 16 would wrap to column 0 in a byte; 4111 / 16 = 256 + 1.
    BoardMouseDown(TMouseSender::ReplaySender, mbRight, 4111, 4111);
    EXPECT_EQ(RightDown, 1);
    EXPECT_EQ(VisibleBoard, before);
    // x 65535 lies far right of every column. The press still sets LeftDown, and the release
    // clears it, without touching a cell.
    BoardMouseDown(TMouseSender::ReplaySender, mbLeft, 65535, 20);
    EXPECT_EQ(LeftDown, 1);
    BoardMouseUp(TMouseSender::ReplaySender, mbLeft, 65535, 20);
    EXPECT_EQ(VisibleBoard, before);
    EXPECT_EQ(LeftDown, 0);
}

TEST_F(MouseGameTest, MovesAddPathAndSamplesOnlyAfterTheFirstClick) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    // While the first click is awaited, moves record no event and add no path.
    WaitingFirstClick = 1;
    MoveTo(50, 50);
    EXPECT_EQ(VideoEventCount, 0u);
    EXPECT_EQ(MousePathLength, 0);
    WaitingFirstClick = 0;
    LastCursorPos = {10, 10};
    // From 10,10 to 13,14 is a 3-4-5 step, adding 5.
    MoveTo(13, 14);
    // The clamped x makes this step 13 pixels (13 to 0), not 53, for a total of 18.
    MoveTo(-40, 14); // clamped to x 0
    EXPECT_NEAR(static_cast<double>(MousePathLength), 5.0 + 13.0, 1e-9);
    ASSERT_EQ(VideoEventCount, 2u);
    EXPECT_EQ(VideoEvents[1].x, 0);
}

TEST_F(MouseGameTest, DoubleLeftPressAfterALossStartsANewGame) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    // The option makes two quick left presses after the game ends start a new one.
    Options.doClearanceOnLeftBtn = true;
    // 0,0 is a mine, so this first click loses at once.
    Click(mbLeft, 0, 0);
    ASSERT_EQ(GameOver, 1);
    Press(mbLeft, 3, 3);
    EXPECT_EQ(newGames, 0);
    now.milliseconds += 400;
    Press(mbLeft, 3, 3); // too late: only restarts the wait
    EXPECT_EQ(newGames, 0);
    now.milliseconds += 200;
    // A second press 200 ms after the first counts, where one 400 ms later did not. The new game
    // resets the double-press count to 0.
    Press(mbLeft, 3, 3);
    EXPECT_EQ(newGames, 1);
    EXPECT_EQ(LeftDoubleClickCount, 0);
}

TEST_F(MouseGameTest, MiddlePressClearsAtAnyTimeWhenEnabled) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    // With this option a middle press starts a new game even mid-game, and MiddleDown is never
    // left set.
    Options.doClearanceOnMiddleBtn = true;
    Press(mbMiddle, 3, 3);
    EXPECT_EQ(newGames, 1);
    EXPECT_EQ(MiddleDown, 0);
}

TEST_F(MouseGameTest, SessionClicksCountBoardReleases) {
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    Click(mbLeft, 3, 4);
    Click(mbRight, 0, 0);
    // A board release off the board, with no press before it, still adds to SessionClicks, making
    // 3 with the two clicks above.
    BoardMouseUp(TMouseSender::Board, mbLeft, 400, 400);
    EXPECT_EQ(SessionClicks, 3u);
}

} // namespace
} // namespace quorlet
