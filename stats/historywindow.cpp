/*
 * Decides where the history window opens and whether it starts maximised, builds the pie slices
 * and legend lines from the query counts, and steps the rotator's zoom. It also names, makes and
 * announces copies of the history file. A clear copies the file, then removes it and syncs its
 * folder, and only after that empties the table.
 */
#include "stats/historywindow.h"

#include <filesystem>
#include <system_error>

#include "core/debuglog.h"
#include "core/safewrite.h"
#include "core/textutil.h"
#include "settings/FCap.h"
#include "stats/historyfile.h"
#include "stats/queries.h"

namespace quorlet {

int HistoryOpeningItem(uint8_t level) {
    if (level == glBeginner) return 1;
    if (level == glIntermediate) return 8;
    // Every level other than the two named falls through to 15, including any value outside the
    // known levels.
    return 15;
}

THistoryPlacement HistoryWindowPlacement(const TWindowRect& stored, const TScreenSize& screen) {
    THistoryPlacement p{stored, false};
    // The product is taken in double so two large int sides cannot overflow. A stored 1200x800
    // gives 1,440,000, which passes a 1280x1024 screen's 1,310,720, so the window opens maximised.
    const double area = static_cast<double>(stored.Width) * stored.Height * 1.5;
    p.maximised = area > static_cast<double>(screen.Width) * screen.Height;
    TWindowRect& r = p.rect;
    if (r.Left < 0) r.Left = 0;
    // The far-edge clamp runs after the zero clamp and wins over it: a 2000-wide rect on a
    // 1920-wide screen ends at Left -80.
    if (r.Left > screen.Width - r.Width) r.Left = screen.Width - r.Width;
    if (r.Top < 0) r.Top = 0;
    if (r.Top > screen.Height - r.Height) r.Top = screen.Height - r.Height;
    return p;
}

namespace {

std::vector<TPieSlice> NonZero(std::vector<TPieSlice> slices) {
    std::erase_if(slices, [](const TPieSlice& s) { return s.value == 0; });
    return slices;
}

} // namespace

std::vector<TPieSlice> StylePieSlices(int level) {
    uint32_t f = 0, n = 0;
    if (level < 0) {
        f = CountFlagGames();
        n = CountNoFlagGames();
    } else {
        f = CountFlagGamesOfLevel(static_cast<uint8_t>(level));
        n = CountNoFlagGamesOfLevel(static_cast<uint8_t>(level));
    }
    const uint32_t drawnF = level >= 0 && f == n ? f + 1 : f; // equal slices would not show apart
    // At a level with no games both counts are 0, so the flag slice is drawn at 1 with count 0 and
    // the empty no-flag slice is removed.
    return NonZero({{UIText("0099"), drawnF, kChartColour5, f}, {UIText("0000"), n, kChartColour3, n}});
}

std::vector<TPieSlice> GamesPieSlices() {
    const uint32_t countB = CountGamesBeg(), countI = CountGamesInt(), countE = CountGamesExp();
    uint32_t b = countB, i = countI, e = countE;
    // The bumps run in this order and can stack: counts 5, 5, 5 become i 6, then b 6, then b 7,
    // drawn as 7, 6, 5. A slice of 0 is never bumped.
    if (e == i && e != 0) ++i;
    if (e == b && e != 0) ++b;
    if (b == i && b != 0) ++b;
    return NonZero({{UIText("0186"), b, kChartColour5, countB},
                    {UIText("0187"), i, kChartColour1, countI},
                    {UIText("0188"), e, kChartColour3, countE}});
}

namespace {

uint64_t TotalCount(const std::vector<TPieSlice>& slices) {
    uint64_t total = 0;
    for (const TPieSlice& s : slices)
        total += s.count;
    return total;
}

} // namespace

std::string PieLegendText(const TPieSlice& slice, const std::vector<TPieSlice>& slices) {
    const uint64_t total = TotalCount(slices);
    // Half-up rounding in integers: 7 of 12 gives (14000 + 12) / 24 = 583, shown as 58.3. A zero
    // total never reaches the division.
    const uint64_t tenths = total ? (slice.count * uint64_t{2000} + total) / (2 * total) : 0; // rounded
    return slice.label + ": " + std::to_string(slice.count) + " (" + std::to_string(tenths / 10) +
           DecimalSeparatorChar() + std::to_string(tenths % 10) + " %)";
}

std::vector<TPieLegendLine> PieLegend(const std::vector<TPieSlice>& slices) {
    if (TotalCount(slices) == 0) return {{UIText("0387"), std::nullopt}};
    std::vector<TPieLegendLine> lines;
    for (const TPieSlice& s : slices)
        lines.push_back({PieLegendText(s, slices), s.colour});
    return lines;
}

// The zoom swings between 74 and 141. It turns to shrinking only after passing 140, and to growing
// only after dropping below 75.
void RotatorZoomStep(int& zoom, uint8_t& growing) {
    if (growing) {
        if (++zoom > 140) growing = 0;
    } else if (--zoom < 75) {
        growing = 1;
    }
}

std::string HistoryBackupName(const TSystemTime& t) {
    return "stats_backup_" + std::to_string(t.day) + "-" + std::to_string(t.month) + "-" +
           std::to_string(t.year) + "_" + std::to_string(t.hour) + "-" + std::to_string(t.minute) + "-" +
           std::to_string(t.second) + ".dat";
}

std::string HistoryClearCopyName(const TSystemTime& t) {
    return "stats_backup_" + std::to_string(t.hour) + "h" + std::to_string(t.minute) + "m" +
           std::to_string(t.second) + "s-" + std::to_string(t.day) + "d" + std::to_string(t.month) + "m" +
           std::to_string(t.year) + "y.dat";
}

namespace {

// Copies the history file to `name` in the program folder; logs why when it cannot.
bool CopyHistoryFile(const std::string& name) {
    std::string error;
    // The name is appended directly to Options.LastPath. Failures reach only the log, and the
    // callers show the message.
    if (SafeCopyFile(HistoryFilePath(), Options.LastPath + name, &error)) return true;
    DebugLog("#history backup \"" + name + "\" failed: " + error);
    return false;
}

} // namespace

bool BackupHistoryFile() {
    UpdateNow();
    const std::string name = HistoryBackupName(Now);
    if (!CopyHistoryFile(name)) {
        ShowMessageBox(UIText("0290"));
        return false;
    }
    ShowMessageBox(UIText("0102") + " \"" + name + "\"");
    return true;
}

bool ClearHistoryKeepingACopy() {
    UpdateNow();
    const std::string name = HistoryClearCopyName(Now);
    std::error_code ec;
    // With no file there is nothing to copy or remove, and only the table is cleared.
    if (std::filesystem::exists(HistoryFilePath(), ec)) {
        if (!CopyHistoryFile(name)) {
            ShowMessageBox(UIText("0290"));
            return false; // never delete the only copy
        }
        std::filesystem::remove(HistoryFilePath(), ec);
        if (ec) {
            // The file would bring every game back at the next opening: nothing is cleared.
            DebugLog("#cannot delete \"stats.dat\": " + ec.message());
            ShowMessageBox(UIText("0388") + "\r\n" + HistoryFilePath());
            return false;
        }
        // A power loss must not bring the cleared games back.
        SyncFolderOf(HistoryFilePath());
    }
    HistoryFileCleared();
    ClearGameHistory();
    return true;
}

} // namespace quorlet
