/*
 * Reads small files while refusing anything but a regular file. OpenRegularFile checks the path
 * with stat before opening, so a device is never opened, and checks the opened descriptor again
 * with fstat. The shared Read helper takes that descriptor and its status and reads in chunks of
 * at most 4096 bytes. Depending on the prefix flag, it either refuses a file over the limit or
 * keeps only the first limit bytes. Every failure goes through Fail, which empties the output and
 * fills the optional error text.
 */
#include "core/fileread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace quorlet {

namespace {

bool Fail(std::string& bytes, std::string* error, const std::string& why) {
    bytes.clear();
    if (error) *error = why;
    return false;
}

bool Read(const std::string& path, std::size_t limit, bool prefix, std::string& bytes, std::string* error) {
    std::string why;
    struct stat st {};
    const int fd = OpenRegularFile(path, &why, &st);
    if (fd < 0) return Fail(bytes, error, why);
    const auto size = static_cast<std::size_t>(st.st_size);
    if (!prefix && size > limit) {
        ::close(fd);
        return Fail(bytes, error, "larger than " + std::to_string(limit) + " bytes");
    }
    // One byte past the limit tells a file that grew since fstat.
    const std::size_t wanted = prefix ? limit : limit + 1;
    bytes.clear();
    // Starts at the smaller of the fstat size and the cap; a file that grew since fstat is
    // extended below in steps of 4096, never past wanted.
    bytes.resize(size < wanted ? size : wanted);
    std::size_t held = 0;
    for (;;) {
        if (held == bytes.size()) {
            if (held >= wanted) break;
            bytes.resize(held + 4096 < wanted ? held + 4096 : wanted);
        }
        const ssize_t n = ::read(fd, bytes.data() + held, bytes.size() - held);
        // A read interrupted by a signal is retried instead of being reported as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return Fail(bytes, error, std::string("cannot read: ") + std::strerror(code));
        }
        if (n == 0) break;
        held += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(held);
    // Example: limit 10 and a file that was 10 bytes at fstat but is 12 now: the loop stops at 11
    // bytes, and the file is refused here.
    if (!prefix && held > limit) return Fail(bytes, error, "larger than " + std::to_string(limit) + " bytes");
    return true;
}

} // namespace

int OpenRegularFile(const std::string& path, std::string* error, struct stat* opened) {
    const auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return -1;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fail(std::string("cannot open: ") + std::strerror(errno));
    // Opening a device may act on it.
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    // Non-blocking, so that a fifo put here since opens at once; a regular file ignores the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(std::string("cannot open: ") + std::strerror(errno));
    // Checked again on the descriptor, because the path may name another object since the stat
    // above.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (opened) *opened = st;
    return fd;
}

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes, std::string* error) {
    return Read(path, limit, false, bytes, error);
}

bool ReadRegularFilePrefix(const std::string& path, std::size_t limit, std::string& bytes,
                           std::string* error) {
    return Read(path, limit, true, bytes, error);
}

bool IsRegularFileUpTo(const std::string& path, std::size_t limit) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<uint64_t>(st.st_size) <= limit;
}

} // namespace quorlet
