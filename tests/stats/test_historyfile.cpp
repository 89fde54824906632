#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "callhooks.h"
#include "core/FData.h"
#include "core/clock.h"
#include "core/endgame.h"
#include "core/test_mouse_fixture.h"
#include "core/video.h"
#include "oddfiles.h"
#include "stats/historyfile.h"
#include "stats/historywindow.h"
#include "syncrecorder.h"
#include "testutil.h"

namespace quorlet {
namespace {

namespace fs = std::filesystem;

// Bytes this process has read through system calls so far.
uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// A record whose 16-bit fields have distinct high and low bytes, so a swapped or misplaced byte
// shows up as a wrong value.
TGameRecord SampleRecord() {
    TGameRecord r;
    r.day = 31;
    r.month = 12;
    r.year = 0x07EA; // 2026
    r.hour = 23;
    r.minute = 59;
    r.second = 58;
    r.timeSec = 0x0123;
    r.timeHund = 99;
    r.bbbv = 0x0164;
    r.level = glExpert;
    for (int n = 1; n <= 8; ++n)
        r.cellCount[n] = static_cast<uint16_t>(0x0100 * n + 0x10 + n);
    r.rightClicks = 0x0211;
    r.leftClicks = 0x0322;
    r.doubleClicks = 0x0433;
    r.effLeftClicks = 0x0544;
    r.effRightClicks = 0x0655;
    r.effDoubleClicks = 0x0766;
    r.openings = 201;
    r.islands = 202;
    r.path = 0x00ABCDEF;
    return r;
}

class HistoryFileTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        DebugWindowOn = 1;
        Options.doHistoryLog = true;
        UiHooks.ShowMessageBox = [this](const std::string& text) { messages_.push_back(text); };
        SetClockTo({2026, 3, 0, 5, 14, 5, 9, 7});
    }
    void TearDown() override {
        test::AfterStat() = nullptr;
        test::BeforeOpen() = nullptr;
        EngineTest::TearDown();
    }
    void SetClockTo(TSystemTime utc) {
        SystemTimeSource = [utc] { return utc; };
    }
    // The game state of a just-won game with the facts of `r` (its date becomes the clock's).
    void PlayGame(const TGameRecord& r, long double pathFraction = 0.75L) {
        SetClockTo({r.year, r.month, 0, r.day, r.hour, r.minute, r.second, 0});
        GameLevel = r.level;
        GameClock = {r.timeSec, r.timeHund};
        Board3BV = r.bbbv;
        for (int n = 1; n <= 8; ++n)
            NumberCellCounts[n] = r.cellCount[n];
        RightClicks = r.rightClicks;
        LeftClicks = r.leftClicks;
        DoubleClicks = r.doubleClicks;
        CellsOpenedByLeft = r.effLeftClicks;
        FlagsOnMines = r.effRightClicks;
        ChordsThatOpened = r.effDoubleClicks;
        Openings = r.openings;
        Islands = r.islands;
        MousePathLength = r.path + pathFraction;
    }
    std::string StatsPath() const { return Home() + "stats.dat"; }
    std::vector<uint8_t> ReadStats() const { return ReadBytes(StatsPath()); }
    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteStats(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(StatsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void AppendTo(std::vector<uint8_t>& bytes, const TGameRecord& r) {
        const THistoryFileRecord stored = EncodeHistoryRecord(r);
        bytes.insert(bytes.end(), stored.begin(), stored.end());
    }
    std::vector<std::string> CorruptCopies() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Home())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("stats_corrupt_", 0) == 0) names.push_back(name);
        }
        return names;
    }
    bool Logged(const std::string& text) const {
        for (const auto& line : DebugLogLines)
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }
    // Two records already in the table, to see that a failed load leaves them alone.
    void FillTableWithTwoRecords() {
        GameHistory[0] = SampleRecord();
        GameHistory[1] = SampleRecord();
        LevelGameCounts = {0, 0, 2};
    }
    std::vector<std::string> messages_;
};

void ExpectSameFacts(const TGameRecord& a, const TGameRecord& b) {
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.hour, b.hour);
    EXPECT_EQ(a.minute, b.minute);
    EXPECT_EQ(a.second, b.second);
    EXPECT_EQ(a.timeSec, b.timeSec);
    EXPECT_EQ(a.timeHund, b.timeHund);
    EXPECT_EQ(a.bbbv, b.bbbv);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.flagging, b.flagging);
    EXPECT_EQ(a.cellCount, b.cellCount);
    EXPECT_EQ(a.rightClicks, b.rightClicks);
    EXPECT_EQ(a.leftClicks, b.leftClicks);
    EXPECT_EQ(a.doubleClicks, b.doubleClicks);
    EXPECT_EQ(a.effLeftClicks, b.effLeftClicks);
    EXPECT_EQ(a.effRightClicks, b.effRightClicks);
    EXPECT_EQ(a.effDoubleClicks, b.effDoubleClicks);
    EXPECT_EQ(a.openings, b.openings);
    EXPECT_EQ(a.islands, b.islands);
    EXPECT_EQ(a.path, b.path);
}

TEST(HistoryRecordCheckTest, SumsSquaresOfTheFirstLengthMod256Bytes) {
    EXPECT_EQ(HistoryRecordCheck("abc"), "\xB1\xEB\x0E");
    EXPECT_EQ(HistoryRecordCheck(""), "   ");
    // 256 bytes: none are summed, so s stays 139.
    EXPECT_EQ(HistoryRecordCheck(std::string(256, 'a')), std::string("\x8B\x01\x00", 3));
    EXPECT_EQ(HistoryRecordCheck(std::string("abc") + std::string(256, 'z')), HistoryRecordCheck("abc"));
}

struct TByteCase {
    int offset;
    uint8_t plain;
};

