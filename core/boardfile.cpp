/*
 * Saves the shown board as a .qbf file in the boards folder under the program folder, and writes
 * the visible board as plain text, reporting each failure in the debug log and a message box.
 * SaveBoardFile checks that the board may be saved, creates the folder and builds the name with
 * BoardFileName. It then writes BuildBoardString through WriteFileOrReport, which turns an empty
 * text or a SafeWriteFile error into ReportFileSaveFailure. TextBoard maps each visible cell
 * through CellSymbol, one text line per board row.
 */
#include "core/boardfile.h"

#include <exception>

#include "core/FData.h"
#include "core/board.h"
#include "core/debuglog.h"
#include "core/generation.h"
#include "core/nametemplate.h"
#include "core/safewrite.h"
#include "settings/FCap.h"

namespace quorlet {

namespace {

// Counts 0 to 8 become their digit ('0' + 3 gives '3'); states above 8 go to the switch, and any
// state it does not list prints as a space.
char CellSymbol(TCellState state) {
    if (state <= 8) return static_cast<char>('0' + state);
    switch (state) {
    case csCovered: return '_';
    case csQuestion:
    case csPressedQuestion: return '?';
    case csBlasted:
    case csWrongMark:
    case csMine: return 'X';
    case csFlag: return 'F';
    default: return ' ';
    }
}

// "boards/" is appended to LastPath with no separator added, so LastPath has to end in one.
std::string BoardsFolder() {
    return Options.LastPath + "boards/";
}

} // namespace

void ReportFileSaveFailure(const std::string& path, const std::string& reason) {
    DebugLog("#" + UIText("0290") + " " + path + " (" + reason + ")");
    ShowMessageBox(UIText("0290"));
}

bool WriteFileOrReport(const std::string& path, const std::string& bytes) {
    // An empty text counts as a failure before anything is written, so no empty file is ever
    // created.
    if (bytes.empty()) {
        ReportFileSaveFailure(path, "nothing to write");
        return false;
    }
    std::string error;
    if (!SafeWriteFile(path, bytes, &error)) {
        ReportFileSaveFailure(path, error);
        return false;
    }
    return true;
}

bool CreateFolderOrReport(const std::string& folder) {
    if (MakeFolders(folder)) return true;
    DebugLog("#" + UIText("0292"));
    ShowMessageBox(UIText("0292") + "\r\n" + folder);
    return false;
}

// The size is written as count, not last index: LastColumn 29, LastRow 15 and 99 mines give
// "30x16-99mines".
std::string BoardFileName() {
    // A "\" in the player's name makes its folder level where the file goes, as in any template.
    return ExpandNameTemplate("<name>_", BoardsFolder()) + std::to_string(LastColumn + 1) + "x" +
           std::to_string(LastRow + 1) + "-" + std::to_string(MineCount) +
           ExpandNameTemplate("mines_3BV=<3bv>_<DD>.<MM>.<YYYY>_<HH>-<MIN>-<SEC>.qbf");
}

bool SaveBoardFile() {
    // Before the first click this returns false without any log line or box.
    if (WaitingFirstClick) return false;
    // Only a solved board, a lost game or a playback may be saved; anything else is logged and
    // refused.
    if (!IsBoardSolved() && !GameOver && !ReplayMode) {
        DebugLog("#not allowed - " + UIText("0290"));
        return false;
    }
    const std::string folder = BoardsFolder();
    if (!CreateFolderOrReport(folder)) return false;
    std::string name;
    // The name is empty in the catch when BoardFileName itself threw, so the report then names
    // only the folder.
    try {
        name = BoardFileName();
        // From the shown board: during playback that is the played file's board, and it is
        // there before any live game was generated.
        if (!WriteFileOrReport(folder + name, BuildBoardString())) return false;
    } catch (const std::exception& e) {
        ReportFileSaveFailure(folder + name, e.what());
        return false;
    }
    // The success notice shows the path relative to the program folder.
    DebugLog(UIText("0240") + "/boards/" + name);
    ShowMessageBox(UIText("0240") + " \r\n\r\n/boards/" + name);
    return true;
}

// VisibleBoard is indexed [column][row], so rows form the outer loop; a separator follows every
// cell including the last, each row ends in CR LF, and one empty line closes the text.
std::string TextBoard(const std::string& separator) {
    std::string text;
    for (int r = 0; r <= LastRow; ++r) {
        for (int c = 0; c <= LastColumn; ++c) {
            text += CellSymbol(VisibleBoard[c][r]);
            text += separator;
        }
        text += "\r\n";
    }
    text += "\r\n";
    return text;
}

bool SaveTextBoard(const std::string& path, const std::string& separator) {
    // Only success is logged here; WriteFileOrReport has already reported any failure.
    if (!WriteFileOrReport(path, TextBoard(separator))) return false;
    DebugLog(UIText("0240") + " txt");
    return true;
}

} // namespace quorlet
