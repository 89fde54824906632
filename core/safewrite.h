// The one way this program replaces a file: a power loss, a full disk or a kill mid-write
// leaves either the old file or the new one, never a torn or empty one.
//
// The same rules hold for every file it writes, its own files included:
// - a file the player made read-only is never replaced (IsWriteProtected);
// - a symbolic link in the file's place is followed, but only to a regular file or to nothing:
//   the file it names is replaced (or made), with the temporary file beside that file, and the
//   link stays a link;
// - anything else in the file's place, or at the end of its links (a device, a fifo, a socket,
//   a folder), is never replaced: the write fails and the node stays as it is;
// - a replaced file keeps its rights, and its owner and group where the process may set them;
//   a file or folder made new by root in a folder someone else owns gets that owner and group;
// - every temporary file is named ".<name>.XXXXXX.quorlet-tmp" (IsSafeWriteTempName), so that
//   one left by a kill can be told from every other file and removed at the next start.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorlet {

// What a node of file mode `mode` (st_mode) is when it is no regular file, for the player:
// "a folder", "a fifo", "a device", "a socket", "a link", else "no regular file".
const char* NodeKind(mode_t mode);

// Writes `bytes` to a unique hidden temporary file beside `path`, flushes it to disk, and
// renames it over `path`. Returns true on success. On failure the temporary file is removed,
// `path` is left as it was, and `error` (when given) says why.
bool SafeWriteFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The same safe replacement for a file written as a stream: the pieces pass through a small
// buffer into the temporary file, so a long export never lies whole in memory. Commit flushes
// it to disk and renames it over the target; a writer that ends without a successful Commit
// removes its temporary file and leaves the target as it was.
class TSafeFileWriter {
  public:
    explicit TSafeFileWriter(const std::string& path);
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;
    ~TSafeFileWriter();

    void Write(std::string_view bytes);
    // Appends the rest of the open file `source`, copied by the kernel in pieces. Once `stop`
    // (when given) is set, the copy ends before its next piece and the writer fails: nothing is
    // replaced, and the temporary file goes with the writer.
    void WriteFrom(int source, const std::atomic<bool>* stop = nullptr);
    // Room for `count` bytes at the end of the stream, to be filled in place before the next call.
    char* Extend(std::size_t count);
    // True when every step so far worked, the rename included. A folder that cannot be synced
    // after the rename is said in the debug log, or in `unsynced` when given (a caller off the
    // window's thread logs it itself); the commit still succeeds.
    bool Commit(std::string* error = nullptr, std::string* unsynced = nullptr);

  private:
    bool Fail(int code, const char* what);
    bool Flush();

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    std::string buffer_;
    std::string error_;
    bool committed_ = false;
};

// As SafeWriteFile with the bytes of the regular file `source`, copied by the kernel in pieces:
// a file of any size costs no memory.
bool SafeCopyFile(const std::string& source, const std::string& target, std::string* error = nullptr);

// True when `path` (a link followed) is an existing file that has no write permission at all,
// or none for this user: a rename would replace it, as a rename needs only the folder's right,
// so every writer refuses it instead. Decided by the permission bits too, as root may write all.
bool IsWriteProtected(const std::string& path);

// Opens the file a write to `path` reaches (links followed as by the safe writer) for writing,
// with `flags` added (O_APPEND; O_CREAT makes a missing file, with rights rw-r--r-- less the
// umask). Never waits, and never opens a device, fifo, socket or folder for writing: for those,
// and on any failure, it returns -1 and says why in `error`. `target` gets the path of the file
// itself, `created` whether this call made it.
int OpenRegularFileForWrite(const std::string& path, int flags, std::string& target, bool& created,
                            std::string& error);

// Writes the entry of `path` in its folder to the disk: without it a power loss can undo the
// creation, rename or removal of `path` that was just made. A folder that cannot be opened or
// synced is said in the debug log ("#folder not written to the disk: ..."), or put in
// `problem` when given; false then.
bool SyncFolderOf(const std::string& path, std::string* problem = nullptr);

// Creates `folder` and the folders missing above it, each new entry written to the disk (and,
// made by root, given to the owner of the folder above it). True when `folder` is a folder
// afterwards (a link to one counts); `error` says why not.
bool MakeFolders(const std::string& folder, std::string* error = nullptr);

// The prefix of the temporary files SafeWriteFile makes for `path` (the folder, ".", the
// file's name, "."); six random characters and kSafeWriteTempSuffix follow it.
std::string SafeWriteTempPrefix(const std::string& path);
inline constexpr std::string_view kSafeWriteTempSuffix = ".quorlet-tmp";

// True for a file name (no folder) that the safe writer gives its temporary files, and for the
// ".<name>.tmp.XXXXXX" names of earlier versions.
bool IsSafeWriteTempName(std::string_view name);

} // namespace quorlet