// Where each fact lands in the plain record (before the XOR key).
TEST(HistoryRecordLayoutTest, PlacesEveryFactAtItsOffset) {
    const TGameRecord r = SampleRecord();
    THistoryFileRecord b = EncodeHistoryRecord(r);
    for (uint8_t& byte : b)
        byte ^= 0x9E;
    const TByteCase cases[] = {
        {0, 181},   {1, 0xEA},  {3, 0x01},  {4, 23},    {7, 0x07},  {8, 0x64},  {12, 0x11}, {13, 0x06},
        {14, 0x33}, {15, 0x44}, {16, 0x22}, {17, 0x66}, {18, 0x02}, {19, 201},  {20, 0x04}, {21, 0x05},
        {22, 0x55}, {23, 0x01}, {24, 0x03}, {25, 0x11}, {26, 0x07}, {27, 202},  {28, 0xEF}, {29, 0xAB},
        {30, 0xCD}, {31, 0xFF}, {32, 0x02}, {33, 0x12}, {34, 0x03}, {35, 0x13}, {36, 0x04}, {37, 0x14},
        {38, 0x05}, {39, 0x15}, {40, 0x06}, {41, 0x16}, {42, 0x07}, {43, 0x17}, {44, 0x08}, {45, 0x18},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b[c.offset], c.plain) << "offset " << c.offset;
    const std::string check(reinterpret_cast<const char*>(b.data()), 46);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 46, 3), HistoryRecordCheck(check));
}

// The offset fields hide their values, but one step more in a value is one step more in its
// byte (or, for the game time, in the 16-bit value joined from bytes 10 and 6) and nowhere else.
TEST(HistoryRecordLayoutTest, OffsetFieldsMoveOnlyTheirOwnBytes) {
    const struct {
        const char* name;
        void (*step)(TGameRecord&);
        int hi, lo; // hi is -1 for a one-byte field
    } cases[] = {
        {"hundredths", [](TGameRecord& r) { ++r.timeHund; }, -1, 2},
        {"second", [](TGameRecord& r) { ++r.second; }, -1, 5},
        {"minute", [](TGameRecord& r) { ++r.minute; }, -1, 9},
        {"month", [](TGameRecord& r) { ++r.month; }, -1, 11},
        {"game time", [](TGameRecord& r) { ++r.timeSec; }, 10, 6},
    };
    TGameRecord r = SampleRecord();
    r.timeHund = 40;
    r.second = 30;
    r.minute = 20;
    r.month = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint16_t sec : {uint16_t{0}, uint16_t{0x00FF}, uint16_t{999}, uint16_t{0xFFFF}}) {
            r.timeSec = sec;
            TGameRecord next = r;
            c.step(next);
            THistoryFileRecord a = EncodeHistoryRecord(r);
            THistoryFileRecord b = EncodeHistoryRecord(next);
            for (std::size_t i = 0; i < 49; ++i) {
                a[i] ^= 0x9E;
                b[i] ^= 0x9E;
            }
            const auto value = [&c](const THistoryFileRecord& x) {
                return c.hi < 0 ? x[c.lo] : x[c.hi] << 8 | x[c.lo];
            };
            EXPECT_EQ((value(b) - value(a)) & (c.hi < 0 ? 0xFF : 0xFFFF), 1) << "time " << sec;
            for (int i = 0; i < 46; ++i) {
                if (i == c.hi || i == c.lo) continue;
                EXPECT_EQ(a[i], b[i]) << "offset " << i;
            }
        }
    }
}

TEST(HistoryRecordLayoutTest, LevelAndDayShareByteZero) {
    TGameRecord r = SampleRecord();
    const struct {
        uint8_t level, day, plain;
    } cases[] = {{glBeginner, 31, 81}, {glExpert, 1, 151}, {glIntermediate, 15, 115}};
    for (const auto& c : cases) {
        r.level = c.level;
        r.day = c.day;
        EXPECT_EQ(EncodeHistoryRecord(r)[0] ^ 0x9E, c.plain);
        TGameRecord back;
        ASSERT_TRUE(DecodeHistoryRecord(EncodeHistoryRecord(r).data(), back));
        EXPECT_EQ(back.level, c.level);
        EXPECT_EQ(back.day, c.day);
    }
}

TEST(HistoryRecordLayoutTest, NoRightClickMarkIsAddedToTheHourAndDroppedOnReading) {
    TGameRecord r = SampleRecord();
    r.hour = 14;
    r.minute = 5;
    r.rightClicks = 0;
    const THistoryFileRecord stored = EncodeHistoryRecord(r);
    EXPECT_EQ(stored[4] ^ 0x9E, 114);
    TGameRecord back;
    ASSERT_TRUE(DecodeHistoryRecord(stored.data(), back));
    EXPECT_EQ(back.hour, 14);
    EXPECT_EQ(back.flagging, 0);
}

TEST(HistoryRecordLayoutTest, PathKeepsItsLow24Bits) {
    const struct {
        uint32_t path, back;
    } cases[] = {{0, 0}, {0xFFFFFF, 0xFFFFFF}, {16777216, 0}, {16777217, 1}, {0xFFFFFFFF, 0xFFFFFF}};
    TGameRecord r = SampleRecord();
    for (const auto& c : cases) {
        r.path = c.path;
        TGameRecord back;
        ASSERT_TRUE(DecodeHistoryRecord(EncodeHistoryRecord(r).data(), back));
        EXPECT_EQ(back.path, c.back) << c.path;
    }
}

TEST(HistoryRecordLayoutTest, AnyChangedByteFailsTheCheck) {
    const THistoryFileRecord stored = EncodeHistoryRecord(SampleRecord());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        THistoryFileRecord bad = stored;
        bad[i] ^= 0x01;
        TGameRecord back;
        EXPECT_FALSE(DecodeHistoryRecord(bad.data(), back)) << "byte " << i;
    }
}

