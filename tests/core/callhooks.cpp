/*
 * Stands in for stat, copy_file_range and open in this test program: each goes to the kernel
 * through syscall and runs, around the call, the hook a test set. Each hook is a function-local
 * static, so it exists on first use and stays set until a test empties it.
 */
#include "callhooks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace quorlet::test {

std::function<void(const char*, int)>& BeforeOpen() {
    static std::function<void(const char*, int)> hook;
    return hook;
}

std::function<void(const char*)>& AfterStat() {
    static std::function<void(const char*)> hook;
    return hook;
}

std::function<void(std::size_t)>& BeforeCopyRange() {
    static std::function<void(std::size_t)> hook;
    return hook;
}

int& CopyRangeError() {
    static int code = 0;
    return code;
}

} // namespace quorlet::test

// Stand in for the C library's calls in this test program.
extern "C" int stat(const char* path, struct stat* status) noexcept {
    // Going to the kernel directly keeps this from calling itself.
    const int result = static_cast<int>(::syscall(SYS_newfstatat, AT_FDCWD, path, status, 0));
    if (quorlet::test::AfterStat()) {
        // Saved so that the hook cannot change the errno a failed stat leaves behind.
        const int code = errno;
        quorlet::test::AfterStat()(path);
        errno = code;
    }
    return result;
}

extern "C" ssize_t copy_file_range(int in, off64_t* inAt, int out, off64_t* outAt, size_t length,
                                   unsigned int flags) {
    if (quorlet::test::BeforeCopyRange()) quorlet::test::BeforeCopyRange()(length);
    if (const int code = quorlet::test::CopyRangeError()) {
        errno = code;
        return -1;
    }
    return static_cast<ssize_t>(::syscall(SYS_copy_file_range, in, inAt, out, outAt, length, flags));
}

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared. The mode argument is
    // read only when one was passed.
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, mode_t);
        va_end(rest);
    }
    if (quorlet::test::BeforeOpen()) quorlet::test::BeforeOpen()(path, flags);
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}
