#include "core/safewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "core/debuglog.h"
#include "core/fileread.h"

namespace quorlet {
namespace {

// Long names are cut in the temporary's name so that it stays within a file name's 255 bytes.
constexpr std::size_t kTempNameChars = 200;
// Beyond this many links in a chain the target is not followed (as the system's own limit).
constexpr int kMaxLinkHops = 40;

bool IsRandomChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool EndsWithRandomPart(std::string_view name, std::string_view before) {
    if (name.size() < 1 + 1 + before.size() + 6) return false;
    const std::string_view random = name.substr(name.size() - 6);
    for (const char c : random)
        if (!IsRandomChar(c)) return false;
    return name.substr(name.size() - 6 - before.size(), before.size()) == before;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The most one call of the kernel copies: a stop asked for is seen within one such piece.
constexpr off_t kCopyPiece = off_t{64} << 20;

bool Stopped(const std::atomic<bool>* stop) {
    return stop && stop->load();
}

// Copies `count` bytes of `in` from `inAt` to `out` at `outAt` (fewer when `in` ends sooner);
// 0, ECANCELED when `stop` was set, or the errno of the failure.
int CopyRange(int in, off_t inAt, int out, off_t outAt, off_t count, const std::atomic<bool>* stop) {
    while (count > 0) {
        if (Stopped(stop)) return ECANCELED;
        const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt,
                                            static_cast<std::size_t>(std::min(count, kCopyPiece)), 0);
        if (n > 0) {
            count -= n;
            continue;
        }
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        // Not offered between these two files: copied through a small buffer instead.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
        return errno;
    }
    char buffer[1 << 16];
    while (count > 0) {
        if (Stopped(stop)) return ECANCELED;
        const ssize_t n =
            ::pread(in, buffer, static_cast<std::size_t>(std::min<off_t>(count, sizeof buffer)), inAt);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (::lseek(out, outAt, SEEK_SET) < 0 || !WriteAll(out, buffer, static_cast<std::size_t>(n)))
            return errno;
        inAt += n;
        outAt += n;
        count -= n;
    }
    return 0;
}

// Copies the rest of `in` (to its size when the copy begins) to `out`; 0, ECANCELED when `stop`
// was set, or the errno of the failure. Only the data is copied: the holes of a sparse file stay
// holes in the copy.
int CopyAll(int in, int out, const std::atomic<bool>* stop) {
    const off_t inStart = ::lseek(in, 0, SEEK_CUR);
    const off_t outStart = ::lseek(out, 0, SEEK_CUR);
    struct stat st {};
    if (inStart < 0 || outStart < 0 || ::fstat(in, &st) != 0) return errno;
    for (off_t at = inStart; at < st.st_size;) {
        off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break; // a hole to the end
        // Where the system cannot tell, all is data.
        off_t hole = data < 0 ? st.st_size : ::lseek(in, data, SEEK_HOLE);
        if (data < 0) data = at;
        if (hole < 0 || hole > st.st_size) hole = st.st_size;
        if (const int code = CopyRange(in, data, out, outStart + (data - inStart), hole - data, stop);
            code != 0)
            return code;
        at = hole;
    }
    // A hole at the end has no data to copy: the length makes it.
    const off_t outEnd = outStart + std::max<off_t>(st.st_size - inStart, 0);
    if (::ftruncate(out, outEnd) != 0 || ::lseek(out, outEnd, SEEK_SET) < 0) return errno;
    return 0;
}

std::string Folder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// The file a write to `path` replaces: a symbolic link, or a chain of them, is followed to the
// file it names (which may not exist yet). False (errno set) when a link cannot be read.
bool WriteTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size() - 1);
        if (n < 0) return false;
        const std::string to(link.data(), static_cast<std::size_t>(n));
        target = !to.empty() && to[0] == '/' ? to : Folder(target) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

// Why the node at `target` (its links already followed) must not be written over; empty for a
// regular file or nothing at all. A rename would put a plain file in place of a device, a fifo
// or a socket, and of the system's own nodes too when the link leads there.
std::string RefusedNode(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return target + " is " + NodeKind(st.st_mode) + ", not a regular file";
}

// Made new by root in a folder someone else owns (a player's), a file or folder is given to the
// folder's owner and group, as a replaced file keeps its owner: else the player's own later saves
// could not replace it. Only root may give a node away; for anyone else nothing changes.
void GiveToFolderOwner(int fd, const std::string& folder) {
    struct stat node {};
    struct stat owner {};
    if (::fstat(fd, &node) != 0 || ::stat(folder.c_str(), &owner) != 0 || owner.st_uid == node.st_uid) return;
    [[maybe_unused]] const int given = ::fchown(fd, owner.st_uid, owner.st_gid);
}

// Pieces are gathered up to this size before they go to the file.
constexpr std::size_t kStreamBuffer = std::size_t{1} << 20;

} // namespace