TEST_F(HistoryFileTest, AppendedGamesReadBackWithEveryFact) {
    TGameRecord first = SampleRecord();
    TGameRecord second = SampleRecord();
    second.level = glBeginner;
    second.day = 1;
    second.rightClicks = 0;
    second.timeSec = 0;
    second.timeHund = 1;
    second.path = 16777216 + 5;
    TGameRecord third = SampleRecord();
    third.level = glIntermediate;
    third.timeSec = 999;
    third.timeHund = 0;
    for (const TGameRecord* r : {&first, &second, &third}) {
        PlayGame(*r);
        EXPECT_TRUE(AppendHistoryRecord());
    }
    EXPECT_EQ(ReadStats().size(), 3 * 49u);

    LoadHistoryFile();
    first.flagging = third.flagging = 1;
    second.flagging = 0;
    second.path = 5;
    ExpectSameFacts(GameHistory[0], first);
    ExpectSameFacts(GameHistory[1], second);
    ExpectSameFacts(GameHistory[2], third);
    EXPECT_EQ(GameHistory[3].day, 0);
    EXPECT_EQ(LevelGameCounts, (std::array<uint32_t, 3>{1, 1, 1}));
    // Computed fields are derived again on loading.
    EXPECT_EQ(GameHistory[0].bbbvsWhole, 1); // 356 / 291.99
    EXPECT_EQ(GameHistory[0].bbbvsHund, 21);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(HistoryFileTest, AppendWithLoggingOffWritesNothing) {
    Options.doHistoryLog = false;
    PlayGame(SampleRecord());
    EXPECT_FALSE(AppendHistoryRecord());
    EXPECT_FALSE(fs::exists(StatsPath()));
    EXPECT_TRUE(Logged("# press F5 to switch it ON in options"));
    EXPECT_TRUE(Logged("# history was not saved becuase it is switched OFF!"));
}

TEST_F(HistoryFileTest, AppendThatCannotOpenTheFileReportsFailure) {
    fs::create_directory(StatsPath());
    PlayGame(SampleRecord());
    EXPECT_FALSE(AppendHistoryRecord());
    EXPECT_TRUE(Logged("#Cannot save file " + StatsPath()));
    EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
}

// A record cut short by a full disk would break the multiple of 49 and cost the whole history at
// the next load: the file goes back to its old size instead.
TEST_F(HistoryFileTest, TornAppendIsCutBackToTheOldSize) {
    std::vector<uint8_t> bytes;
    AppendTo(bytes, SampleRecord());
    WriteStats(bytes);
    PlayGame(SampleRecord());
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 49 + 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = AppendHistoryRecord();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadStats(), bytes);
    EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
    EXPECT_TRUE(Logged("#Cannot save file " + StatsPath()));
}

TEST_F(HistoryFileTest, MissingFileLeavesTheTableAlone) {
    FillTableWithTwoRecords();
    LoadHistoryFile();
    EXPECT_TRUE(Logged("# no stats file found"));
    EXPECT_EQ(GameHistory[1].day, 31);
    EXPECT_EQ(LevelGameCounts[2], 2u);
}

TEST_F(HistoryFileTest, EmptyFileLoadsAnEmptyTableWithoutMessage) {
    FillTableWithTwoRecords();
    WriteStats({});
    LoadHistoryFile();
    EXPECT_EQ(GameHistory[0].day, 0);
    EXPECT_EQ(LevelGameCounts, (std::array<uint32_t, 3>{0, 0, 0}));
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(CorruptCopies().empty());
}

// A load rewrites the slots that held records and the end marker, and no more: past the old end
// the table is zero already, so filling all 262,145 slots only made a start slow and resident.
TEST_F(HistoryFileTest, ShorterFileClearsTheOldRecordsAndTouchesNothingPastTheOldEnd) {
    for (int i = 0; i < 4; ++i)
        GameHistory[static_cast<size_t>(i)] = SampleRecord();
    LevelGameCounts = {0, 0, 4};
    GameHistory[1000].bbbv = 77; // a mark past the old end that no load should write
    std::vector<uint8_t> bytes;
    TGameRecord beginner = SampleRecord();
    beginner.level = 0;
    AppendTo(bytes, beginner);
    WriteStats(bytes);
    LoadHistoryFile();
    EXPECT_EQ(GameHistory[0].level, 0);
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(GameHistory[i].day | GameHistory[i].bbbv | GameHistory[i].timeSec, 0) << "slot " << i;
    EXPECT_EQ(LevelGameCounts, (std::array<uint32_t, 3>{1, 0, 0}));
    EXPECT_EQ(GameHistory[1000].bbbv, 77);
}

// The whole records before a torn tail are the player's: they stay in the table and in the file.
TEST_F(HistoryFileTest, SizeNotAMultipleOf49KeepsItsWholeRecords) {
    FillTableWithTwoRecords();
    std::vector<uint8_t> bytes;
    AppendTo(bytes, SampleRecord());
    const std::vector<uint8_t> whole = bytes;
    bytes.push_back(0x42);
    WriteStats(bytes);
    LoadHistoryFile();
    EXPECT_EQ(HistoryRecordCount(), 1u);
    EXPECT_EQ(GameHistory[0].day, 31);
    EXPECT_EQ(LevelGameCounts[2], 1u);
    EXPECT_EQ(ReadStats(), whole);
    EXPECT_EQ(CorruptCopies(), std::vector<std::string>{"stats_corrupt_14h5h9s-5d3m2026y.dat"});
    EXPECT_EQ(ReadBytes(Home() + "stats_corrupt_14h5h9s-5d3m2026y.dat"), bytes);
    EXPECT_EQ(messages_, std::vector<std::string>{"History file manual corruption detected"});
}

TEST_F(HistoryFileTest, BadRecordKeepsTheRecordsBeforeIt) {
    FillTableWithTwoRecords();
    std::vector<uint8_t> bytes;
    TGameRecord r = SampleRecord();
    r.level = glBeginner;
    AppendTo(bytes, r);
    AppendTo(bytes, r);
    AppendTo(bytes, r);
    bytes[2 * 49 + 5] ^= 0x10;
    WriteStats(bytes);
    LoadHistoryFile();
    EXPECT_EQ(GameHistory[0].day, 31);
    EXPECT_EQ(GameHistory[1].day, 31);
    EXPECT_EQ(GameHistory[2].day, 0);
    EXPECT_EQ(LevelGameCounts, (std::array<uint32_t, 3>{2, 0, 0}));
    // Written back whole: the next start still has them.
    EXPECT_EQ(ReadStats(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2 * 49));
    const auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(Home() + copies[0]), bytes);
    EXPECT_EQ(messages_, std::vector<std::string>{"History file manual corruption detected"});
}

