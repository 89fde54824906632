// What the player keeps survives damaged files, a missing program folder, full disks and the
// left-overs of interrupted writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/FData.h"
#include "core/autosave.h"
#include "core/boardfile.h"
#include "core/debuglog.h"
#include "core/pluginguard.h"
#include "core/programfolder.h"
#include "core/qvf.h"
#include "core/safewrite.h"
#include "core/screenshot.h"
#include "core/test_mouse_fixture.h"
#include "core/test_qvf_fixture.h"
#include "core/uihooks.h"
#include "oddfiles.h"
#include "settings/FCap.h"
#include "settings/customboard.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "stats/counters.h"
#include "stats/highscores.h"
#include "stats/historycsv.h"
#include "stats/historyfile.h"
#include "stats/historygrid.h"
#include "stats/historyhtml.h"
#include "stats/historywindow.h"
#include "syncrecorder.h"
#include "testutil.h"
#include "writefail.h"

namespace quorlet {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets (or unsets) an environment variable for the scope of the object.
class TEnv {
  public:
    TEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~TEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class KeptFilesTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        DebugWindowOn = 1;
        UiHooks.ShowMessageBox = [this](const std::string& text) { messages_.push_back(text); };
    }
    bool Logged(const std::string& text) const {
        return std::any_of(DebugLogLines.begin(), DebugLogLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    void FreshStart() {
        const std::string folder = Options.LastPath;
        Options = tOptionsSet{};
        Options.LastPath = folder;
    }
    std::vector<std::string> messages_;
};

// Start-ups that never read the settings lines used to leave the template unloaded but not
// pending, so the close saved the empty template over the player's file.
TEST_F(KeptFilesTest, CountersTemplateSurvivesEveryStartUp) {
    const std::string tmpl = "Time|TIME\r\n3BV|BBBV\r\n;note\r\n";
    const struct {
        const char* what;
        std::optional<std::string> settings;
    } cases[] = {
        {"no settings file", std::nullopt},
        {"empty settings file", ""},
        {"no key line", ";comment\r\n[GLOBALS]\r\nab\r\n"},
        {"over the size cap", std::string(1100000, ';')},
    };
    for (const auto& c : cases) {
        for (const uint8_t optionsWindow : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (optionsWindow ? ", options window" : ""));
            for (const auto& entry : fs::directory_iterator(Home()))
                fs::remove_all(entry.path());
            ResetGlobals();
            Options.LastPath = Home();
            OptionsWindowCreated = optionsWindow;
            Write(Home() + "_counter_template.txt", tmpl);
            if (c.settings) Write(Home() + kSettingsFileName, *c.settings);
            LoadSettings();
            SaveSettings();
            EXPECT_EQ(Read(Home() + "_counter_template.txt"), tmpl);
        }
    }
}

// A folder named "_counter_template.txt" stopped every start (its reader threw), and inside the
// settings read the same throw moved a valid "quorlet.dat" aside as damaged; a fifo, a link to
// /dev/zero or a huge file kept the window from showing. Each is the default template with the
// one "#" line, the settings stay, and the thing in the template's place is left as it is.
TEST_F(KeptFilesTest, ATemplateThatCannotBeReadIsTheDefaultAndNothingElse) {
    const std::string tmpl = Home() + "_counter_template.txt";
    const std::string settingsPath = Home() + kSettingsFileName;
    ApplyDefaultSettings();
    Options.CounterRefresh = 37;
    ASSERT_TRUE(SaveSettings());
    const std::string settings = Read(settingsPath);
    for (const test::TOddFile& c : test::OddFiles()) {
        for (const uint8_t optionsWindow : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (optionsWindow ? ", on Apply" : ", at start-up"));
            for (const auto& entry : fs::directory_iterator(Home()))
                fs::remove_all(entry.path());
            Write(settingsPath, settings);
            ResetGlobals();
            Options.LastPath = Home();
            DebugWindowOn = 1;
            OptionsWindowCreated = optionsWindow;
            c.make(tmpl, Home());
            const auto kind = fs::symlink_status(tmpl).type();
            EXPECT_NO_THROW(LoadSettings());
            EXPECT_EQ(Options.CounterRefresh, 37);
            // The options window's creation loads the template once it exists.
            OptionsWindowCreated = 1;
            EXPECT_NO_THROW(LoadCountersTemplate());
            EXPECT_TRUE(CountersTemplateLines.empty());
            EXPECT_TRUE(Logged("#error loading counters template. applying default"));
            EXPECT_FALSE(Logged("loading options"));
            EXPECT_NO_THROW(SaveSettings());
            for (const std::string& name : Names(Home()))
                EXPECT_EQ(name.find("quorlet_backup_"), std::string::npos) << "moved aside: " << name;
            EXPECT_EQ(fs::symlink_status(tmpl).type(), kind);
            EXPECT_TRUE(messages_.empty());
        }
    }
}

