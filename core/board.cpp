/*
 * Applies the player's actions to the board layers: HiddenBoard holds mines and numbers, and
 * VisibleBoard holds what is shown, including flags, question marks and pressed previews. Opening
 * by click or chord goes through OpenByPlayer, which credits Solved3BV and OpenedOpenings. The
 * recursive flood in OpenAround only reveals cells and counts OpenedNumberCounts. ComputeNumbers
 * has to run before cells are opened, because OpenCell shows nothing while a hidden cell is not
 * yet a number. ResetBoardForNewGame clears the per-game counters and press flags that the other
 * routines update.
 */
#include "core/board.h"

#include <algorithm>

#include "core/clock.h"
#include "core/endgame.h"
#include "core/metrics.h"

namespace quorlet {

namespace {

// Visits every cell inside the board, clipped to the layers.
template <typename Visit> void ForEachBoardCell(Visit&& visit) {
    // Clipping to the layer bounds keeps a bad LastColumn or LastRow from indexing past the
    // arrays. The beginner size, LastColumn 7, walks columns 0..7.
    const int columns = std::min<int>(LastColumn, kMaxColumns - 1);
    const int rows = std::min<int>(LastRow, kMaxRows - 1);
    for (int c = 0; c <= columns; ++c)
        for (int r = 0; r <= rows; ++r)
            visit(static_cast<uint8_t>(c), static_cast<uint8_t>(r));
}

bool IsCoveredState(TCellState state) {
    return state == csCovered || state == csPressedCovered;
}

// Keeps the unsigned flag counters from wrapping to 65535 when they are already zero.
void DecrementNotBelowZero(uint16_t& counter) {
    if (counter > 0) --counter;
}

// Shows the hidden number of a cell the player opened himself and credits the solved 3BV:
// a zero that starts an unopened opening counts once (then floods), a number counts when
// it borders no opening. Cells opened by the flood never come here.
void OpenByPlayer(uint8_t column, uint8_t row) {
    const TCellState number = HiddenBoard[column][row];
    VisibleBoard[column][row] = number;
    ++OpenedNumberCounts[number];
    if (number == 0) {
        // This is tested before the flood, because once OpenAround runs the neighbouring zeros are
        // visible. An opening already opened from another zero must not be credited twice.
        if (!HasVisibleZeroNeighbour(column, row)) {
            ++Solved3BV;
            ++OpenedOpenings;
        }
        OpenAround(column, row);
    } else if (!HasHiddenZeroNeighbour(column, row)) {
        ++Solved3BV;
    }
}

} // namespace

TCellState CountAdjacentMines(uint8_t column, uint8_t row) {
    TCellState mines = 0;
    ForEachNeighbour(column, row, [&](uint8_t c, uint8_t r) {
        if (HiddenBoard[c][r] == csMine) ++mines;
    });
    return mines;
}

TCellState CountAdjacentFlags(uint8_t column, uint8_t row) {
    TCellState flags = 0;
    ForEachNeighbour(column, row, [&](uint8_t c, uint8_t r) {
        if (VisibleBoard[c][r] == csFlag) ++flags;
    });
    return flags;
}

uint16_t CountFlags() {
    uint16_t flags = 0;
    ForEachBoardCell([&](uint8_t c, uint8_t r) {
        if (VisibleBoard[c][r] == csFlag) ++flags;
    });
    return flags;
}

int16_t MinesLeft() {
    // The arithmetic is signed, so 10 mines with 12 flags give -2.
    return static_cast<int16_t>(static_cast<int>(MineCount) - CountFlags());
}

void ComputeNumbers() {
    // Mines keep their state, and every other cell inside the board gets its count of neighbouring
    // mines, 0 to 8.
    ForEachBoardCell([](uint8_t c, uint8_t r) {
        if (HiddenBoard[c][r] != csMine) HiddenBoard[c][r] = CountAdjacentMines(c, r);
    });
    Board3BV = Calc3BV();
}

void OpenAround(uint8_t column, uint8_t row) {
    ForEachNeighbour(column, row, [](uint8_t c, uint8_t r) {
        const TCellState number = HiddenBoard[c][r];
        // Only covered or pressed-covered cells with a number underneath open, so flags and
        // question marks stay. A cell opened once is never revisited, and this ends the recursion.
        if (!IsCoveredState(VisibleBoard[c][r]) || !IsNumberState(number)) return;
        VisibleBoard[c][r] = number;
        ++OpenedNumberCounts[number];
        if (number == 0) OpenAround(c, r);
    });
}

TOpenCellResult OpenCell(uint8_t column, uint8_t row) {
    if (!InBoard(column, row)) return TOpenCellResult::Nothing;
    TCellState& shown = VisibleBoard[column][row];
    if (shown == csFlag) return TOpenCellResult::Marked;
    // A question mark is only cleared, so a second click is needed to open the cell.
    if (shown == csQuestion || shown == csPressedQuestion) {
        shown = csCovered;
        return TOpenCellResult::Marked;
    }
    const TCellState hidden = HiddenBoard[column][row];
    if (hidden == csMine) {
        GameLost(column, row);
        return TOpenCellResult::Mine;
    }
    // A board not yet numbered has nothing to show.
    if (IsNumberState(shown) || !IsNumberState(hidden)) return TOpenCellResult::Nothing;
    // Counted only when a cell really opens.
    ++CellsOpenedByLeft;
    OpenByPlayer(column, row);
    return TOpenCellResult::Opened;
}

bool ChordOpen(uint8_t column, uint8_t row) {
    if (!InBoard(column, row)) return false;
    // The chord needs the option enabled, an opened number in the centre and exactly that many
    // flags around it.
    if (Options.doDisableGroupOpen || !IsNumberState(VisibleBoard[column][row]) ||
        CountAdjacentFlags(column, row) != HiddenBoard[column][row])
        return false;
    bool opened = false;
    ForEachNeighbour(column, row, [&](uint8_t c, uint8_t r) {
        const TCellState shown = VisibleBoard[c][r];
        // Flags and opened cells are passed over. Covered and question-marked cells open, unlike
        // in the flood. A cell already opened by an earlier neighbour's flood is no longer covered
        // and is skipped.
        if (!IsCoveredState(shown) && shown != csQuestion && shown != csPressedQuestion) return true;
        const TCellState hidden = HiddenBoard[c][r];
        if (hidden == csMine) {
            GameLost(c, r);
            // Returning false stops the walk, so neighbours later in NeighbourOrder stay covered.
            // Cells opened before the mine stay open, and the result can still be true.
            return false;
        }
        if (IsNumberState(hidden)) {
            OpenByPlayer(c, r);
            opened = true;
        }
        return true;
    });
    return opened;
}

void CycleMark(uint8_t column, uint8_t row) {
    if (!InBoard(column, row)) return;
    TCellState& shown = VisibleBoard[column][row];
    const bool mine = HiddenBoard[column][row] == csMine;
    switch (shown) {
    case csCovered:
        shown = csFlag;
        ++FlagsPlaced;
        if (mine) ++FlagsOnMines;
        break;
    case csMine:
        // A mine shown openly can be flagged only while mine positions are shown.
        if (!Options.doShowMinesPos) break;
        shown = csFlag;
        ++FlagsPlaced;
        ++FlagsOnMines;
        break;
    case csFlag:
        // The counters are lowered before the new state is chosen. With mine positions shown, a
        // flag on a mine goes back to showing the mine.
        DecrementNotBelowZero(FlagsPlaced);
        if (mine) DecrementNotBelowZero(FlagsOnMines);
        if (Options.doShowMinesPos)
            shown = mine ? csMine : csCovered;
        else
            shown = Options.doMarks ? csQuestion : csCovered;
        break;
    case csQuestion: shown = csCovered; break;
    default: break;
    }
}

void PressCell(uint8_t column, uint8_t row) {
    if (!InBoard(column, row)) return;
    TCellState& shown = VisibleBoard[column][row];
    if (shown == csCovered)
        shown = csPressedCovered;
    else if (shown == csQuestion)
        shown = csPressedQuestion;
}

void PressAround(uint8_t column, uint8_t row, bool pressQuestionMarks) {
    if (!InBoard(column, row)) return;
    auto press = [pressQuestionMarks](uint8_t c, uint8_t r) {
        TCellState& shown = VisibleBoard[c][r];
        if (shown == csCovered)
            shown = csPressedCovered;
        else if (pressQuestionMarks && shown == csQuestion)
            shown = csPressedQuestion;
    };
    press(column, row);
    ForEachNeighbour(column, row, press);
}

void ReleasePressedCells() {
    ForEachBoardCell([](uint8_t c, uint8_t r) {
        TCellState& shown = VisibleBoard[c][r];
        if (shown == csPressedCovered)
            shown = csCovered;
        else if (shown == csPressedQuestion)
            // Also with doMarks off: a mark left from before the option changed must not stay pressed.
            shown = csQuestion;
    });
}

void ClearBoard() {
    // Fills every column of the layer, not only the current board, so a later, larger board also
    // starts covered.
    for (auto& column : VisibleBoard)
        column.fill(csCovered);
}

void MarkBoardTouched() {
    ForEachBoardCell([](uint8_t c, uint8_t r) {
        // This only sets the flag and never clears it.
        if (!IsCoveredState(VisibleBoard[c][r])) BoardTouched = 1;
    });
}

bool IsBoardSolved() {
    // Rejects early on the solved 3BV. After that, every safe cell inside the board must show a
    // number.
    if (Solved3BV < Board3BV) return false;
    bool solved = true;
    ForEachBoardCell([&](uint8_t c, uint8_t r) {
        if (HiddenBoard[c][r] != csMine && !IsNumberState(VisibleBoard[c][r])) solved = false;
    });
    return solved;
}

bool IsNoFlagGame() {
    // Any right click at all, even one that placed no flag, makes the game count as not flagless.
    return RightClicks == 0;
}

bool HasHiddenZeroNeighbour(uint8_t column, uint8_t row) {
    // ForEachNeighbour returns false only when the walk stops at a zero, so a cell with no
    // neighbours reports none.
    return !ForEachNeighbour(column, row, [](uint8_t c, uint8_t r) { return HiddenBoard[c][r] != 0; });
}

bool HasVisibleZeroNeighbour(uint8_t column, uint8_t row) {
    return !ForEachNeighbour(column, row, [](uint8_t c, uint8_t r) { return VisibleBoard[c][r] != 0; });
}

void SetLevelSize(uint8_t level) {
    // A level beyond the table keeps the current size.
    if (level >= kLevelSizes.size()) return;
    const TLevelSize& size = kLevelSizes[level];
    LastColumn = size.lastColumn;
    LastRow = size.lastRow;
    MineCount = size.mines;
}

void ResetBoardForNewGame() {
    // Not StopGameClock: that leaves the timer running while WaitingFirstClick is still set.
    DisableGameTimer();
    SetClock(0, 0);
    // The size comes from the current GameLevel and is set before the board is cleared.
    SetLevelSize(GameLevel);
    ClearBoard();
    LeftClicks = RightClicks = DoubleClicks = CellsOpenedByLeft = FlagsOnMines = 0;
    ChordsThatOpened = Solved3BV = FlagsPlaced = OpenedOpenings = 0;
    OpenedNumberCounts = {};
    MousePathLength = 0;
    LeftDown = RightDown = MiddleDown = ChordGuard = 0;
    BoardTouched = GameOver = ReplayMode = PreviewReplayMode = 0;
    WaitingFirstClick = 1;
}

} // namespace quorlet