// The file is decoded in pieces; a bad record anywhere, also across a piece's edge, keeps exactly
// the records before it.
TEST_F(HistoryFileTest, BadRecordAtAnyPositionKeepsTheRecordsBeforeIt) {
    std::vector<uint8_t> good;
    for (uint32_t i = 0; i < 2100; ++i) {
        TGameRecord r = SampleRecord();
        r.timeSec = static_cast<uint16_t>(i % 1000);
        AppendTo(good, r);
    }
    for (const uint32_t bad : {0u, 1u, 1023u, 1024u, 1025u, 2047u, 2048u, 2099u}) {
        SCOPED_TRACE(bad);
        std::vector<uint8_t> bytes = good;
        bytes[bad * 49 + 46] ^= 0x01;
        WriteStats(bytes);
        LoadHistoryFile();
        EXPECT_EQ(HistoryRecordCount(), bad);
        if (bad > 0) {
            EXPECT_EQ(GameHistory[bad - 1].timeSec, (bad - 1) % 1000);
        }
        EXPECT_EQ(LevelGameCounts[glExpert], bad);
        EXPECT_EQ(ReadStats(), std::vector<uint8_t>(good.begin(), good.begin() + bad * 49));
    }
    WriteStats(good);
    LoadHistoryFile();
    EXPECT_EQ(HistoryRecordCount(), 2100u);
    EXPECT_EQ(GameHistory[2099].timeSec, 99);
}

TEST_F(HistoryFileTest, EachBadRecordLoadNamesItsCopyFromAFreshClock) {
    // Log lines read the clock too, also while they wait for the debug window: the second
    // copy's name comes from a later reading than the first's, never from the first load's.
    DebugWindowOn = 0;
    std::vector<uint8_t> bad;
    AppendTo(bad, SampleRecord());
    bad[0] ^= 0x01;
    uint16_t second = 10;
    SystemTimeSource = [&second] { return TSystemTime{2026, 3, 0, 5, 14, 5, second++, 0}; };
    WriteStats(bad);
    LoadHistoryFile();
    WriteStats(bad);
    LoadHistoryFile();
    auto copies = CorruptCopies();
    std::sort(copies.begin(), copies.end());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0], "stats_corrupt_14h5h10s-5d3m2026y.dat");
    EXPECT_EQ(copies[1].rfind("stats_corrupt_14h5h1", 0), 0u);
    EXPECT_NE(copies[1], copies[0]);
}

// Cutting the history before its copy is safe would lose the damaged part for good. A copy that
// failed (a full disk) was made again, and said again, at every load.
TEST_F(HistoryFileTest, FailedCopyLeavesTheFileAsItIs) {
    const std::string copy = "stats_corrupt_14h5h9s-5d3m2026y.dat";
    const struct {
        const char* name;
        std::string blocked; // a folder in the way of the file written
        std::string failed;  // the file named in the log
        bool copyKept;
    } cases[] = {
        {"copy", copy, copy, false},
    };
    const std::vector<uint8_t> bytes(50, 0x11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(Home()))
            fs::remove_all(entry.path());
        messages_.clear();
        DebugLogLines.clear();
        fs::create_directories(Home() + c.blocked + "/in-the-way");
        WriteStats(bytes);
        LoadHistoryFile();
        EXPECT_EQ(ReadStats(), bytes);
        EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
        EXPECT_TRUE(Logged("#Cannot save file " + Home() + c.failed));
        EXPECT_EQ(fs::is_regular_file(Home() + copy), c.copyKept);
        // The damage stays: a game won now went behind it, where no start reads it, and the
        // append said it was kept.
        messages_.clear();
        DebugLogLines.clear();
        PlayGame(SampleRecord());
        EXPECT_FALSE(AppendHistoryRecord());
        EXPECT_EQ(ReadStats(), bytes);
        EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
        EXPECT_TRUE(Logged("#Cannot save file " + StatsPath()));
        // Every load (each F7) copied it again and said so again: not before the next start.
        messages_.clear();
        DebugLogLines.clear();
        for (int load = 0; load < 2; ++load)
            LoadHistoryFile();
        EXPECT_TRUE(messages_.empty());
        EXPECT_FALSE(Logged("#Cannot save file " + Home() + c.failed));
        EXPECT_TRUE(Logged("#damaged stats file: its copy failed in this run, so it is kept as it is: " +
                           StatsPath()));
        EXPECT_EQ(ReadStats(), bytes);
        // Another game on the folder cut it back to its whole records (none here): the damage is
        // gone, and the next game won here follows them.
        fs::resize_file(StatsPath(), 0);
        messages_.clear();
        ASSERT_TRUE(AppendHistoryRecord());
        EXPECT_EQ(ReadStats().size(), 49u);
        EXPECT_TRUE(messages_.empty());
        // The next start copies the damage again.
        WriteStats(bytes);
        fs::remove_all(Home() + c.blocked);
        HistoryCopyFailed = {};
        HistoryDamageReported = 0;
        LoadHistoryFile();
        const auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(Home() + copies[0]), bytes);
        EXPECT_TRUE(ReadStats().empty());
        EXPECT_EQ(messages_, std::vector<std::string>{"History file manual corruption detected"});
    }
}

TEST_F(HistoryFileTest, ExistingCopyOfTheSameNameIsOverwritten) {
    std::ofstream(Home() + "stats_corrupt_14h5h9s-5d3m2026y.dat") << "old";
    const std::vector<uint8_t> bytes(50, 0x11);
    WriteStats(bytes);
    LoadHistoryFile();
    EXPECT_EQ(ReadBytes(Home() + "stats_corrupt_14h5h9s-5d3m2026y.dat"), bytes);
}

TEST_F(HistoryFileTest, LoadStopsAtTheTableCapacityAndKeepsTheEndSlot) {
    std::vector<uint8_t> bytes;
    AppendTo(bytes, SampleRecord());
    const std::vector<uint8_t> one = bytes;
    bytes.reserve((kHistoryCapacity + 2) * 49);
    for (uint32_t i = 1; i < kHistoryCapacity + 2; ++i)
        bytes.insert(bytes.end(), one.begin(), one.end());
    WriteStats(bytes);
    LoadHistoryFile();
    EXPECT_EQ(GameHistory[kHistoryCapacity - 1].day, 31);
    EXPECT_EQ(GameHistory[kHistoryCapacity].day, 0);
    EXPECT_EQ(LevelGameCounts[2], kHistoryCapacity);
    EXPECT_TRUE(Logged("#stats file holds more than 262144 records: the rest is not loaded"));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(ReadStats().size(), bytes.size());
}