// A truncated or keyless file used to turn every field it did not name into 0: the clock off and
// the history log off, saved so at close.
TEST_F(KeptFilesTest, FieldsAFileDoesNotNameKeepTheirDefaults) {
    ApplyDefaultSettings();
    const tOptionsSet defaults = Options;
    SaveSettings();
    const std::string full = Read(Home() + kSettingsFileName);
    const std::string cut = full.substr(0, full.find("[PLAYER]"));
    for (const std::string& body : {std::string("doMarks=1\r\n"), cut}) {
        FreshStart();
        Write(Home() + kSettingsFileName, body);
        LoadSettings();
        EXPECT_TRUE(Options.doTimer);
        EXPECT_TRUE(Options.doHistoryLog);
        EXPECT_EQ(Options.ReplayName, defaults.ReplayName);
        EXPECT_EQ(Options.seAttemptsValue, defaults.seAttemptsValue);
        EXPECT_EQ(Options.CounterRefresh, defaults.CounterRefresh);
        SaveSettings();
        FreshStart();
        LoadSettings();
        EXPECT_TRUE(Options.doHistoryLog) << "the zero must not be saved either";
    }
}

TEST_F(KeptFilesTest, ProgramFolderThatCannotBeUsedIsNamedWithItsReason) {
    const std::string blocker = Home() + "a-file";
    Write(blocker, "x");
    for (const std::string& folder : {blocker, blocker + "/below"}) {
        SCOPED_TRACE(folder);
        TEnv home("QUORLET_HOME", folder.c_str());
        std::string problem;
        EXPECT_EQ(ResolveProgramFolder(&problem), "");
        EXPECT_NE(problem.find(folder), std::string::npos) << problem;
    }
    TEnv a("QUORLET_HOME", nullptr), b("XDG_DATA_HOME", nullptr), c("HOME", nullptr);
    std::string problem;
    EXPECT_EQ(ResolveProgramFolder(&problem), "") << "never the folder the process runs in";
    EXPECT_FALSE(problem.empty());
    messages_.clear();
    EXPECT_EQ(OpenProgramFolder(), "");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("will be saved"), std::string::npos) << messages_[0];
}

// Without a program folder the engine used to read, copy and empty an unrelated "stats.dat" in
// the working folder. It plays on and touches no file.
TEST_F(KeptFilesTest, WithoutAProgramFolderNoFileIsReadOrWritten) {
    const std::string cwd = Home() + "cwd/";
    fs::create_directories(cwd);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"stats.dat", std::string(50, '\x11')}, // damaged, as far as a reader can tell
        {"quorlet.dat", "doTimer=0\r\n"},
        {"_counter_template.txt", "A|1\r\n"},
        {"_english.lng", "0290=Not this one\r\n"},
    };
    for (const auto& [name, bytes] : files)
        Write(cwd + name, bytes);
    const fs::path before = fs::current_path();
    fs::current_path(cwd);
    TEnv home("QUORLET_HOME", (Home() + "cwd/quorlet.dat").c_str());
    Options.LastPath = OpenProgramFolder();
    ASSERT_EQ(Options.LastPath, "");
    OptionsWindowCreated = 1;
    LoadSettings();
    LoadHistoryFile();
    Options.doHistoryLog = true;
    EXPECT_FALSE(AppendHistoryRecord());
    Options.langFileName = "_english.lng";
    LoadLanguageFile();
    CountersTemplateLines = {"B|2"};
    SaveCountersTemplate();
    SaveSettings();
    SaveDebugLog();
    fs::current_path(before);
    EXPECT_EQ(UIText("0290"), "Cannot save file");
    EXPECT_TRUE(Options.doTimer);
    EXPECT_EQ(Names(cwd), (std::vector<std::string>{"_counter_template.txt", "_english.lng", "quorlet.dat",
                                                    "stats.dat"}));
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(Read(cwd + name), bytes) << name;
    EXPECT_EQ(messages_.size(), 1u) << "told once, at start-up";
}

