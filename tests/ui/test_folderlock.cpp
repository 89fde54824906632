// The program folder's lock: what it holds after a fork, what it opens, and a start beside one
// that allows company.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/FData.h"
#include "core/programfolder.h"
#include "core/uihooks.h"
#include "oddfiles.h"
#include "platform/singleinstance.h"
#include "ui/test_fmain_fixture.h"

namespace quorlet {
namespace {

class FolderLockTest : public MainWindowTest {};

// A child that lives on after a fork without a new program (as a plug-in's helper may), killed
// with the test whatever happens to it.
struct TForkedChild {
    pid_t pid = -1;
    ~TForkedChild() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// The child of a fork without exec kept the lock file open, and with it the locks on its open
// file description: after the game ended every later start on the folder was refused while
// the child lived. The child closes its copy; the game's own lock ends with the game.
TEST_F(FolderLockTest, AChildForkedWithoutANewProgramKeepsNoLockAfterTheGameEnds) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    TForkedChild child;
    {
        TSingleInstance game;
        ASSERT_TRUE(game.Open(Home()));
        ASSERT_TRUE(game.HoldsFolder());
        const pid_t parent = ::getpid();
        child.pid = ::fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
            if (::write(ready[1], "r", 1) != 1) ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        // While the game runs, its lock holds.
        TSingleInstance refused;
        ASSERT_TRUE(refused.Open(Home()));
        EXPECT_FALSE(refused.HoldsFolder());
    }
    ::close(ready[0]);
    ::close(ready[1]);
    TSingleInstance later;
    ASSERT_TRUE(later.Open(Home()));
    EXPECT_TRUE(later.HoldsFolder()) << "the child kept the folder locked";
    EXPECT_FALSE(later.OthersRunning());
}

// A device or a fifo in the lock file's place was opened for reading and writing before it was
// told apart from a file (opening a device may act on it). It is left alone, not even opened.
TEST_F(FolderLockTest, ANodeInTheLockFilesPlaceIsNotEvenOpened) {
    const std::string lock = Home() + TSingleInstance::kLockFileName;
    for (const test::TOddNode& node : test::OddNodes()) {
        SCOPED_TRACE(node.what);
        std::filesystem::remove_all(lock);
        if (!node.make(lock)) continue; // a device needs root
        const test::TNodeId before = test::NodeId(lock);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, lock.c_str(), IN_OPEN), 0);
        TSingleInstance instance;
        std::string problem;
        EXPECT_FALSE(instance.Open(Home(), &problem));
        EXPECT_NE(problem.find(lock), std::string::npos) << problem;
        char events[4096];
        EXPECT_LT(::read(watch, events, sizeof events), 0) << "the node was opened";
        ::close(watch);
        EXPECT_EQ(test::NodeId(lock), before);
    }
}

// The first thing a start does in the folder is to take its lock: before it writes there (the
// English language file, a rejected settings file kept aside) or cleans up, whether the lock file
// is there already or not. Written first, another game's live files could be changed by a start
// that is then refused.
TEST_F(FolderLockTest, TheLockIsTakenBeforeTheStartWritesOrCleansUpInTheFolder) {
    namespace fs = std::filesystem;
    const std::string lockName = TSingleInstance::kLockFileName;
    const struct {
        const char* what;
        bool lockFileThere;
        const char* settings; // null: a first start
    } cases[] = {
        {"a first start", false, nullptr},
        {"a later start with a rejected settings file", true, "[ENCRYPT]\r\ncsO=12345\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        for (const auto& entry : fs::directory_iterator(Home()))
            fs::remove_all(entry.path());
        if (c.lockFileThere) std::ofstream(Home() + lockName).flush();
        if (c.settings) std::ofstream(Home() + "quorlet.dat", std::ios::binary) << c.settings;
        // A temporary old enough to go even beside another game.
        const std::string stale = Home() + ".stats_csv.csv.Ab12Cd.quorlet-tmp";
        std::ofstream(stale) << "half";
        const timespec old[2] = {{std::time(nullptr) - kLiveTemporarySeconds - 60, 0},
                                 {std::time(nullptr) - kLiveTemporarySeconds - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);

        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        constexpr uint32_t kChanges =
            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB;
        ASSERT_GE(::inotify_add_watch(watch, Home().c_str(), kChanges | IN_OPEN), 0);
        ResetGlobals();
        Options.LastPath.clear();
        EXPECT_TRUE(Open().StartedUp());
        window.reset();
        std::vector<std::string> before; // the changes made before the lock was taken
        bool locked = false, changed = false;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; !locked && (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n && !locked;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                const std::string name = event->len ? event->name : "";
                if (name == lockName && (event->mask & (IN_CREATE | IN_OPEN)))
                    locked = true;
                else if (event->mask & kChanges)
                    before.push_back(name);
                changed = changed || (event->mask & kChanges);
                at += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        EXPECT_TRUE(locked);
        EXPECT_EQ(before, std::vector<std::string>{});
        // The start did write and clean up.
        EXPECT_FALSE(fs::exists(stale));
        if (c.settings) {
            EXPECT_FALSE(fs::exists(Home() + "quorlet.dat")) << "the rejected file was not kept aside";
        } else {
            EXPECT_TRUE(fs::exists(Home() + "_english.lng"));
        }
    }
}

// An instance that allows company holds the folder from its start until it has read its
// settings. A start that prohibits company, made in that time, was refused although it would
// have run beside it: it asks again once it has read its own settings.
TEST_F(FolderLockTest, AStartBesideOneThatAllowsCompanyAsksAgainAfterReadingItsSettings) {
    TSingleInstance company;
    ASSERT_TRUE(company.Open(Home()));
    ASSERT_TRUE(company.HoldsFolder());
    // The other instance has read its settings while this start read its own.
    UiHooks.LoadOptionsWindow = [&company] { company.LetFolderGo(); };
    TMain& start = Open();
    EXPECT_TRUE(start.StartedUp());
    EXPECT_TRUE(Options.doProhibitMultInstances);
    EXPECT_TRUE(messages.empty());

    // One that prohibits company and has read its settings is still found.
    window.reset();
    TSingleInstance alone;
    ASSERT_TRUE(alone.Open(Home()));
    ASSERT_TRUE(alone.HoldsFolder());
    UiHooks.LoadOptionsWindow = nullptr;
    EXPECT_FALSE(Open().StartedUp());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Minesweeper Quorlet already running.", 0), 0u);
}

} // namespace
} // namespace quorlet