// An unreadable file is not a damaged one: no copy, nothing emptied, the table kept.
TEST_F(HistoryFileTest, FileThatCannotBeOpenedKeepsTableAndFile) {
    FillTableWithTwoRecords();
    std::vector<uint8_t> bytes;
    AppendTo(bytes, SampleRecord());
    WriteStats(bytes);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    const int probe = ::dup(0);
    ASSERT_GE(probe, 0);
    ::close(probe);
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(probe);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    LoadHistoryFile();
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(GameHistory[1].day, 31);
    EXPECT_EQ(LevelGameCounts[2], 2u);
    EXPECT_EQ(ReadStats(), bytes);
    EXPECT_TRUE(CorruptCopies().empty());
    EXPECT_EQ(messages_, std::vector<std::string>{"Cannot load file"});
    EXPECT_TRUE(Logged("Cannot load file " + StatsPath()));
}

// The load looked at the file, then opened it to read, waiting: a fifo put in its place between
// the two held the start (or the statistics window) until something wrote to it.
TEST_F(HistoryFileTest, AFifoPutInTheFilesPlaceAsItIsOpenedIsNotWaitedOn) {
    FillTableWithTwoRecords();
    std::vector<uint8_t> bytes;
    AppendTo(bytes, SampleRecord());
    WriteStats(bytes);
    const std::string fifo = Home() + "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    bool swapped = false;
    test::AfterStat() = [&](const char* path) {
        if (!swapped && path == StatsPath()) swapped = ::rename(fifo.c_str(), StatsPath().c_str()) == 0;
    };
    {
        test::TFifoGuard guard(StatsPath(), std::chrono::seconds(3), test::TFifoGuard::TGuarded::Reading);
        LoadHistoryFile();
        test::AfterStat() = nullptr;
        EXPECT_FALSE(guard.Fired()) << "the load waited on the fifo";
    }
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(Logged("# no stats file found"));
    EXPECT_EQ(GameHistory[1].day, 31);
    EXPECT_EQ(LevelGameCounts[2], 2u);
    EXPECT_TRUE(messages_.empty());
}