// Only five names were cleaned: the temporaries of the automatic-saving template, the exports,
// videos, presets, boards, replays, screenshots and the corrupt-history copy stayed for good.
TEST_F(KeptFilesTest, StartUpRemovesTheTemporariesOfInterruptedWritesAndNothingElse) {
    for (const char* folder : {"boards/Ann", "replays/deeper/still", "screenshots", "board_presets"})
        fs::create_directories(Home() + folder);
    // A folder outside, reached only through a link.
    const std::string outside = BesideHome("-outside") + "/";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, Home() + "linked");
    Write(outside + ".a.qvf.abcdef.quorlet-tmp", "kept");
    const std::vector<std::string> stale = {
        ".quorlet.dat.Ab12Cd.quorlet-tmp",
        "._autosave_template.txt.x9Y8z7.quorlet-tmp",
        ".stats_csv.html.000000.quorlet-tmp",
        ".stats_corrupt_1h2h3s-4d5m2026y.dat.AAAAAA.quorlet-tmp",
        ".quorlet.dat.tmp.Ab12Cd", // the names of earlier versions
        "quorlet.dat.tmp",
        ".stats.dat.tmp.zzzzzz",
        "stats.dat.tmp",
        "._counter_template.txt.tmp.123456",
        "_counter_template.txt.tmp",
        "boards/.Ann_8x8-10mines.qbf.qwerty.quorlet-tmp",
        "replays/.beg_7.qvf.abcdef.quorlet-tmp",
        "screenshots/.ScreenShot_0001.jpg.ZZZZZZ.quorlet-tmp",
        "board_presets/.9x9-10mines_(0.1234).qbp.tmp.a1b2c3",
        // A "\" in the player's name puts the board files one folder further down.
        "boards/Ann/.Ann_8x8-10mines.qbf.qwerty.quorlet-tmp",
        "replays/deeper/.a.qvf.abcdef.quorlet-tmp",
    };
    const std::vector<std::string> kept = {
        "quorlet.dat",
        "stats.dat",
        "my.tmp",
        ".quorlet.dat.tmp.toolong",
        "x.qvf.tmp",
        "boards/x.qbf",
        "replays/quorlet.dat.tmp",                        // a fixed name only beside the program's own files
        "replays/deeper/still/.a.qvf.abcdef.quorlet-tmp", // the program writes no deeper folder
        ".notes.txt.quorlet-tmp",
    };
    for (const std::string& name : stale)
        Write(Home() + name, "half");
    for (const std::string& name : kept)
        Write(Home() + name, "kept");
    fs::create_directories(Home() + ".folder.abcdef.quorlet-tmp"); // a folder of that name is not ours
    fs::create_symlink(Home() + "quorlet.dat", Home() + ".link.abcdef.quorlet-tmp");

    // Another instance may be writing: a fresh temporary stays, one older than a write lasts goes.
    const std::string fresh = Home() + "._autosave_template.txt.x9Y8z7.quorlet-tmp";
    const std::string old = Home() + ".quorlet.dat.Ab12Cd.quorlet-tmp";
    const timespec times[2] = {{std::time(nullptr) - kLiveTemporarySeconds - 60, 0},
                               {std::time(nullptr) - kLiveTemporarySeconds - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    RemoveStaleTemporaries(Home(), true);
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_FALSE(fs::exists(old));

    RemoveStaleTemporaries(Home(), false);
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(Home() + name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(Read(Home() + name), "kept") << name;
    EXPECT_TRUE(fs::is_directory(Home() + ".folder.abcdef.quorlet-tmp"));
    EXPECT_TRUE(fs::is_symlink(Home() + ".link.abcdef.quorlet-tmp"));
    EXPECT_EQ(Read(outside + ".a.qvf.abcdef.quorlet-tmp"), "kept");
}

// A kill while the desktop launcher or the file type's files were written left their temporaries
// in the desktop's folders for good. Only this program's own go, and only once no write (of a
// game on any program folder) can still be making them.
TEST_F(KeptFilesTest, TheDesktopsFoldersLoseOnlyTheProgramsOldTemporaries) {
    const std::string shared = Home() + "Desktop/";
    fs::create_directories(shared + "sub");
    const std::vector<std::string> gone = {".Minesweeper Quorlet.desktop.AbCdEf.quorlet-tmp",
                                           ".quorlet-qvf.xml.x9Y8z7.quorlet-tmp"};
    const std::vector<std::string> kept = {
        ".other.desktop.tmp.AbCdEf", // the earlier form: any program's
        "notes.txt",
        "sub/.quorlet.desktop.AbCdEf.quorlet-tmp", // nothing is written below the folder
    };
    const std::string young = ".quorlet.desktop.qwerty.quorlet-tmp";
    const timespec old[2] = {{std::time(nullptr) - kLiveTemporarySeconds - 60, 0},
                             {std::time(nullptr) - kLiveTemporarySeconds - 60, 0}};
    for (const std::vector<std::string>* names : {&gone, &kept})
        for (const std::string& name : *names) {
            Write(shared + name, "half");
            ASSERT_EQ(::utimensat(AT_FDCWD, (shared + name).c_str(), old, 0), 0);
        }
    Write(shared + young, "half");
    fs::create_symlink(shared + "notes.txt", shared + ".a.desktop.linked.quorlet-tmp");
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, (shared + ".a.desktop.linked.quorlet-tmp").c_str(), old, AT_SYMLINK_NOFOLLOW),
        0);

    RemoveOldTemporariesIn(shared);
    for (const std::string& name : gone)
        EXPECT_FALSE(fs::exists(shared + name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(Read(shared + name), "half") << name;
    EXPECT_TRUE(fs::exists(shared + young));
    EXPECT_TRUE(fs::is_symlink(shared + ".a.desktop.linked.quorlet-tmp"));
}

// A temporary is old enough to go beside a running game (or in the desktop's folders) from the
// moment it is exactly as old as the limit; one second younger it may still be a live write's.
TEST_F(KeptFilesTest, ATemporaryGoesOnceItIsExactlyAsOldAsTheLimit) {
    SystemTimeSource = [] { return TSystemTime{2026, 3, 0, 5, 14, 7, 9, 0}; };
    const std::time_t now = 1772719629; // 2026-03-05 14:07:09 UTC
    const struct {
        const char* what;
        std::function<void(const std::string&)> clean;
    } removers[] = {
        {"beside another game", [](const std::string& folder) { RemoveStaleTemporaries(folder, true); }},
        {"in a desktop's folder", [](const std::string& folder) { RemoveOldTemporariesIn(folder); }},
    };
    const std::string atLimit = Home() + ".a.qvf.AbCdEf.quorlet-tmp",
                      younger = Home() + ".b.qvf.AbCdEf.quorlet-tmp";
    for (const auto& r : removers) {
        SCOPED_TRACE(r.what);
        for (const auto& [path, age] :
             {std::pair{atLimit, kLiveTemporarySeconds}, {younger, kLiveTemporarySeconds - 1}}) {
            Write(path, "half");
            const timespec times[2] = {{now - age, 0}, {now - age, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        r.clean(Home());
        EXPECT_FALSE(fs::exists(atLimit));
        EXPECT_TRUE(fs::exists(younger));
    }
}

struct TWriterCase {
    const char* what;
    std::string file;
    std::function<void()> write;
};

std::vector<TWriterCase> Writers(const std::string& home) {
    return {
        {"settings", kSettingsFileName, [] { SaveSettings(); }},
        {"counters template", "_counter_template.txt",
         [] {
             CountersTemplateLines = {"A|1", "B|2"};
             SaveCountersTemplate();
         }},
        {"debug log", "log.txt", [home] { SaveDebugLogTo(home + "log.txt"); }},
        {"language file", kEnglishLanguageFileName, [] { InstallEnglishLanguageFile(); }},
    };
}

// The old writers all wrote one fixed "name.tmp": whatever held that name blocked every save.
TEST_F(KeptFilesTest, ALeftOverFixedTemporaryNameBlocksNoWriter) {
    ApplyDefaultSettings();
    OptionsWindowCreated = 1;
    for (const TWriterCase& c : Writers(Home())) {
        SCOPED_TRACE(c.what);
        fs::create_directories(Home() + c.file + ".tmp/in-the-way");
        c.write();
        EXPECT_TRUE(fs::is_regular_file(Home() + c.file));
        EXPECT_GT(fs::file_size(Home() + c.file), 0u);
    }
}

TEST_F(KeptFilesTest, AFullDiskLeavesEveryOldFileWholeAndNoTemporary) {
    ApplyDefaultSettings();
    OptionsWindowCreated = 1;
    for (const TWriterCase& c : Writers(Home())) {
        SCOPED_TRACE(c.what);
        if (c.file == kEnglishLanguageFileName) continue; // written only when missing
        const std::string old(200, 'o');
        Write(Home() + c.file, old);
        {
            test::TFileSizeLimit full(4);
            c.write();
        }
        EXPECT_EQ(Read(Home() + c.file), old);
        for (const std::string& name : Names(Home()))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

// A damaged history kept its records in memory but lost them from the file; a stale fixed
// temporary name made the rewrite fail.
TEST_F(KeptFilesTest, DamagedHistoryIsCutBackToItsWholeRecords) {
    DebugWindowOn = 0;
    fs::create_directories(Home() + "stats.dat.tmp/in-the-way");
    TGameRecord r;
    r.day = 3;
    r.month = 4;
    r.year = 2026;
    r.level = glExpert;
    r.timeSec = 77;
    r.bbbv = 150;
    std::string file;
    for (int i = 0; i < 3; ++i) {
        const THistoryFileRecord bytes = EncodeHistoryRecord(r);
        file.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const std::string whole = file;
    file += "torn";
    Write(Home() + "stats.dat", file);
    LoadHistoryFile();
    EXPECT_EQ(HistoryRecordCount(), 3u);
    EXPECT_EQ(Read(Home() + "stats.dat"), whole);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], UIText("0183"));
}

// A "quorlet.dat" without write permission was replaced by the rename and kept its mode, and the
// settings writer never logged its read-only lines; a failed template save said nothing to the
// player. The file stays, the writer's lines are logged and "Cannot save file" is shown.
TEST_F(KeptFilesTest, AReadOnlyFileOfTheProgramIsKeptAndThePlayerIsTold) {
    ApplyDefaultSettings();
    OptionsWindowCreated = 1;
    CountersTemplateLines = {"A|1"};
    AutosaveTemplateUnread = 0; // both templates are known, as after their load
    ASSERT_TRUE(SaveSettings());
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {kSettingsFileName, "error #1: can not rewrite file (file is read-only)"},
        {"_counter_template.txt", "#error savining counters template"},
        {"_autosave_template.txt", "#error savining automatic saving template"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Home() + c.file;
        const std::string before = Read(path);
        ASSERT_FALSE(before.empty());
        ::chmod(path.c_str(), 0444);
        messages_.clear();
        DebugLogLines.clear();
        Options.CounterRefresh = 55;
        CountersTemplateLines = {"B|2"};
        AutosaveTemplateLines = {"changed"};
        EXPECT_FALSE(SaveSettings());
        EXPECT_EQ(Read(path), before);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u);
        EXPECT_TRUE(Logged(c.line));
        if (c.file == std::string(kSettingsFileName)) {
            EXPECT_TRUE(Logged("error #1 saving options"));
        }
        EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"}) << "once for the three files";
        ::chmod(path.c_str(), 0644);
        EXPECT_TRUE(SaveSettings());
    }
}

// A link in place of "quorlet.dat" or a template was read through, then replaced by a plain file
// at the next save: the file it names never changed. The save writes the file the link names.
TEST_F(KeptFilesTest, ALinkInPlaceOfAFileOfTheProgramIsWrittenThrough) {
    const std::vector<std::string> names = {kSettingsFileName, "_counter_template.txt",
                                            "_autosave_template.txt"};
    fs::create_directories(Home() + "real");
    for (const std::string& name : names) {
        Write(Home() + "real/" + name, "");
        fs::create_symlink("real/" + name, Home() + name);
    }
    ApplyDefaultSettings();
    OptionsWindowCreated = 1;
    Options.CounterRefresh = 41;
    CountersTemplateLines = {"A|1"};
    AutosaveTemplateLines = {"rule"};
    AutosaveTemplateUnread = 0;
    ASSERT_TRUE(SaveSettings());
    for (const std::string& name : names) {
        EXPECT_TRUE(fs::is_symlink(Home() + name)) << name;
        EXPECT_GT(fs::file_size(Home() + "real/" + name), 0u) << name;
    }
    EXPECT_EQ(Read(Home() + "real/_counter_template.txt"), "A|1\r\n");
    EXPECT_EQ(Names(Home() + "real"), (std::vector<std::string>{"_autosave_template.txt",
                                                                "_counter_template.txt", kSettingsFileName}));
    FreshStart();
    CountersTemplateLines.clear();
    LoadSettings();
    EXPECT_EQ(Options.CounterRefresh, 41);
    EXPECT_EQ(CountersTemplateLines, std::vector<std::string>{"A|1"});
}

// A rename needs only the folder's write right: the exports, "Save Table" and the board and
// screenshot files replaced a file the player had made read-only, without a word.
TEST_F(KeptFilesTest, NoWriterReplacesAReadOnlyFile) {
    SystemTimeSource = [] { return TSystemTime{2026, 3, 0, 5, 14, 7, 9, 0}; };
    TimeZoneBias = 0;
    GameHistory[0] = TGameRecord{};
    GameHistory[0].day = 5;
    GameHistory[0].month = 3;
    GameHistory[0].year = 2026;
    THistoryGrid grid;
    THighScoreGrid scores;
    scores.columns = 1;
    scores.cells = {{"x"}};
    fs::create_directories(Home() + "boards");
    const struct {
        const char* what;
        std::function<std::string()> target;
        std::function<bool()> write;
    } cases[] = {
        {"statistics CSV", [this] { return Home() + "stats_csv.csv"; }, [] { return WriteHistoryCsv(); }},
        {"statistics HTML page", [this] { return Home() + "page.html"; },
         [&] { return ExportGridHtml(Home() + "page.html", grid, "p"); }},
        {"statistics report", [this] { return Home() + "report.html"; },
         [&] { return ExportStatisticsHtml(Home() + "report.html", grid); }},
        {"Save Table", [this] { return Home() + "scores_best.html"; },
         [&] { return SaveHighScorePageHtml(scores, Home() + "scores_best.html"); }},
        {"board file", [this] { return Home() + "boards/" + BoardFileName(); },
         [] { return SaveBoardFile(); }},
        {"text board", [this] { return Home() + "board.txt"; },
         [&] { return SaveTextBoard(Home() + "board.txt", " "); }},
        {"board picture and screenshot", [this] { return Home() + "ScreenShot_0000.bmp"; },
         [&] { return WriteFileOrReport(Home() + "ScreenShot_0000.bmp", "BM bytes"); }},
    };
    test::StartLoadedGame(test::kBeginnerBoard, glBeginner);
    GameOver = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = c.target();
        Write(target, "kept");
        ::chmod(target.c_str(), 0444);
        messages_.clear();
        DebugLogLines.clear();
        EXPECT_FALSE(c.write());
        EXPECT_EQ(Read(target), "kept");
        EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
        EXPECT_TRUE(Logged(target)) << "a \"#\" line names the file";
        EXPECT_TRUE(std::any_of(DebugLogLines.begin(), DebugLogLines.end(),
                                [](const std::string& line) { return line.find("#") != std::string::npos; }));
        ::chmod(target.c_str(), 0644);
        EXPECT_TRUE(c.write());
        EXPECT_NE(Read(target), "kept");
    }
}

// The writers of the program's own files and of what the player saves, with the file each
// writes in the program folder. `tells`: a failure shows "Cannot save file" and logs a "#" line
// (the debug log at close says only "protocol save error", as its caller logs).
struct TFileWriter {
    const char* what;
    std::string file;
    std::function<bool()> write;
    bool tells;
};

class FileWritersTest : public KeptFilesTest {
  protected:
    void SetUp() override {
        KeptFilesTest::SetUp();
        SystemTimeSource = [] { return TSystemTime{2026, 3, 0, 5, 14, 7, 9, 0}; };
        TimeZoneBias = 0;
        ApplyDefaultSettings();
        OptionsWindowCreated = 1;
        CountersTemplateLines = {"A|1"};
        AutosaveTemplateUnread = 0;
        test::PlayWonBeginnerGame();
        GameHistory[0] = TGameRecord{};
        GameHistory[0].day = 5;
        GameHistory[0].month = 3;
        GameHistory[0].year = 2026;
        scores_.columns = 1;
        scores_.cells = {{"x"}};
    }
    std::vector<TFileWriter> Writers() {
        const std::string home = Home();
        const auto settings = [] { return SaveSettings(); };
        return {
            {"settings", kSettingsFileName, settings, true},
            {"counters template", "_counter_template.txt", settings, true},
            {"automatic saving template", "_autosave_template.txt", settings, true},
            {"saved video", "game.qvf", [home] { return SaveReplayFile(home + "game.qvf"); }, true},
            {"statistics report", "report.html",
             [this, home] { return ExportStatisticsHtml(home + "report.html", grid_); }, true},
            {"statistics CSV", "stats_csv.csv", [] { return WriteHistoryCsv(); }, true},
            {"Save Table", "scores_best.html",
             [this, home] { return SaveHighScorePageHtml(scores_, home + "scores_best.html"); }, true},
            {"debug log", "_debug_protocol_last.txt",
             [home] { return SaveDebugLogTo(home + "_debug_protocol_last.txt"); }, false},
            {"board file", "boards/" + BoardFileName(), [] { return SaveBoardFile(); }, true},
            {"board picture", "board.bmp", [home] { return WriteFileOrReport(home + "board.bmp", "BM"); },
             true},
            {"board preset", "board_presets/" + BoardPresetFileName(9, 9, 10),
             [] { return SaveBoardPreset(9, 9, 10); }, true},
        };
    }
    // An empty program folder, but for the folder that holds `file`.
    void EmptyHomeFor(const std::string& file) {
        EmptyHome();
        fs::create_directories(fs::path(Home() + file).parent_path());
    }
    bool Temporaries() const {
        for (const auto& entry : fs::recursive_directory_iterator(Home()))
            if (IsSafeWriteTempName(entry.path().filename().string())) return true;
        return false;
    }
    THistoryGrid grid_;
    THighScoreGrid scores_;
};

// With a link in a file's place that named a device or a fifo, the writers renamed their
// temporary over the node: run as root, a link to /dev/null as "_debug_protocol_last.txt"
// replaced the system's null device at the next close. No writer replaces a node that is no
// regular file, in the file's place or at the end of its link: the save fails as a failed save
// does, and the node and the link stay.
TEST_F(FileWritersTest, NoWriterReplacesANodeThatIsNoRegularFile) {
    for (const TFileWriter& w : Writers()) {
        for (const test::TOddNode& kind : test::OddNodes()) {
            for (const bool linked : {false, true}) {
                SCOPED_TRACE(std::string(w.what) + ": " + kind.what + (linked ? " behind a link" : ""));
                EmptyHomeFor(w.file);
                fs::create_directories(Home() + "nodes");
                const std::string path = Home() + w.file;
                const std::string at = linked ? Home() + "nodes/node" : path;
                if (!kind.make(at)) continue; // a device needs root
                if (linked) fs::create_symlink(at, path);
                const test::TNodeId node = test::NodeId(at), link = test::NodeId(path);
                messages_.clear();
                DebugLogLines.clear();
                EXPECT_FALSE(w.write());
                EXPECT_EQ(test::NodeId(at), node);
                EXPECT_EQ(test::NodeId(path), link);
                EXPECT_FALSE(Temporaries());
                if (!w.tells) continue;
                EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
                EXPECT_TRUE(
                    std::any_of(DebugLogLines.begin(), DebugLogLines.end(), [](const std::string& line) {
                        return line.find('#') != std::string::npos &&
                               line.find("not a regular file") != std::string::npos;
                    }));
            }
        }
    }
}

// Run as root, every writer gave the player's file to root, and the player's own later saves of
// it failed. A replaced file keeps its owner and group, and its rights.
TEST_F(FileWritersTest, EveryWriterKeepsTheOwnerOfTheFileItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    for (const TFileWriter& w : Writers()) {
        SCOPED_TRACE(w.what);
        EmptyHomeFor(w.file);
        const std::string path = Home() + w.file;
        Write(path, "old");
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        EXPECT_TRUE(w.write());
        EXPECT_NE(Read(path), "old");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

// Run as root in a player's folder, the program made new files and folders that belonged to
// root (the settings, "stats.dat", "replays/", the boards and their folder ...), and the
// player's own later saves of them failed. What it makes new there gets the folder's owner and
// group, as a replaced file keeps its own.
TEST_F(FileWritersTest, WhatRootMakesInAPlayersFolderIsThePlayers) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    std::vector<TFileWriter> writers = Writers();
    writers.push_back({"a won game's history", "stats.dat",
                       [] {
                           Options.doHistoryLog = true;
                           return AppendHistoryRecord();
                       },
                       true});
    writers.push_back({"a folder of the automatic saving", "replays",
                       [] { return !AutosaveFolder("PATH=replays").empty(); }, true});
    for (const TFileWriter& w : writers) {
        SCOPED_TRACE(w.what);
        EmptyHomeFor("");
        ASSERT_EQ(::chown(Home().c_str(), 4321, 4322), 0);
        ASSERT_TRUE(w.write());
        ASSERT_TRUE(fs::exists(Home() + w.file));
        for (const auto& entry : fs::recursive_directory_iterator(Home())) {
            struct stat st {};
            ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, 4321u) << entry.path();
            EXPECT_EQ(st.st_gid, 4322u) << entry.path();
        }
    }
}

// A power loss could undo a name the program had just made or removed: a rejected settings file
// kept aside came back in its place, a cleared history came back, and a new folder vanished
// with the files saved in it. Each such change of a folder reaches the disk before the call
// returns.
TEST_F(FileWritersTest, EveryNameMadeOrRemovedReachesTheDisk) {
    const std::string home = Home().substr(0, Home().size() - 1);
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::pair<std::string, long>> syncs; // folder, times synced
    } cases[] = {
        {"a rejected settings file kept aside",
         [this] {
             Write(Home() + kSettingsFileName, "UserIDText=x\r\ncsO=1\r\n");
             LoadSettings();
             ASSERT_FALSE(fs::exists(Home() + kSettingsFileName));
         },
         {{home, 1}}},
        {"the history cleared",
         [this] {
             Write(Home() + "stats.dat", std::string(49, 'x'));
             ASSERT_TRUE(ClearHistoryKeepingACopy());
             ASSERT_FALSE(fs::exists(Home() + "stats.dat"));
         },
         {{home, 2}}}, // the copy's rename, then the removal
        {"the boards folder", [] { ASSERT_TRUE(SaveBoardFile()); }, {{home, 1}}},
        {"a player's folder under the boards",
         [this] {
             fs::create_directories(Home() + "boards");
             Options.ReplayName = "Ann\\x";
             BoardFileName();
         },
         {{home + "/boards", 1}}},
        {"the screenshots folder", [] { ASSERT_FALSE(ScreenshotFolder().empty()); }, {{home, 1}}},
        {"the presets folder", [] { ASSERT_TRUE(SaveBoardPreset(9, 9, 10)); }, {{home, 1}}},
        {"a folder of the automatic saving", [] { AutosaveFolder("PATH=replays"); }, {{home, 1}}},
        {"a board preset deleted",
         [this] {
             fs::create_directories(Home() + "board_presets");
             Write(Home() + "board_presets/9x9-10mines_(12,345).qbp", kBoardPresetBody);
             DeleteBoardPreset("9x9-10mines_(12,345).qbp");
             ASSERT_FALSE(fs::exists(Home() + "board_presets/9x9-10mines_(12,345).qbp"));
         },
         {{home + "/board_presets", 1}}},
        {"the plug-in marker removed",
         [this] {
             TPluginGuard guard(Home(), Home() + "plugins/");
             ASSERT_TRUE(guard.MayStart("a.so"));
             guard.Started();
             ASSERT_FALSE(fs::exists(Home() + kPluginMarkerName));
         },
         {{home, 2}}}, // the marker's rename, then its removal
        {"the program folder",
         [this] {
             TEnv env("QUORLET_HOME", (Home() + "new/deeper").c_str());
             ASSERT_EQ(ResolveProgramFolder(), Home() + "new/deeper/");
         },
         {{home, 1}, {home + "/new", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyHomeFor("");
        test::SyncedPaths().clear();
        c.act();
        for (const auto& [folder, times] : c.syncs)
            EXPECT_EQ(std::count(test::SyncedPaths().begin(), test::SyncedPaths().end(), folder), times)
                << folder;
    }
}

// A huge language file used to be read whole at every start.
TEST_F(KeptFilesTest, LanguageFileOverTheCapKeepsEnglish) {
    std::string big = "0290=Huge\r\n";
    big += std::string(1100000, ';');
    Write(Home() + "big.lng", big);
    Options.langFileName = "big.lng";
    LoadLanguageFile();
    EXPECT_EQ(UIText("0290"), "Cannot save file");
    EXPECT_TRUE(Logged("#cannot read language file big.lng"));
    Write(Home() + "big.lng", "0290=Small\r\n");
    LoadLanguageFile();
    EXPECT_EQ(UIText("0290"), "Small");
}

} // namespace
} // namespace quorlet
