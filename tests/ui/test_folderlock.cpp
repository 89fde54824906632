// The program folder's lock: what it holds after a fork, what it opens, and a start beside one
// that allows company.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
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

// A child that lives on after the game: killed with the test whatever happens to it.
struct TChildProcess {
    pid_t pid = -1;
    ~TChildProcess() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// Reads the one byte a child writes once it is ready; a signal does not cut the wait short.
bool ReadyByteRead(int fd) {
    char byte = 0;
    ssize_t got;
    do
        got = ::read(fd, &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1;
}

// The locks the kernel lists on the folder (FLOCK for the folder itself, OFDLCK for the running
// byte), with the processes that hold a descriptor of it: said when a check fails.
std::string WhoLocks(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return "the folder is gone";
    char inode[64];
    std::snprintf(inode, sizeof inode, ":%lu ", static_cast<unsigned long>(info.st_ino));
    std::string said = "locks:";
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if ((line + " ").find(inode) != std::string::npos) said += "\n  " + line;
    said += "\nholders:";
    namespace fs = std::filesystem;
    const fs::path target = fs::canonical(folder);
    // Processes come and go while they are listed: every step takes its error code.
    std::error_code ec;
    for (fs::directory_iterator process("/proc", ec), end; !ec && process != end; process.increment(ec)) {
        const std::string pid = process->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code fdEc;
        for (fs::directory_iterator fd(process->path() / "fd", fdEc); !fdEc && fd != end; fd.increment(fdEc)) {
            std::error_code linkEc;
            if (fs::read_symlink(fd->path(), linkEc) == target) said += "\n  " + fd->path().string();
        }
    }
    return said;
}

// True once the folder can be held again: the kernel lets a lock go as its last descriptor
// closes, so a lock still held a while later is held by somebody.
bool FolderFreeSoon(TSingleInstance& instance) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!(instance.TakeFolder() && !instance.OthersRunning()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return instance.HoldsFolder() && !instance.OthersRunning();
}

// A child forked without a new program (as a plug-in's helper may) kept the folder's open
// description, and with it the locks on it: after the game ended every later start on the
// folder was refused while the child lived. A program the game starts (a desktop tool, a
// browser) keeps no copy past its exec, and a forked child closes its own.
TEST_F(FolderLockTest, NoChildKeepsTheFolderLockedAfterTheGameEnds) {
    const struct {
        const char* what;
        bool newProgram;
    } cases[] = {{"a child forked without a new program", false}, {"a program the game starts", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int ready[2];
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        TChildProcess child;
        {
            TSingleInstance game;
            ASSERT_TRUE(game.Open(Home()));
            ASSERT_TRUE(game.HoldsFolder());
            if (c.newProgram) {
                // posix_spawn runs no fork handler: only the descriptor's own flag keeps it out.
                // The new program says it runs on descriptor 3: its exec is over, and with it
                // the closing of what was not to be kept.
                posix_spawn_file_actions_t actions;
                ASSERT_EQ(::posix_spawn_file_actions_init(&actions), 0);
                ASSERT_EQ(::posix_spawn_file_actions_adddup2(&actions, ready[1], 3), 0);
                const char* argv[] = {"sh", "-c", "printf r >&3 && exec 3>&- && exec sleep 1000", nullptr};
                const int spawned =
                    ::posix_spawnp(&child.pid, "sh", &actions, nullptr, const_cast<char**>(argv), environ);
                ::posix_spawn_file_actions_destroy(&actions);
                ASSERT_EQ(spawned, 0);
            } else {
                const pid_t parent = ::getpid();
                child.pid = ::fork();
                ASSERT_GE(child.pid, 0);
                if (child.pid == 0) {
                    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
                    if (::write(ready[1], "r", 1) != 1) ::_exit(1);
                    ::pause();
                    ::_exit(0);
                }
            }
            // The parent's end closes first, so a child that fails before it is ready ends the wait.
            ::close(ready[1]);
            ASSERT_TRUE(ReadyByteRead(ready[0])) << "the child ended before it was ready";
            // While the game runs, its lock holds.
            TSingleInstance refused;
            ASSERT_TRUE(refused.Open(Home()));
            EXPECT_FALSE(refused.HoldsFolder());
        }
        ::close(ready[0]);
        TSingleInstance later;
        ASSERT_TRUE(later.Open(Home()));
        EXPECT_TRUE(FolderFreeSoon(later)) << "the child kept the folder locked; " << WhoLocks(Home());
    }
}

// Changes made in a folder while it is watched: the names changed, in order, or opened.
class TFolderWatch {
  public:
    static constexpr uint32_t kChanges =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB;
    explicit TFolderWatch(const std::string& folder, uint32_t mask = kChanges | IN_OPEN)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), mask) >= 0;
    }
    ~TFolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;
    bool Watching() const { return watching_; }
    // The names changed until the folder itself was first opened (its lock), or all of them.
    std::vector<std::string> Changes(bool untilLocked, bool* locked = nullptr) {
        std::vector<std::string> names;
        bool opened = false;
        Read([&](const inotify_event& event) {
            if (event.len == 0 && (event.mask & IN_OPEN))
                opened = true;
            else if (event.mask & kChanges)
                names.push_back(event.len ? event.name : "");
            return !(untilLocked && opened);
        });
        if (locked) *locked = opened;
        return names;
    }
    // The names in the folder opened while a watch of IN_OPEN alone watched it.
    std::vector<std::string> NamesOpened() {
        std::vector<std::string> names;
        Read([&](const inotify_event& event) {
            if (event.len) names.push_back(event.name);
            return true;
        });
        return names;
    }