const char* NodeKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a fifo";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "no regular file";
}

std::string SafeWriteTempPrefix(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name.substr(0, kTempNameChars) + ".";
}

bool IsSafeWriteTempName(std::string_view name) {
    if (name.empty() || name[0] != '.') return false;
    if (name.size() > kSafeWriteTempSuffix.size() &&
        name.substr(name.size() - kSafeWriteTempSuffix.size()) == kSafeWriteTempSuffix)
        return EndsWithRandomPart(name.substr(0, name.size() - kSafeWriteTempSuffix.size()), ".");
    return EndsWithRandomPart(name, ".tmp.");
}

bool SyncFolderOf(const std::string& path, std::string* problem) {
    const std::string folder = Folder(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int code = errno;
    if (fd >= 0) ::close(fd);
    if (synced) return true;
    const std::string why = "folder not written to the disk: " + folder + ": " + std::strerror(code);
    if (problem)
        *problem = why;
    else
        DebugLog("#" + why);
    return false;
}

bool MakeFolders(const std::string& folder, std::string* error) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // The levels that do not exist yet, the deepest first.
    std::vector<std::string> missing;
    for (std::string level = path; !level.empty();) {
        struct stat st {};
        if (::stat(level.c_str(), &st) == 0) break;
        missing.push_back(level);
        const auto slash = level.find_last_of('/');
        if (slash == std::string::npos) break; // below the working folder
        const auto end = level.find_last_not_of('/', slash);
        if (end == std::string::npos) break; // the root
        level.resize(end + 1);
    }
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        const bool made = ::mkdir(level->c_str(), 0777) == 0;
        if (!made && errno != EEXIST) {
            if (error) *error = *level + ": " + std::strerror(errno);
            return false;
        }
        // Opened without following a link, for one put in its place since.
        const int fd = made ? ::open(level->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
        if (fd >= 0) {
            GiveToFolderOwner(fd, Folder(*level));
            ::close(fd);
        }
        SyncFolderOf(*level);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    if (error) *error = path + ": not a folder";
    return false;
}

int OpenRegularFileForWrite(const std::string& path, int flags, std::string& target, bool& created,
                            std::string& error) {
    created = false;
    if (!WriteTarget(path, target)) {
        error = "cannot follow the link " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    // Told apart before any open: opening a device may act on it, and a fifo would wait.
    if (exists && !S_ISREG(st.st_mode)) {
        error = RefusedNode(target);
        return -1;
    }
    if (exists && IsWriteProtected(target)) {
        error = target + ": the file is read-only";
        return -1;
    }
    // Non-blocking and without following a link, for a node put there since the check.
    const int open = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC | (flags & ~O_CREAT);
    int fd = -1;
    if (!exists && (flags & O_CREAT)) {
        fd = ::open(target.c_str(), open | O_CREAT | O_EXCL, 0644);
        created = fd >= 0;
    }
    if (fd < 0 && (exists || errno == EEXIST)) fd = ::open(target.c_str(), open);
    if (fd < 0) {
        error = target + ": " + std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = target + ": not a regular file";
        return -1;
    }
    if (created) GiveToFolderOwner(fd, Folder(target));
    return fd;
}

bool IsWriteProtected(const std::string& path) {
    struct stat st {};
    // Nothing there to protect; a folder in the file's place is no regular file to the writers.
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if ((st.st_mode & 0222) == 0) return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM || errno == EROFS);
}

TSafeFileWriter::TSafeFileWriter(const std::string& path) {
    if (path.empty() || path.back() == '/') {
        Fail(EINVAL, "no file name");
        return;
    }
    if (!WriteTarget(path, path_)) {
        Fail(errno, ("cannot follow the link " + path).c_str());
        return;
    }
    if (const std::string why = RefusedNode(path_); !why.empty()) {
        Fail(0, why.c_str());
        return;
    }
    if (IsWriteProtected(path_)) {
        Fail(0, "the file is read-only");
        return;
    }
    const std::string pattern = SafeWriteTempPrefix(path_) + "XXXXXX" + std::string(kSafeWriteTempSuffix);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemps(name.data(), static_cast<int>(kSafeWriteTempSuffix.size()), O_CLOEXEC);
    if (fd_ < 0) {
        Fail(errno, "cannot create a temporary file");
        return;
    }
    temp_ = name.data();

    // mkostemps makes the file private; a saved file gets the usual rights (or the old file's).
    mode_t mode = 0666;
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0) {
        // Root rewriting a player's file must leave it the player's; where the owner cannot be
        // given (not root), the group may still be.
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
            [[maybe_unused]] const int grouped = ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
        }
        mode = old.st_mode & 07777;
    } else {
        GiveToFolderOwner(fd_, Folder(path_));
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd_, mode);
}

