// libFuzzer target: a program folder built from the input, then every reader the start-up runs
// over it (the clean-up of temporaries, the settings, both templates, the language file, the
// cursor, the history, the presets and a video). Each file of the folder is a regular file with
// the input's bytes, a folder, a fifo, a symbolic link or a sparse file of the input's size: no
// reader may wait on a fifo, read a huge file or throw, and each ends within a time limit.
//
// Input: a sequence of entries, each one byte for the name (from kNames), one for the kind,
// then for a regular file two bytes of length (little-endian) and the bytes, for a link one
// byte for its target (from kLinkTargets), for a sized file four bytes of size (at most 32 MiB).
// The very first byte tells whether another instance may be running.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/FData.h"
#include "core/autosave.h"
#include "core/programfolder.h"
#include "core/qvf.h"
#include "core/textutil.h"
#include "fuzz/fuzz_folder.h"
#include "settings/FCap.h"
#include "settings/customboard.h"
#include "settings/optionsmap.h"
#include "settings/settingsfile.h"
#include "stats/counters.h"
#include "stats/historyfile.h"

namespace {

const std::string& Folder() {
    return FuzzFolder("startup");
}

constexpr const char* kNames[] = {
    "quorlet.dat",
    "QUORLET.DAT",
    "stats.dat",
    "_counter_template.txt",
    "_autosave_template.txt",
    "_english.lng",
    "fuzz.lng",
    "cursor.bmp",
    "cur.bmp",
    "boards",
    "replays",
    "board_presets",
    "screenshots",
    "plugins",
    "replays/x.qvf",
    "board_presets/9x9-10mines_(0.1234).qbp",
    ".quorlet.dat.Ab12Cd.quorlet-tmp",
    ".stats.dat.tmp.abc123",
    "quorlet.dat.tmp",
    "boards/.x.qbf.AAAAAA.quorlet-tmp",
    "replays/.x.qvf.tmp.zzzzzz",
};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

// Links stay inside the folder or name a device: a reader that writes must never reach out.
constexpr const char* kLinkTargets[] = {"/dev/zero", "/dev/null", "missing", ".", "boards"};

// A reader that takes longer than this on a folder this small has met something it should
// have refused.
constexpr auto kReaderLimit = std::chrono::seconds(2);

template <typename Reader> void Timed(const char* name, Reader reader) {
    const auto start = std::chrono::steady_clock::now();
    reader();
    if (std::chrono::steady_clock::now() - start > kReaderLimit) {
        std::fprintf(stderr, "reader too slow: %s\n", name);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorlet;
    EmptyFuzzFolder(Folder());
    TFuzzInput in(data, size);
    const bool anotherInstance = in.Take(1) & 1;
    while (!in.Empty()) {
        const std::string name = kNames[in.Take(1) % kNameCount];
        // The first five kinds, as its corpus was made.
        MakeFuzzEntry(Folder() + name, in.Take(1), kFuzzSocket, in, kLinkTargets);
    }

    Options = tOptionsSet{};
    Options.LastPath = Folder();
    OptionsWindowCreated = 0;
    CountersTemplatePending = 0;
    DebugWindowOn = 1;
    DebugLogLines.clear();
    Timed("temporaries", [&] { RemoveStaleTemporaries(Folder(), anotherInstance); });
    Timed("settings", [] { LoadSettings(); });
    Timed("cursor", [] {
        Options.CursorFileName = "cur.bmp";
        LoadExternalCursor();
    });
    // The options window exists from here on: its creation loads the template.
    OptionsWindowCreated = 1;
    Timed("counters template", [] { LoadCountersTemplate(); });
    Timed("automatic saving template", [] { LoadAutosaveTemplate(); });
    Timed("language file", [] {
        Options.langFileName = "fuzz.lng";
        LoadLanguageFile();
    });
    Timed("settings read back", [] { LoadSettings(); });
    Timed("history", [] { LoadHistoryFile(); });
    Timed("folders", [] {
        ListBoardPresets();
        LanguageFileNames(Folder());
    });
    Timed("video", [] { LoadReplayFile(Folder() + "replays/x.qvf"); });
    return 0;
}