// The cut and the copy open the damaged file anew: another history put in its place just then
// was copied and cut in its stead, and a fifo put there held the window until something read it.
// Whatever stands there then is left as it is, and so is the damaged file moved aside.
TEST_F(HistoryFileTest, WhatIsPutInADamagedFilesPlaceAsItIsOpenedAgainIsLeftAlone) {
    std::vector<uint8_t> damaged;
    AppendTo(damaged, SampleRecord());
    damaged.push_back(0x42);
    std::vector<uint8_t> other;
    for (int i = 0; i < 3; ++i)
        AppendTo(other, SampleRecord());
    const std::string swapIn = Home() + "swap-in", aside = Home() + "aside";
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"another history",
         [&] {
             std::ofstream out(swapIn, std::ios::binary);
             out.write(reinterpret_cast<const char*>(other.data()),
                       static_cast<std::streamsize>(other.size()));
         }},
        {"a fifo", [&] { ::mkfifo(swapIn.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyHome();
        WriteStats(damaged);
        c.make();
        const test::TNodeId put = test::NodeId(swapIn);
        // The first open that could write "stats.dat" is the cut's, after every check by name.
        std::atomic<bool> swapped{false};
        test::BeforeOpen() = [&](const char* path, int flags) {
            if ((flags & O_ACCMODE) == O_RDONLY || path != StatsPath() || swapped.exchange(true)) return;
            ::rename(StatsPath().c_str(), aside.c_str());
            ::rename(swapIn.c_str(), StatsPath().c_str());
        };
        {
            test::TFifoGuard guard(StatsPath(), std::chrono::seconds(3));
            LoadHistoryFile();
            test::BeforeOpen() = nullptr;
            EXPECT_FALSE(guard.Fired()) << "the load waited on the fifo";
        }
        ASSERT_TRUE(swapped);
        EXPECT_EQ(test::NodeId(StatsPath()), put);
        if (put.type == S_IFREG) {
            EXPECT_EQ(ReadStats(), other);
        }
        EXPECT_EQ(ReadBytes(aside), damaged);
        EXPECT_TRUE(CorruptCopies().empty());
        EXPECT_EQ(HistoryRecordCount(), 1u);
    }
}

// The won game reaches the file from the end-of-game path, and only a ranked one outside a
// replay does.
TEST_F(HistoryFileTest, WonRankedGameIsAppendedToTheFile) {
    const struct {
        const char* name;
        uint8_t level;
        bool replay;
        bool historyLog;
        std::size_t bytes;
    } cases[] = {
        {"history logging off", glBeginner, false, false, 0},
        {"custom", glCustom, false, true, 0},
        {"during playback", glBeginner, true, true, 0},
        {"ranked beginner", glBeginner, false, true, 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(StatsPath());
        ClearGameHistory();
        test::StartLoadedGame(test::kBeginnerBoard, c.level);
        Options.doHistoryLog = c.historyLog;
        ReplayMode = c.replay ? 1 : 0;
        SetClock(7, 25);
        RecordLeftRelease(5, 5);
        for (int col = 0; col <= LastColumn; ++col)
            for (int row = 0; row <= LastRow; ++row)
                if (HiddenBoard[col][row] != csMine) VisibleBoard[col][row] = HiddenBoard[col][row];
        Solved3BV = Board3BV;
        LeftClicks = 3;
        GameWon();
        EXPECT_EQ(ReadStats().size(), c.bytes);
        ReplayMode = 0;
    }
    // The last case's file.
    LoadHistoryFile();
    EXPECT_EQ(HistoryRecordCount(), 1u);
    EXPECT_EQ(GameHistory[0].level, glBeginner);
    EXPECT_EQ(GameHistory[0].timeSec, 7);
    EXPECT_EQ(GameHistory[0].timeHund, 25);
    EXPECT_EQ(GameHistory[0].bbbv, 5);
    EXPECT_EQ(GameHistory[0].leftClicks, 3);
    EXPECT_EQ(GameHistory[0].day, 5);
    EXPECT_EQ(GameHistory[0].hour, 14);
}

// A power loss could drop the last games although the append had returned: nothing flushed them.
TEST_F(HistoryFileTest, EveryAppendIsFlushedToTheDiskBeforeItReturns) {
    for (int game = 1; game <= 3; ++game) {
        test::DataSyncedFiles().clear();
        PlayGame(SampleRecord());
        ASSERT_TRUE(AppendHistoryRecord());
        EXPECT_EQ(test::DataSyncedFiles(), std::vector<std::string>{StatsPath()});
        EXPECT_EQ(ReadStats().size(), 49u * game);
    }
}

// The first append makes "stats.dat": while its name was not on the disk, a power loss took the
// file and the game with it although the append had returned. Later appends make no new name.
TEST_F(HistoryFileTest, TheFirstAppendPutsTheNewFilesNameOnTheDisk) {
    fs::create_directories(Home() + "elsewhere");
    const struct {
        const char* what;
        const char* link;
        std::string folder;
    } cases[] = {
        {"a new file", nullptr, Home().substr(0, Home().size() - 1)},
        {"a link to nothing yet", "elsewhere/stats.dat", Home() + "elsewhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(StatsPath());
        if (c.link) fs::create_symlink(c.link, StatsPath());
        for (int game = 1; game <= 2; ++game) {
            test::SyncedPaths().clear();
            PlayGame(SampleRecord());
            ASSERT_TRUE(AppendHistoryRecord());
            EXPECT_EQ(test::SyncedPaths(),
                      game == 1 ? std::vector<std::string>{c.folder} : std::vector<std::string>{});
        }
    }
}

// A fifo named "stats.dat" stopped the game for good at the next won game: the append waited in
// its open for a reader that never came (a link to a fifo too). Whatever is no regular file fails
// the append at once, as a failed save does, and stays as it was.
TEST_F(HistoryFileTest, AnAppendNeitherWaitsOnNorWritesToWhatIsNoRegularFile) {
    fs::create_directories(Home() + "nodes");
    for (const test::TOddNode& node : test::OddNodes()) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(std::string(node.what) + (linked ? " behind a link" : ""));
            fs::remove_all(StatsPath());
            fs::remove_all(Home() + "nodes/node");
            const std::string at = linked ? Home() + "nodes/node" : StatsPath();
            if (!node.make(at)) continue; // a device needs root
            if (linked) fs::create_symlink("nodes/node", StatsPath());
            const test::TNodeId before = test::NodeId(at), link = test::NodeId(StatsPath());
            messages_.clear();
            DebugLogLines.clear();
            PlayGame(SampleRecord());
            bool appended = true;
            {
                test::TFifoGuard guard(at);
                appended = AppendHistoryRecord();
                EXPECT_FALSE(guard.Fired()) << "the append waited for a reader";
            }
            EXPECT_FALSE(appended);
            EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
            EXPECT_TRUE(Logged("#Cannot save file " + StatsPath()));
            EXPECT_EQ(test::NodeId(at), before);
            EXPECT_EQ(test::NodeId(StatsPath()), link);
        }
    }
    // A fifo that has a reader opens at once: it is refused all the same and gets no byte.
    fs::remove_all(StatsPath());
    ASSERT_EQ(::mkfifo(StatsPath().c_str(), 0600), 0);
    const int reader = ::open(StatsPath().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(AppendHistoryRecord());
    char bytes[64];
    EXPECT_LE(::read(reader, bytes, sizeof bytes), 0);
    ::close(reader);
}

// With 262,144 records the next won game went into the file, where no start reads it, and the
// player was never told. The file takes no more records; the player hears it once per run.
TEST_F(HistoryFileTest, AFullHistoryFileTakesNoMoreGamesAndThePlayerIsToldOnce) {
    const uintmax_t full = uintmax_t{kHistoryCapacity} * 49;
    WriteStats({});
    fs::resize_file(StatsPath(), full - 49); // sparse: the size is all the append looks at
    PlayGame(SampleRecord());
    ASSERT_TRUE(AppendHistoryRecord()) << "the last record a start reads";
    EXPECT_EQ(fs::file_size(StatsPath()), full);
    EXPECT_TRUE(messages_.empty());
    for (int game = 1; game <= 2; ++game) {
        EXPECT_FALSE(AppendHistoryRecord());
        EXPECT_EQ(fs::file_size(StatsPath()), full);
    }
    EXPECT_EQ(messages_, std::vector<std::string>{UIText(kHistoryFullTextKey)});
    const std::string line = "# history file full: game not stored";
    EXPECT_EQ(std::count_if(DebugLogLines.begin(), DebugLogLines.end(),
                            [&](const std::string& logged) { return logged.ends_with(line); }),
              2);
}

// A history the player made read-only was appended to all the same when the program ran as root.
TEST_F(HistoryFileTest, AReadOnlyHistoryIsNeitherAppendedToNorCut) {
    std::vector<uint8_t> bytes;
    AppendTo(bytes, SampleRecord());
    WriteStats(bytes);
    ::chmod(StatsPath().c_str(), 0444);
    PlayGame(SampleRecord());
    EXPECT_FALSE(AppendHistoryRecord());
    EXPECT_EQ(ReadStats(), bytes);
    EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
    EXPECT_TRUE(Logged("#Cannot save file " + StatsPath()));
}

// A damaged history that cannot be cut back (read-only, immutable, append-only) was copied
// again at every start: three starts, three full copies. It is kept as it is, without a copy;
// the player is told once per run, although every opening and closing of the statistics window
// loads it again. A game won then went behind the damage (append-only), where no start reads it,
// and the append said it was kept: it fails as a failed save does.
TEST_F(HistoryFileTest, ADamagedHistoryThatCannotBeCutIsNeitherCopiedNorAppendedTo) {
    std::vector<uint8_t> partialLast, badLast;
    AppendTo(partialLast, SampleRecord());
    partialLast.push_back(0x42);
    AppendTo(badLast, SampleRecord());
    AppendTo(badLast, SampleRecord());
    badLast[49 + 7] ^= 0x01;
    // The file's attribute flags, which only a privileged process may set.
    const auto setFlags = [this](int flags) {
        const int fd = ::open(StatsPath().c_str(), O_RDONLY | O_CLOEXEC);
        const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) ::close(fd);
        return set;
    };
    const struct {
        const char* what;
        std::function<bool()> protect;
        std::function<void()> release;
    } cases[] = {
        {"read-only", [this] { return ::chmod(StatsPath().c_str(), 0444) == 0; },
         [this] { ::chmod(StatsPath().c_str(), 0644); }},
        {"immutable", [&] { return setFlags(FS_IMMUTABLE_FL); }, [&] { setFlags(0); }},
        {"append-only", [&] { return setFlags(FS_APPEND_FL); }, [&] { setFlags(0); }},
    };
    for (const auto& c : cases) {
        for (const std::vector<uint8_t>* bytes : {&partialLast, &badLast}) {
            SCOPED_TRACE(std::string(c.what) + (bytes == &badLast ? ", a bad record" : ", a partial record"));
            WriteStats(*bytes);
            if (!c.protect()) {
                std::printf("%s: not settable here (no privilege or no support), not tried\n", c.what);
                break;
            }
            messages_.clear();
            DebugLogLines.clear();
            HistoryDamageReported = 0; // a new run
            for (int load = 0; load < 3; ++load)
                LoadHistoryFile();
            EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
            EXPECT_TRUE(Logged("#Cannot save file " + StatsPath()));
            EXPECT_EQ(HistoryRecordCount(), 1u);

            messages_.clear();
            DebugLogLines.clear();
            PlayGame(SampleRecord());
            EXPECT_FALSE(AppendHistoryRecord());
            EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
            EXPECT_TRUE(Logged("#Cannot save file " + StatsPath()));
            c.release();
            EXPECT_TRUE(CorruptCopies().empty());
            EXPECT_EQ(ReadStats(), *bytes);
        }
    }
}

// A damaged "stats.dat" of a gigabyte was read whole into memory, copied and flushed before the
// window showed. The load reads no more than the table can hold and one record; the copy is
// streamed, once the window shows, and only of the file as it was found.
TEST_F(HistoryFileTest, AHugeDamagedFileIsReadToTheTablesSizeAndCopiedAfterTheWindowShows) {
    std::vector<std::function<void()>> deferred;
    UiHooks.RunAfterWindowShown = [&deferred](std::function<void()> work) {
        deferred.push_back(std::move(work));
    };
    const uintmax_t size = 20'000'003; // past the read limit, and no whole number of records
    ASSERT_GT(size, kHistoryReadLimit);
    ASSERT_NE(size % 49, 0u);
    std::vector<uint8_t> full;
    full.reserve((kHistoryCapacity + 5) * 49);
    for (uint32_t i = 0; i < kHistoryCapacity + 5; ++i)
        AppendTo(full, SampleRecord());
    std::vector<uint8_t> badFirst;
    AppendTo(badFirst, SampleRecord());
    badFirst[46] ^= 0x01;
    const struct {
        const char* what;
        const std::vector<uint8_t>* head;
        uint32_t records;
        uintmax_t kept;
    } cases[] = {
        {"a bad first record", &badFirst, 0, 0},
        {"a full table and a torn tail", &full, kHistoryCapacity, size - size % 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(Home()))
            fs::remove_all(entry.path());
        messages_.clear();
        deferred.clear();
        WriteStats(*c.head);
        fs::resize_file(StatsPath(), size);
        const uint64_t before = BytesReadSoFar();
        LoadHistoryFile();
        EXPECT_LE(BytesReadSoFar() - before, kHistoryReadLimit + 4096);
        EXPECT_EQ(HistoryRecordCount(), c.records);
        EXPECT_TRUE(CorruptCopies().empty());
        EXPECT_EQ(fs::file_size(StatsPath()), size);
        EXPECT_TRUE(messages_.empty());
        ASSERT_EQ(deferred.size(), 1u);
        deferred[0]();
        const auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(fs::file_size(Home() + copies[0]), size);
        EXPECT_EQ(fs::file_size(StatsPath()), c.kept);
        EXPECT_EQ(messages_, std::vector<std::string>{"History file manual corruption detected"});
    }

    // Changed before the window showed (a game won meanwhile): nothing is copied or cut.
    for (const auto& entry : fs::directory_iterator(Home()))
        fs::remove_all(entry.path());
    messages_.clear();
    deferred.clear();
    WriteStats(badFirst);
    fs::resize_file(StatsPath(), size);
    LoadHistoryFile();
    ASSERT_EQ(deferred.size(), 1u);
    fs::resize_file(StatsPath(), size + 49);
    deferred[0]();
    EXPECT_TRUE(CorruptCopies().empty());
    EXPECT_EQ(fs::file_size(StatsPath()), size + 49);
    EXPECT_TRUE(messages_.empty());
}

// A sparse damaged file of a gigabyte (a few kilobytes on the disk) became a dense gigabyte copy.
// The copy keeps its holes, and its data where it stood.
TEST_F(HistoryFileTest, ASparseDamagedFileIsCopiedWithItsHoles) {
    constexpr off_t kSize = off_t{1} << 30;
    constexpr off_t kMiddle = kSize / 2 + 4096;
    std::vector<uint8_t> bytes;
    AppendTo(bytes, SampleRecord());
    bytes[46] ^= 0x01;
    WriteStats(bytes);
    fs::resize_file(StatsPath(), static_cast<uintmax_t>(kSize));
    {
        std::fstream out(StatsPath(), std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(kMiddle);
        out.write("in the middle", 13);
    }
    LoadHistoryFile();
    const auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = Home() + copies[0];
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, kSize);
    EXPECT_LT(st.st_blocks * 512, off_t{1} << 20) << "the holes were filled";
    std::ifstream in(copy, std::ios::binary);
    std::vector<uint8_t> head(bytes.size());
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, bytes);
    std::string middle(13, '\0');
    in.seekg(kMiddle);
    in.read(middle.data(), 13);
    EXPECT_EQ(middle, "in the middle");
    EXPECT_EQ(fs::file_size(StatsPath()), 0u);
}