TSafeFileWriter::~TSafeFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool TSafeFileWriter::Fail(int code, const char* what) {
    if (error_.empty()) error_ = code ? std::string(what) + ": " + std::strerror(code) : std::string(what);
    return false;
}

bool TSafeFileWriter::Flush() {
    if (!error_.empty()) {
        buffer_.clear();
        return false;
    }
    const bool written = WriteAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    return written || Fail(errno, "cannot write");
}

void TSafeFileWriter::Write(std::string_view bytes) {
    if (!error_.empty()) return;
    if (buffer_.size() + bytes.size() > kStreamBuffer) {
        Flush();
        if (bytes.size() > kStreamBuffer) { // a big piece goes straight through
            if (error_.empty() && !WriteAll(fd_, bytes.data(), bytes.size())) Fail(errno, "cannot write");
            return;
        }
    }
    buffer_.append(bytes);
}

void TSafeFileWriter::WriteFrom(int source, const std::atomic<bool>* stop) {
    if (!error_.empty() || !Flush()) return;
    const int code = CopyAll(source, fd_, stop);
    // Also when the last piece was copied: a copy asked to stop is not committed.
    if (Stopped(stop))
        Fail(0, "the copy was stopped");
    else if (code != 0)
        Fail(code, "cannot write");
}

char* TSafeFileWriter::Extend(std::size_t count) {
    if (buffer_.size() + count > kStreamBuffer && !buffer_.empty()) Flush();
    const std::size_t at = buffer_.size();
    buffer_.resize(at + count);
    // A piece larger than the buffer goes out at the next call.
    return buffer_.data() + at;
}

bool TSafeFileWriter::Commit(std::string* error, std::string* unsynced) {
    const auto result = [&](bool ok) {
        if (!ok && error) *error = error_;
        return ok;
    };
    if (committed_) return result(true);
    if (!error_.empty() || !Flush()) return result(false);
    if (::fsync(fd_) != 0) return result(Fail(errno, "cannot flush"));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return result(Fail(errno, "cannot close"));
    // A long stream gives time for something else to take the file's place.
    if (const std::string why = RefusedNode(path_); !why.empty()) return result(Fail(0, why.c_str()));
    if (::rename(temp_.c_str(), path_.c_str()) != 0) return result(Fail(errno, "cannot replace the file"));
    committed_ = true;
    // The file is whole either way; a folder not synced is said, not counted as a failure.
    SyncFolderOf(path_, unsynced);
    return result(true);
}

bool SafeWriteFile(const std::string& path, std::string_view bytes, std::string* error) {
    TSafeFileWriter writer(path);
    writer.Write(bytes);
    return writer.Commit(error);
}

bool SafeCopyFile(const std::string& source, const std::string& target, std::string* error) {
    std::string why;
    const int in = OpenRegularFile(source, &why);
    if (in < 0) {
        if (error) *error = "cannot read " + source + ": " + why;
        return false;
    }
    TSafeFileWriter writer(target);
    writer.WriteFrom(in);
    ::close(in);
    return writer.Commit(error);
}

} // namespace quorlet
