// The plug-in marker: a library whose start ended the program is skipped until replaced.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/pluginguard.h"
#include "testutil.h"

namespace quorlet::test {
namespace {

namespace fs = std::filesystem;

// Fixture over EngineTest: each test gets a plugins folder under Home(), and message boxes are
// caught in shown instead of being displayed, so a test can count how often the crash notice
// comes.
class PluginGuardTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        DebugWindowOn = 1;
        UiHooks.ShowMessageBox = [this](const std::string& text) { shown.push_back(text); };
        fs::create_directories(Plugins());
    }
    std::string Plugins() const { return Home() + "plugins/"; }
    std::string Marker() const { return Home() + "_plugin_marker.txt"; }
    // Writes in binary mode, so the file's size is exactly the byte count given; the replacement
    // cases rely on that size.
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(Plugins() + name, std::ios::binary) << bytes;
    }
    std::vector<std::string> shown;
};

// Names with spaces, percent signs and a newline must survive the text form. Each appended line is
// malformed and must be dropped: no name, a size that is not a number, an unknown state word, a
// fifth field, an escaped name holding a slash, and an escape cut short. So exactly the three
// written marks come back.
TEST(PluginMarker, EveryFileNameReadsBackAndForeignLinesAreDropped) {
    const std::vector<TPluginMark> marks = {{"a.so", 10, -5, true},
                                            {"my plug 100%.so", 7, 1712345678901234567, false},
                                            {"two\nlines.so", 1, 2, true}};
    const std::string text = PluginMarkerText(marks);
    // Each line reads state, size, time, name: {"a.so", 10, -5, true} becomes "broken 10 -5 a.so".
    EXPECT_EQ(text.substr(0, text.find('\n')), "broken 10 -5 a.so");
    const std::vector<TPluginMark> back = ParsePluginMarker(
        text +
        "loading 1 2\nbroken x 2 b.so\nlost 1 2 c.so\nbroken 1 2 d.so extra\nbroken 1 2 %2Fetc%2Fx.so\n"
        "broken 1 2 bad%4\n");
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].name, marks[i].name);
        EXPECT_EQ(back[i].size, marks[i].size);
        EXPECT_EQ(back[i].modified, marks[i].modified);
        EXPECT_EQ(back[i].broken, marks[i].broken);
    }
}

// Each replacement runs the whole cycle from an empty marker: a start that dies while loading, two
// later starts that skip the library, then a changed file that gets a fresh chance.
TEST_F(PluginGuardTest, ALibraryWhoseStartNeverEndedIsSkippedUntilItIsReplaced) {
    // The file put in its place: another size, or the same size with a newer time.
    const struct {
        const char* name;
        const char* bytes;
        bool newerTime;
    } replacements[] = {
        {"another size", "the mended build", false},
        {"the same size, newer", "fixed build", true},
    };
    for (const auto& replacement : replacements) {
        SCOPED_TRACE(replacement.name);
        fs::remove(Marker());
        shown.clear();
        Put("crash.so", "first build");
        Put("good.so", "fine");
        {
            TPluginGuard start(Home(), Plugins());
            ASSERT_TRUE(start.MayStart("good.so"));
            // The name is noted before the load, so a process that dies during it leaves the note
            // behind.
            EXPECT_NE(ReadFileText(Marker()).find(" good.so\n"), std::string::npos);
            start.Started();
            EXPECT_FALSE(fs::exists(Marker())); // nothing noted once every start ended
            ASSERT_TRUE(start.MayStart("crash.so"));
            // The process dies here: Started() never comes.
        }
        // The guard ends without Started(), as a crashed process would, and the entry stays in its
        // loading state.
        EXPECT_EQ(ReadFileText(Marker()).rfind("loading ", 0), 0u);
        for (int later = 0; later < 2; ++later) {
            SCOPED_TRACE(later);
            DebugLogLines.clear();
            shown.clear();
            TPluginGuard start(Home(), Plugins());
            // Said once, at the first start after the crash; skipped and logged at each.
            EXPECT_EQ(shown.size(), later == 0 ? 1u : 0u);
            if (!shown.empty()) {
                EXPECT_EQ(shown[0].rfind("The plug-in \"crash.so\" ended the last start", 0), 0u);
            }
            EXPECT_FALSE(start.MayStart("crash.so"));
            EXPECT_EQ(LoggedCount("#plugin skipped: \"crash.so\" ended an earlier start"), 1);
            ASSERT_TRUE(start.MayStart("good.so"));
            start.Started();
            // The entry has become "broken" and stays so while the file is unchanged, even though
            // this start ended cleanly.
            EXPECT_EQ(ReadFileText(Marker()).rfind("broken ", 0), 0u);
        }
        // Another file under the same name gets its chance; loaded cleanly, it is used again.
        const fs::file_time_type noted = fs::last_write_time(Plugins() + "crash.so");
        Put("crash.so", replacement.bytes);
        fs::last_write_time(Plugins() + "crash.so",
                            replacement.newerTime ? noted + std::chrono::seconds(1) : noted);
        {
            TPluginGuard start(Home(), Plugins());
            ASSERT_TRUE(start.MayStart("crash.so"));
            start.Started();
            // Once the changed file loads cleanly, the broken entry goes and no marker is left.
            EXPECT_FALSE(fs::exists(Marker()));
        }
        TPluginGuard next(Home(), Plugins());
        EXPECT_TRUE(next.MayStart("crash.so"));
        // Neither start after the replacement shows the crash notice.
        EXPECT_TRUE(shown.empty());
    }
}

// A library left loading at exit but since deleted from the folder gives no notice, and its note
// is not kept.
TEST_F(PluginGuardTest, ANoteOfALibraryTheFolderNoLongerHoldsIsDropped) {
    Put("gone.so", "x");
    {
        TPluginGuard start(Home(), Plugins());
        ASSERT_TRUE(start.MayStart("gone.so"));
    }
    fs::remove(Plugins() + "gone.so");
    TPluginGuard next(Home(), Plugins());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(fs::exists(Marker()));
}

} // namespace
} // namespace quorlet::test
