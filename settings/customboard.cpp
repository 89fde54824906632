/*
 * Holds the rules behind the custom board dialog: the mine limit, the checks of width, height and
 * mines, and matching a size to a standard level. It also handles board preset files in a
 * board_presets folder under Options.LastPath. A preset keeps its values only in its file name,
 * and every file gets the same fixed body. SaveBoardPreset makes the folder first and then writes
 * the file. ListBoardPresets returns bare names, which ParseBoardPresetName reads back and
 * DeleteBoardPreset removes.
 */
#include "settings/customboard.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/FData.h"
#include "core/board.h"
#include "core/debuglog.h"
#include "core/safewrite.h"
#include "settings/FCap.h"
#include "settings/languageapply.h"

namespace quorlet {

namespace {

namespace fs = std::filesystem;

// Changes ASCII letters only; other bytes, such as those of UTF-8 text, pass through unchanged.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A plain decimal number of at most six digits.
std::optional<int> PlainNumber(const std::string& text) {
    // The six-digit cap keeps the value at or below 999999, so the int cannot overflow. An empty
    // text is refused, so a name like "x16" fails to parse.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

int MaxCustomMines(int width, int height) {
    // Integer division truncates: 16 x 16 gives 25344 / 100 = 253.
    return width * height * 99 / 100;
}

std::string CustomBoardError(int width, int height, int mines) {
    // The checks run width, then height, then mines, so only the first bad value is reported.
    if (width < kCustomMinSide || width > kCustomMaxSide) return "0042";
    if (height < kCustomMinSide || height > kCustomMaxSide) return "0043";
    if (mines <= 0 || mines > MaxCustomMines(width, height)) return "0044";
    return {};
}

std::optional<uint8_t> StandardLevelOf(int width, int height, int mines) {
    for (uint8_t level = 0; level < kLevelSizes.size(); ++level) {
        const TLevelSize& size = kLevelSizes[level];
        // The level table stores last indexes, so each side is one more than its stored value.
        if (width == size.lastColumn + 1 && height == size.lastRow + 1 && mines == size.mines) return level;
    }
    return std::nullopt;
}

std::string BoardPresetsFolder() {
    std::string folder = Options.LastPath;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "board_presets/";
}

bool EnsureBoardPresetsFolder() {
    const std::string folder = BoardPresetsFolder();
    // With an empty LastPath, nothing is created and the call counts as a failure.
    if (!Options.LastPath.empty() && MakeFolders(folder)) return true;
    DebugLog("#" + UIText("0292"));
    ShowMessageBox(UIText("0292") + "\r\n" + folder);
    return false;
}

std::string BoardPresetFileName(int width, int height, int mines) {
    return std::to_string(width) + "x" + std::to_string(height) + "-" + std::to_string(mines) + "mines_(" +
           DensityText(mines, width, height).substr(0, 6) + ").qbp";
}

std::optional<TBoardPreset> ParseBoardPresetName(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const std::string upper = Upper(name);
    // 0-based positions of the Part's 1-based "position > n" tests.
    const auto after = [&](const char* what, std::size_t minimum) {
        const std::size_t at = upper.find(what);
        return at != std::string::npos && at >= minimum;
    };
    // Each marker's first occurrence must sit at or after the given position. In
    // "16X16-40MINES_(15,625).QBP", X is at 2, "-" at 5, "MINES_(" at 8 and "_(" at 13, so every
    // test passes.
    if (!after("X", 1) || !after("_(", 10) || !after("-", 3) || !after("MINES_(", 5)) return std::nullopt;
    TBoardPreset preset;
    std::string rest = upper;
    const std::size_t x = rest.find('X');
    // The check above proved that X exists. The search runs on the uppercased name, so a lowercase
    // "x" matches too.
    const auto width = PlainNumber(rest.substr(0, x));
    rest.erase(0, x + 1);
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const auto height = PlainNumber(rest.substr(0, dash));
    rest.erase(0, dash + 1);
    const std::size_t mines = rest.find("MINES_(");
    if (mines == std::string::npos) return std::nullopt;
    // Here rest begins "40MINES_(", which gives 40. Any non-digit in a part makes the whole parse
    // return nothing.
    const auto count = PlainNumber(rest.substr(0, mines));
    if (!width || !height || !count) return std::nullopt;
    return TBoardPreset{*width, *height, *count};
}

bool SaveBoardPreset(int width, int height, int mines) {
    if (!EnsureBoardPresetsFolder()) return false;
    std::string why;
    if (SafeWriteFile(BoardPresetsFolder() + BoardPresetFileName(width, height, mines), kBoardPresetBody,
                      &why))
        return true;
    DebugLog("#" + UIText("0290"));
    if (!why.empty()) DebugLog("#" + why);
    ShowMessageBox(UIText("0290"));
    return false;
}

std::optional<std::vector<std::string>> ListBoardPresets() {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code form reports a missing or unreadable folder as nothing instead of throwing.
    fs::directory_iterator it(fs::u8path(BoardPresetsFolder()), ec);
    if (ec) return std::nullopt;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // ".QBP" may appear anywhere in the name, not only at its end. A failed type check counts
        // as not a regular file.
        if (entry.is_regular_file(ec) && Upper(name).find(".QBP") != std::string::npos) names.push_back(name);
    }
    // The sort is by bytes, so "16x16..." comes before "8x8..." because '1' sorts before '8'.
    std::sort(names.begin(), names.end());
    return names;
}

void DeleteBoardPreset(const std::string& fileName) {
    // Only a name inside the folder: a list entry never names a path.
    if (fileName.empty() || fileName.find('/') != std::string::npos) return;
    const std::string path = BoardPresetsFolder() + fileName;
    // A file or a link: a folder of that name is no preset. One gone already needs nothing.
    if (::unlink(path.c_str()) != 0) {
        // A preset that is already gone is not logged.
        if (errno != ENOENT) DebugLog("#board preset not deleted: " + path + ": " + std::strerror(errno));
        return;
    }
    // Else a power loss can bring the deleted preset back.
    SyncFolderOf(path);
}

} // namespace quorlet
