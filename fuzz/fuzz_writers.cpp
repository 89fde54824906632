// libFuzzer target: a program folder built from the input, then every writer once over it (the
// settings with both templates, the history append and its backup, the CSV export and the
// statistics report, a saved video, the high-score page, both debug logs, the board file, text
// and picture, a screenshot, a preset and the language file). An entry of the folder is a
// regular file, a folder, a fifo, a link, a sparse file, a socket or a character device. A writer
// that does not end within a time limit has waited on something (abort), and every node that was
// no regular file must be the same node afterwards, every link the same link (else abort).
//
// Input: a sequence of entries, each one byte for the name (from Names()), one for the kind
// (TFuzzKind), then what MakeFuzzEntry takes for that kind; a link's target is from kLinkTargets.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/FData.h"
#include "core/board.h"
#include "core/boardfile.h"
#include "core/debuglog.h"
#include "core/qvf.h"
#include "core/screenshot.h"
#include "core/textutil.h"
#include "core/video.h"
#include "fuzz/fuzz_folder.h"
#include "settings/FCap.h"
#include "settings/customboard.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "stats/highscores.h"
#include "stats/historycsv.h"
#include "stats/historyfile.h"
#include "stats/historygrid.h"
#include "stats/historyhtml.h"
#include "stats/historywindow.h"

namespace {

namespace fs = std::filesystem;

const std::string& Folder() {
    return FuzzFolder("writers");
}

// Links stay inside the folder: a writer that replaced what they name must not reach out.
constexpr const char* kLinkTargets[] = {"nodes/a",   "nodes/b", "nodes/c", "missing", "quorlet.dat",
                                        "stats.dat", "boards",  ".",       "nodes"};

// A writer that takes longer than this on a folder this small is waiting on something.
constexpr auto kWriterLimit = std::chrono::seconds(2);

std::atomic<const char*> gRunning{nullptr};
std::atomic<int64_t> gStarted{0};

int64_t Ticks() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

// A writer stuck in a call never returns to be measured: a watcher ends the run instead.
void StartWatcher() {
    static std::thread watcher([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const char* running = gRunning.load();
            if (running && std::chrono::steady_clock::duration(Ticks() - gStarted.load()) > kWriterLimit) {
                std::fprintf(stderr, "writer blocked: %s\n", running);
                std::abort();
            }
        }
    });
    watcher.detach();
}

template <typename Writer> void Timed(const char* name, Writer writer) {
    gStarted = Ticks();
    gRunning = name;
    writer();
    gRunning = nullptr;
}

// A won Beginner game of 10 mines, with one recorded click, and a fixed clock: the names the
// writers choose stay the same from input to input.
void SetUpGame() {
    using namespace quorlet;
    SystemTimeSource = [] { return TSystemTime{2026, 3, 0, 5, 14, 7, 9, 0}; };
    TimeZoneBias = 0;
    UpdateNow();
    GameLevel = glBeginner;
    LastColumn = LastRow = 7;
    MineCount = 10;
    HiddenBoard = {};
    for (int i = 0; i < 10; ++i)
        HiddenBoard[i % 8][7 - i / 8] = csMine;
    ComputeNumbers();
    NumberCellCounts = {};
    for (int c = 0; c <= LastColumn; ++c)
        for (int r = 0; r <= LastRow; ++r) {
            VisibleBoard[c][r] = HiddenBoard[c][r];
            if (HiddenBoard[c][r] <= 8) ++NumberCellCounts[HiddenBoard[c][r]];
        }
    WaitingFirstClick = 0;
    GameOver = 1;
    ClearVideoEvents();
    RecordLeftPress(20, 20);
    RecordLeftRelease(20, 20);
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        using namespace quorlet;
        return std::vector<std::string>{
            "quorlet.dat",
            "stats.dat",
            "_counter_template.txt",
            "_autosave_template.txt",
            "_debug_protocol_last.txt",
            "stats_csv.csv",
            "stats_csv.html",
            "report.html",
            "scores_best.html",
            "game.qvf",
            "board.txt",
            "board.bmp",
            "_english.lng",
            "boards",
            "screenshots",
            "board_presets",
            "boards/" + BoardFileName(),
            "screenshots/ScreenShot_0000.bmp",
            "board_presets/" + BoardPresetFileName(9, 9, 10),
            HistoryBackupName(Now),
            "nodes",
            "nodes/a",
            "nodes/b",
            "nodes/c",
        };
    }();
    return names;
}

struct TNode {
    mode_t type;
    ino_t inode;
    std::string link;
    bool operator==(const TNode&) const = default;
};

// Every entry of the folder that is no regular file, by path.
std::map<std::string, TNode> OddNodes() {
    std::map<std::string, TNode> nodes;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        std::error_code link;
        nodes[path] = {st.st_mode & S_IFMT, st.st_ino,
                       S_ISLNK(st.st_mode) ? fs::read_symlink(path, link).string() : std::string()};
    }
    return nodes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorlet;
    static const bool ready = [] {
        StartWatcher();
        ResetGlobals();
        SetUpGame();
        return true;
    }();
    (void)ready;
    EmptyFuzzFolder(Folder());
    Options = tOptionsSet{};
    Options.LastPath = Folder();
    TFuzzInput in(data, size);
    while (!in.Empty()) {
        const std::string& name = Names()[in.Take(1) % Names().size()];
        MakeFuzzEntry(Folder() + name, in.Take(1), kFuzzKindCount, in, kLinkTargets);
    }
    const std::map<std::string, TNode> before = OddNodes();

    Options.doHistoryLog = true;
    OptionsWindowCreated = 1;
    CountersTemplatePending = 0;
    CountersTemplateLines = {"Time|TIME"};
    AutosaveTemplateUnread = 0;
    DebugWindowOn = 1;
    DebugLogLines.clear();
    GameHistory[0] = CurrentGameRecord();
    const std::string folder = Folder();
    THistoryGrid grid;
    THighScoreGrid scores;
    scores.columns = 1;
    scores.cells = {{"x"}};
    Timed("settings and templates", [] { SaveSettings(); });
    Timed("history append", [] { AppendHistoryRecord(); });
    Timed("history backup", [] { BackupHistoryFile(); });
    Timed("history CSV", [] { WriteHistoryCsv(); });
    Timed("statistics report", [&] { ExportStatisticsHtml(folder + "report.html", grid); });
    Timed("high-score page", [&] { SaveHighScorePageHtml(scores, folder + "scores_best.html"); });
    Timed("saved video", [&] { SaveReplayFile(folder + "game.qvf"); });
    Timed("debug log at close", [&] { SaveDebugLogTo(folder + "_debug_protocol_last.txt"); });
    Timed("dated debug log", [] { SaveDebugLog(); });
    Timed("board file", [] { SaveBoardFile(); });
    Timed("text board", [&] { SaveTextBoard(folder + "board.txt", " "); });
    Timed("board picture", [&] { WriteFileOrReport(folder + "board.bmp", "BM"); });
    Timed("screenshot", [] {
        const std::string screenshots = ScreenshotFolder();
        if (!screenshots.empty()) SaveScreenshotBytes(screenshots, ".bmp", "BM");
    });
    Timed("board preset", [] { SaveBoardPreset(9, 9, 10); });
    Timed("language file", [] { InstallEnglishLanguageFile(); });

    const std::map<std::string, TNode> after = OddNodes();
    for (const auto& [path, node] : before) {
        const auto now = after.find(path);
        if (now == after.end() || !(now->second == node)) {
            std::fprintf(stderr, "replaced: %s\n", path.c_str());
            std::abort();
        }
    }
    return 0;
}