  private:
    // Hands each event read to `take` until it returns false or no more has come.
    void Read(const std::function<bool(const inotify_event&)>& take) {
        alignas(inotify_event) char buffer[64 * 1024];
        bool more = true;
        for (ssize_t n; more && (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n && more;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                more = take(*event);
                at += sizeof(inotify_event) + event->len;
            }
    }

    int fd_;
    bool watching_ = false;
};

// The lock was a file in the folder, opened for reading and writing: a device or a fifo of its
// name stopped the test (and opening a device may act on it). The lock is the folder's own: no
// name in the folder is opened for it, whatever stands there, and the lock holds.
TEST_F(FolderLockTest, NoNameInTheFolderIsOpenedForTheLock) {
    const std::string name = Home() + ".quorlet.lock"; // the lock file of earlier versions
    for (const test::TOddNode& node : test::OddNodes()) {
        SCOPED_TRACE(node.what);
        std::filesystem::remove_all(name);
        if (!node.make(name)) continue; // a device needs root
        const test::TNodeId before = test::NodeId(name);
        TFolderWatch watch(Home(), IN_OPEN);
        ASSERT_TRUE(watch.Watching());
        {
            TSingleInstance first, second;
            ASSERT_TRUE(first.Open(Home()));
            EXPECT_TRUE(first.HoldsFolder());
            ASSERT_TRUE(second.Open(Home()));
            EXPECT_FALSE(second.HoldsFolder());
        }
        for (const std::string& opened : watch.NamesOpened())
            ADD_FAILURE() << "opened: " << opened;
        EXPECT_EQ(test::NodeId(name), before);
    }
}

// A lock file deleted, or replaced by a new one, while a game ran (a sync tool, a clean-up of
// dot files) let a second game run as if alone, and its start deleted the first game's live
// temporaries. No name in the folder holds the running game's lock.
TEST_F(FolderLockTest, AFolderEmptiedUnderARunningGameStillRefusesASecondStart) {
    namespace fs = std::filesystem;
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "each file replaced by a new one" : "every file deleted");
        window.reset();
        messages.clear();
        for (const auto& entry : fs::directory_iterator(Home()))
            fs::remove_all(entry.path());
        TSingleInstance running;
        ASSERT_TRUE(running.Open(Home()));
        ASSERT_TRUE(running.HoldsFolder());
        // The running game's files, then what a clean-up leaves of them.
        std::ofstream(Home() + ".quorlet.lock").flush();
        std::ofstream(Home() + "quorlet.dat").flush();
        for (const auto& entry : fs::directory_iterator(Home())) {
            fs::remove(entry.path());
            if (replaced) std::ofstream(entry.path()).flush();
        }
        // Writes of the running game, still being made.
        const std::vector<std::string> live = {Home() + ".stats_csv.csv.Ab12Cd.quorlet-tmp",
                                               Home() + ".quorlet.dat.x9Y8z7.quorlet-tmp"};
        for (const std::string& path : live)
            std::ofstream(path) << "half";

