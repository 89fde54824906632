/*
 * Records the files the program syncs: fdatasync and fsync look up the descriptor's path through
 * /proc/self/fd, note it, then call the kernel. fsync can also run a test's hook just before it
 * notes the path, or fail with EIO for one chosen path.
 */
#include "syncrecorder.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace quorlet::test {

std::vector<std::string>& DataSyncedFiles() {
    static std::vector<std::string> paths;
    return paths;
}

std::vector<std::string>& SyncedPaths() {
    static std::vector<std::string> paths;
    return paths;
}

std::function<void(const std::string&)>& BeforeFsync() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::string& FailingFsyncPath() {
    static std::string path;
    return path;
}

namespace {

// The path of an open file; empty when it cannot be told.
std::string PathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    // readlink does not end the text with a NUL, so its count gives the length; a failed read
    // returns an empty string.
    const ssize_t n = ::readlink(link, target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

} // namespace
} // namespace quorlet::test

// Stand in for the C library's calls in this test program.
extern "C" int fdatasync(int fd) {
    if (std::string path = quorlet::test::PathOf(fd); !path.empty())
        quorlet::test::DataSyncedFiles().push_back(std::move(path));
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd) {
    if (std::string path = quorlet::test::PathOf(fd); !path.empty()) {
        // A failing path returns before the hook, the record and the real fsync, so the file is
        // not synced.
        if (path == quorlet::test::FailingFsyncPath()) {
            errno = EIO;
            return -1;
        }
        if (quorlet::test::BeforeFsync()) quorlet::test::BeforeFsync()(path);
        quorlet::test::SyncedPaths().push_back(std::move(path));
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
