#include "syncrecorder.h"

#include <sys/syscall.h>
#include <unistd.h>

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

namespace {

void Note(std::vector<std::string>& paths, int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    if (n > 0) paths.emplace_back(target, static_cast<std::size_t>(n));
}

} // namespace
} // namespace quorlet::test

// Stand in for the C library's calls in this test program.
extern "C" int fdatasync(int fd) {
    quorlet::test::Note(quorlet::test::DataSyncedFiles(), fd);
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd) {
    quorlet::test::Note(quorlet::test::SyncedPaths(), fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
