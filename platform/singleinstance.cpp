#include "platform/singleinstance.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace quorlet {

namespace {

// Open-file-description locks on two bytes of the file: one that an instance prohibiting
// company holds alone, and one every instance holds shared while it runs.
constexpr off_t kFolderByte = 0;
constexpr off_t kRunningByte = 1;

// The lock files' descriptors of this process, each plus one (0: a free place). A child forked
// without running a new program closes its copies: a lock on an open file description ends only
// with its last descriptor, and a child that lives on (a plug-in's helper) would otherwise keep
// the folder locked after the game ended.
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

struct flock Range(short type, off_t byte) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    return range;
}

// Made by root in a player's folder, the file stays the player's, or their own starts could not
// open it. Only root may give a file away; anyone else made it as its own.
void GiveToFolderOwner(int fd, const struct stat& file, const std::string& folder) {
    struct stat owner {};
    if (::stat(folder.c_str(), &owner) != 0 || (owner.st_uid == file.st_uid && owner.st_gid == file.st_gid))
        return;
    [[maybe_unused]] const int given = ::fchown(fd, owner.st_uid, owner.st_gid);
}

} // namespace

TSingleInstance::~TSingleInstance() {
    Release();
}

bool TSingleInstance::Open(const std::string& folder, std::string* problem) {
    Release();
    const std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + kLockFileName;
    const auto fail = [&](int fd, const std::string& why) {
        if (fd >= 0) ::close(fd);
        if (problem) *problem = path + ": " + why;
        return false;
    };
    // No link is followed and no fifo is waited on; only a regular file is used.
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    const bool made = fd >= 0;
    struct stat st {};
    if (fd < 0 && errno == EEXIST) {
        // Told apart before it is opened: opening a device may act on it.
        if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return fail(fd, "it is not a regular file");
        fd = ::open(path.c_str(), kFlags);
    }
    if (fd < 0) return fail(fd, std::strerror(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(fd, "it is not a regular file");
    if (made) GiveToFolderOwner(fd, st, folder);
    struct flock running = Range(F_RDLCK, kRunningByte);
    if (::fcntl(fd, F_OFD_SETLK, &running) != 0) return fail(fd, std::strerror(errno));
    fd_ = fd;
    Remember(fd_);
    if (!TakeFolder() && errno != EAGAIN && errno != EACCES) {
        const std::string why = std::strerror(errno);
        Release();
        if (problem) *problem = path + ": " + why;
        return false;
    }
    return true;
}

bool TSingleInstance::TakeFolder() {
    if (fd_ < 0 || holds_) return holds_;
    struct flock alone = Range(F_WRLCK, kFolderByte);
    holds_ = ::fcntl(fd_, F_OFD_SETLK, &alone) == 0;
    return holds_;
}

void TSingleInstance::LetFolderGo() {
    if (fd_ < 0 || !holds_) return;
    struct flock alone = Range(F_UNLCK, kFolderByte);
    ::fcntl(fd_, F_OFD_SETLK, &alone);
    holds_ = false;
}

bool TSingleInstance::OthersRunning() const {
    if (fd_ < 0) return false;
    struct flock probe = Range(F_WRLCK, kRunningByte);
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