// Stands in for the window's background thread: the work and what follows it run when the
// test says so.
struct TBackgroundWork {
    TBackgroundWork() {
        UiHooks.RunInBackground = [this](std::function<void(const std::atomic<bool>&)> w,
                                         std::function<void()> d) {
            ++started;
            work = std::move(w);
            done = std::move(d);
        };
    }
    void Work() { work(stop); }
    void Done() {
        done();
        // What the work held (the copy's writer) goes, as with the window's thread.
        work = nullptr;
        done = nullptr;
    }
    std::function<void(const std::atomic<bool>&)> work;
    std::function<void()> done;
    std::atomic<bool> stop{false};
    int started = 0;
};

// The copy of a damaged file held the window while it was made (about 3 s for a gigabyte). It is
// made by a worker, and the cut and the message follow on the window's thread; a load meanwhile
// (the history window's) starts no second copy. A game won meanwhile went behind the damage, so
// the file was not cut and the game was never read again: it waits, in the table, for the cut
// and then follows the whole records; a history cleared meanwhile takes the games won before.
TEST_F(HistoryFileTest, ADamagedFileIsCopiedInTheBackgroundAndAGameWonMeanwhileFollowsTheCut) {
    TBackgroundWork background;
    int& started = background.started;
    std::vector<uint8_t> bytes;
    AppendTo(bytes, SampleRecord());
    AppendTo(bytes, SampleRecord());
    const std::vector<uint8_t> whole = bytes;
    AppendTo(bytes, SampleRecord());
    bytes[2 * 49 + 3] ^= 0x01;
    TGameRecord won = SampleRecord();
    won.level = glBeginner;
    won.timeSec = 7;
    // What the file holds while the box that tells of the damage waits: a kill then must not
    // take the games won during the copy.
    std::vector<uint8_t> atTheBox;
    UiHooks.ShowMessageBox = [&](const std::string& text) {
        messages_.push_back(text);
        if (text == "History file manual corruption detected") atTheBox = ReadStats();
    };
    enum class TMeanwhile { Nothing, GameWon, Cleared };
    const std::pair<TMeanwhile, const char*> cases[] = {
        {TMeanwhile::Nothing, "nothing else"},
        {TMeanwhile::GameWon, "a game won during the copy"},
        {TMeanwhile::Cleared, "a game won, the history cleared and a game won during the copy"},
    };
    for (const auto& [meanwhile, what] : cases) {
        SCOPED_TRACE(what);
        for (const auto& entry : fs::directory_iterator(Home()))
            fs::remove_all(entry.path());
        messages_.clear();
        started = 0;
        WriteStats(bytes);
        LoadHistoryFile();
        EXPECT_EQ(HistoryRecordCount(), 2u);
        ASSERT_EQ(started, 1);
        EXPECT_TRUE(CorruptCopies().empty());
        if (meanwhile != TMeanwhile::Nothing) {
            PlayGame(won);
            EXPECT_FALSE(AppendHistoryRecord()) << "held, not yet on the disk";
            GameHistory[2] = CurrentGameRecord(); // as the end of the game stores it
            EXPECT_EQ(ReadStats(), bytes);
        }
        // The history window loads again: no second copy, and the held game stays in the table.
        LoadHistoryFile();
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(Logged("#damaged stats file: its copy is being made already"));
        EXPECT_EQ(HistoryRecordCount(), meanwhile == TMeanwhile::Nothing ? 2u : 3u);
        EXPECT_EQ(LevelGameCounts,
                  (std::array<uint32_t, 3>{meanwhile == TMeanwhile::Nothing ? 0u : 1u, 0, 2}));
        if (meanwhile == TMeanwhile::Cleared) {
            ASSERT_TRUE(ClearHistoryKeepingACopy());
            PlayGame(won);
            EXPECT_FALSE(AppendHistoryRecord());
        }
        background.Work();
        ASSERT_EQ(CorruptCopies().size(), 1u);
        EXPECT_EQ(ReadBytes(Home() + CorruptCopies()[0]), bytes);
        if (meanwhile != TMeanwhile::Cleared) {
            EXPECT_EQ(ReadStats(), bytes) << "cut before its copy was safe";
        }
        EXPECT_TRUE(messages_.empty());
        atTheBox.clear();
        background.Done();
        std::vector<uint8_t> expected = whole;
        if (meanwhile == TMeanwhile::Cleared) expected.clear();
        if (meanwhile != TMeanwhile::Nothing) AppendTo(expected, CurrentGameRecord());
        EXPECT_EQ(ReadStats(), expected);
        if (meanwhile == TMeanwhile::Cleared) {
            EXPECT_TRUE(messages_.empty());
        } else {
            EXPECT_EQ(messages_, std::vector<std::string>{"History file manual corruption detected"});
            EXPECT_EQ(atTheBox, expected);
        }
        // The damage is gone with the cut: every game won from now on follows.
        for (int game = 1; game <= 2; ++game) {
            PlayGame(won);
            EXPECT_TRUE(AppendHistoryRecord()) << "game " << game << " after the cut";
            AppendTo(expected, CurrentGameRecord());
        }
        EXPECT_EQ(ReadStats(), expected);
        // Done: the won games read back, and the next damage may be copied again.
        LoadHistoryFile();
        EXPECT_EQ(HistoryRecordCount(), expected.size() / 49);
        ASSERT_GT(HistoryRecordCount(), 0u);
        EXPECT_EQ(GameHistory[HistoryRecordCount() - 1].timeSec, 7);
        WriteStats(bytes);
        LoadHistoryFile();
        EXPECT_EQ(started, 2);
        background.Work();
        background.Done();
    }
}

// The program ended while a damaged history was copied: the copy ran on beside the end, its
// temporary and a cut could come after the lock was let go. Asked to stop, it leaves no trace,
// the file stays as it was found, and a game won meanwhile (which cannot follow damage still in
// the file) is reported as not kept.
TEST_F(HistoryFileTest, ACopyStoppedAsTheProgramEndsLeavesTheHistoryAsItWasFound) {
    TBackgroundWork background;
    std::vector<uint8_t> bytes;
    AppendTo(bytes, SampleRecord());
    bytes.push_back(0x42);
    WriteStats(bytes);
    LoadHistoryFile();
    ASSERT_EQ(background.started, 1);
    PlayGame(SampleRecord());
    EXPECT_FALSE(AppendHistoryRecord());
    background.stop = true;
    background.Work();
    background.Done();
    EXPECT_EQ(ReadStats(), bytes);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Home()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"stats.dat"});
    EXPECT_TRUE(Logged("#damaged stats file: its copy was stopped as the program ends, not cut back: " +
                       StatsPath()));
    EXPECT_EQ(messages_, std::vector<std::string>{"Cannot save file"});
    EXPECT_TRUE(Logged("#Cannot save file " + StatsPath()));
}

} // namespace
} // namespace quorlet