        ResetGlobals();
        Options.LastPath.clear();
        EXPECT_FALSE(Open().StartedUp());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("Minesweeper Quorlet already running.", 0), 0u);
        for (const std::string& path : live)
            EXPECT_EQ(test::ReadFileText(path), "half") << path;
    }
}

// A temporary at `path` old enough to go even beside another game.
void PlantOldTemporary(const std::string& path) {
    std::ofstream(path) << "half";
    const timespec old[2] = {{std::time(nullptr) - kLiveTemporarySeconds - 60, 0},
                             {std::time(nullptr) - kLiveTemporarySeconds - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
}

// The first thing a start does in the folder is to take its lock, on the folder itself: before
// it writes there (the English language file, a rejected settings file kept aside) or cleans
// up. Written first, another game's live files could be changed by a start that is then refused.
TEST_F(FolderLockTest, TheLockIsTakenBeforeTheStartWritesOrCleansUpInTheFolder) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        const char* settings; // null: a first start
    } cases[] = {
        {"a first start", nullptr},
        {"a later start with a rejected settings file", "[ENCRYPT]\r\ncsO=12345\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        EmptyHome();
        if (c.settings) std::ofstream(Home() + "quorlet.dat", std::ios::binary) << c.settings;
        const std::string stale = Home() + ".stats_csv.csv.Ab12Cd.quorlet-tmp";
        PlantOldTemporary(stale);

        TFolderWatch watch(Home());
        ASSERT_TRUE(watch.Watching());
        ResetGlobals();
        Options.LastPath.clear();
        EXPECT_TRUE(Open().StartedUp());
        window.reset();
        bool locked = false;
        EXPECT_EQ(watch.Changes(true, &locked), std::vector<std::string>{}) << "changed before the lock";
        EXPECT_TRUE(locked);
        // The start did write and clean up.
        EXPECT_FALSE(fs::exists(stale));
        if (c.settings) {
            EXPECT_FALSE(fs::exists(Home() + "quorlet.dat")) << "the rejected file was not kept aside";
        } else {
            EXPECT_TRUE(fs::exists(Home() + "_english.lng"));
        }
    }
}

// A refused second start wrote into the running game's folder what its settings read makes
// there: the English language file of a first start, a rejected settings file moved aside and
// the dated debug log of one that cannot be read. A refused start changes nothing there.
TEST_F(FolderLockTest, ARefusedStartWritesNothingInTheRunningGamesFolder) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        const char* settings; // null: none yet, as before the running game's first close
    } cases[] = {
        {"no settings yet", nullptr},
        {"a rejected settings file", "[ENCRYPT]\r\ncsO=12345\r\n"},
        {"a settings file that cannot be read", "CounterRefresh=many\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        messages.clear();
        EmptyHome();
        if (c.settings) std::ofstream(Home() + "quorlet.dat", std::ios::binary) << c.settings;
        PlantOldTemporary(Home() + ".stats_csv.csv.Ab12Cd.quorlet-tmp");
        TSingleInstance running;
        ASSERT_TRUE(running.Open(Home()));
        ASSERT_TRUE(running.HoldsFolder());

        TFolderWatch watch(Home());
        ASSERT_TRUE(watch.Watching());
        ResetGlobals();
        Options.LastPath.clear();
        EXPECT_FALSE(Open().StartedUp());
        window.reset();
        EXPECT_EQ(watch.Changes(false), std::vector<std::string>{});
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("Minesweeper Quorlet already running.", 0), 0u);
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
