#include "platform/singleinstance.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace quorlet {

namespace {

// Every running instance holds a shared record lock on one byte of the folder, which another
// can probe; the one that holds the folder alone also holds the folder's exclusive flock (a
// folder cannot be opened for writing, which an exclusive record lock needs). The two kinds of
// lock never meet.
constexpr off_t kRunningByte = 0;

// The locked folders' descriptors of this process, each plus one (0: a free place). A child
// forked without running a new program closes its copies: a lock on an open file description
// ends only with its last descriptor, and a child that lives on (a plug-in's helper) would
// otherwise keep the folder locked after the game ended.
constexpr int kLockPlaces = 16;
std::atomic<int> gLockFds[kLockPlaces];
std::once_flag gForkHandler;

void CloseLocksInChild() {
    for (std::atomic<int>& place : gLockFds)
        if (const int held = place.exchange(0); held > 0) ::close(held - 1);
}

void Remember(int fd) {
    std::call_once(gForkHandler, [] { ::pthread_atfork(nullptr, nullptr, CloseLocksInChild); });
    for (std::atomic<int>& place : gLockFds) {
        int free = 0;
        if (place.compare_exchange_strong(free, fd + 1)) return;
    }
}

void Forget(int fd) {
    for (std::atomic<int>& place : gLockFds) {
        int held = fd + 1;
        if (place.compare_exchange_strong(held, 0)) return;
    }
}

struct flock RunningByte(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kRunningByte;
    range.l_len = 1;
    return range;
}

} // namespace

TSingleInstance::~TSingleInstance() {
    Release();
}

bool TSingleInstance::Open(const std::string& folder, std::string* problem) {
    Release();
    const auto fail = [&](int fd) {
        const std::string why = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        if (problem) *problem = folder + ": " + why;
        return false;
    };
    // The folder itself, not a file in it: a sync tool or a clean-up of dot files may delete or
    // replace a file under a running game, and a second game would then run as if alone.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(fd);
    struct flock running = RunningByte(F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &running) != 0) return fail(fd);
    fd_ = fd;
    Remember(fd_);
    if (!TakeFolder() && errno != EWOULDBLOCK) {
        const std::string why = std::strerror(errno);
        Release();
        if (problem) *problem = folder + ": " + why;
        return false;
    }
    return true;
}

bool TSingleInstance::TakeFolder() {
    if (fd_ < 0 || holds_) return holds_;
    holds_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    return holds_;
}

void TSingleInstance::LetFolderGo() {
    if (fd_ < 0 || !holds_) return;
    ::flock(fd_, LOCK_UN);
    holds_ = false;
}

bool TSingleInstance::OthersRunning() const {
    if (fd_ < 0) return false;
    struct flock probe = RunningByte(F_WRLCK);
    // When the kernel cannot say, another instance may be running.
    if (::fcntl(fd_, F_OFD_GETLK, &probe) != 0) return true;
    return probe.l_type != F_UNLCK;
}

void TSingleInstance::Release() {
    if (fd_ >= 0) {
        Forget(fd_);
        ::close(fd_);
    }
    fd_ = -1;
    holds_ = false;
}

} // namespace quorlet
