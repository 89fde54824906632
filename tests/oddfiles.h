// The things a player's folder can hold in a file's place after a mistake, for the tests of
// the readers that must refuse them at once.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quorlet::test {

struct TOddFile {
    const char* what;
    // Makes the thing at `path`; `folder` (with a trailing "/") may hold what a link points to.
    std::function<void(const std::string& path, const std::string& folder)> make;
};

inline std::vector<TOddFile> OddFiles() {
    namespace fs = std::filesystem;
    auto sized = [](uintmax_t size) {
        return [size](const std::string& path, const std::string&) {
            std::ofstream(path) << "A|1\r\n";
            fs::resize_file(path, size); // sparse: the size costs no disk
        };
    };
    return {
        {"a folder",
         [](const std::string& path, const std::string&) { fs::create_directories(path + "/inside"); }},
        {"a link to a folder",
         [](const std::string& path, const std::string& folder) {
             fs::create_directories(folder + "dir");
             fs::create_symlink("dir", path);
         }},
        {"a fifo", [](const std::string& path, const std::string&) { ::mkfifo(path.c_str(), 0600); }},
        {"a link to /dev/zero",
         [](const std::string& path, const std::string&) { fs::create_symlink("/dev/zero", path); }},
        {"one byte over 1 MiB", sized((uintmax_t{1} << 20) + 1)},
        {"a file of 64 MiB", sized(uintmax_t{64} << 20)},
        {"a file of 1 GiB", sized(uintmax_t{1} << 30)},
    };
}

// The nodes that are no regular file, for the writers that must never replace one.
struct TOddNode {
    const char* what;
    // Makes the node at `path`; false when this process may not (a device needs root).
    std::function<bool(const std::string& path)> make;
};

inline std::vector<TOddNode> OddNodes() {
    return {
        {"a fifo", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
        // The null device's numbers, but a node of the test's own: a writer that replaced it
        // must not take the system's /dev/null with it.
        {"a character device",
         [](const std::string& path) { return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"a socket",
         [](const std::string& path) {
             // Bound under a short name (a socket's path has room for 107 bytes), then moved.
             char folder[] = "/tmp/quorlet-sock-XXXXXX";
             if (!::mkdtemp(folder)) return false;
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s/s", folder);
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound =
                 fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             if (fd >= 0) ::close(fd);
             const bool moved = bound && ::rename(address.sun_path, path.c_str()) == 0;
             if (bound && !moved) ::unlink(address.sun_path); // another file system: it stays here
             ::rmdir(folder);
             return moved;
         }},
        {"a folder", [](const std::string& path) { return std::filesystem::create_directory(path); }},
    };
}

// What a node is, to see afterwards that it is still the same one.
struct TNodeId {
    bool exists = false;
    mode_t type = 0;
    ino_t inode = 0;
    std::string link; // what a link names
    bool operator==(const TNodeId&) const = default;
};

inline void PrintTo(const TNodeId& id, std::ostream* out) {
    if (!id.exists) {
        *out << "nothing";
        return;
    }
    *out << "type " << std::oct << id.type << std::dec << ", inode " << id.inode;
    if (!id.link.empty()) *out << ", a link to " << id.link;
}

inline TNodeId NodeId(const std::string& path) {
    TNodeId id;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return id;
    id = {true, st.st_mode & S_IFMT, st.st_ino, {}};
    if (S_ISLNK(st.st_mode)) id.link = std::filesystem::read_symlink(path).string();
    return id;
}

// Opens the other end of the fifo at `path` when the guarded call has not ended within `limit`:
// a call stuck in opening the fifo then goes on (a reader finds the end at once), so that a call
// that must never wait fails its test (Fired) instead of hanging it.
class TFifoGuard {
  public:
    // What the guarded call opens the fifo for.
    enum class TGuarded { Writing, Reading };
    explicit TFifoGuard(std::string path, std::chrono::milliseconds limit = std::chrono::seconds(5),
                        TGuarded guarded = TGuarded::Writing)
        : path_(std::move(path)), thread_([this, limit, guarded] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (ended_.wait_for(lock, limit, [this] { return done_; })) return;
              fired_ = true;
              if (guarded == TGuarded::Writing) {
                  reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
                  return;
              }
              const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
              if (writer >= 0) ::close(writer);
          }) {}
    TFifoGuard(const TFifoGuard&) = delete;
    TFifoGuard& operator=(const TFifoGuard&) = delete;
    ~TFifoGuard() {
        Fired();
        if (reader_ >= 0) ::close(reader_);
    }
    // Ends the guard: true when the call had to be set free.
    bool Fired() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

  private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool fired_ = false;
    int reader_ = -1;
    std::thread thread_;
};

} // namespace quorlet::test
