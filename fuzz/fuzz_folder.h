// The program folder of a fuzz target: a fresh temporary folder, memory-backed when there is
// one (damaged inputs make synced copies), removed when the run ends so that nothing piles up;
// and the entries an input puts in it.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

// The folder with a trailing "/", made on the first call; `target` names it.
inline const std::string& FuzzFolder(const std::string& target) {
    static const std::string folder = [&] {
        std::string shm = "/dev/shm/quorlet-fuzz-" + target + "-XXXXXX";
        std::string tmp = "/tmp/quorlet-fuzz-" + target + "-XXXXXX";
        const char* made = ::mkdtemp(shm.data());
        if (!made) made = ::mkdtemp(tmp.data());
        if (!made) return std::string("/tmp/");
        static const std::string path = made;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        });
        return path + "/";
    }();
    return folder;
}

// Empties the folder, so that each input starts from nothing.
inline void EmptyFuzzFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// A fuzz input taken from the front; past its end every byte reads 0.
class TFuzzInput {
  public:
    TFuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    // The next `bytes` bytes as a little-endian number.
    uint32_t Take(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint32_t{at_ < size_ ? data_[at_++] : uint8_t{0}} << (8 * i);
        return value;
    }
    std::string Bytes(std::size_t count) {
        const std::size_t n = count < size_ - at_ ? count : size_ - at_;
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// What an entry of a fuzzed folder is. A target takes the first `count` kinds (the start-up
// target the first five, which its corpus was made with).
enum TFuzzKind : uint8_t {
    kFuzzRegular, // two bytes of length, then the bytes
    kFuzzFolder,
    kFuzzFifo,
    kFuzzLink,  // one byte: the target, from the target's list
    kFuzzSized, // four bytes: the size of a sparse file, at most 32 MiB
    kFuzzSocket,
    kFuzzDevice, // a character device with the null device's numbers
    kFuzzKindCount
};

// Makes the entry `kind` (taken modulo `count`) at `path`, its details from `in`. Nothing is
// made outside the folder: a device is a node of its own in the folder, and only where this
// process may not make one (not root) a link to the system's /dev/null, which such a process
// cannot replace either.
inline void MakeFuzzEntry(const std::string& path, uint32_t kind, uint32_t count, TFuzzInput& in,
                          std::span<const char* const> linkTargets) {
    namespace fs = std::filesystem;
    std::error_code ec;
    switch (kind % count) {
    case kFuzzRegular: {
        const std::string bytes = in.Bytes(in.Take(2));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) return;
        const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        (void)written;
        return;
    }
    case kFuzzFolder: fs::create_directory(path, ec); return;
    case kFuzzFifo: ::mkfifo(path.c_str(), 0600); return;
    case kFuzzLink: fs::create_symlink(linkTargets[in.Take(1) % linkTargets.size()], path, ec); return;
    case kFuzzSized: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) return;
        // Up to 32 MiB: past the history's read limit and every text file's cap.
        const bool sized = ::ftruncate(fd, static_cast<off_t>(in.Take(4) % ((32u << 20) + 1))) == 0;
        ::close(fd);
        (void)sized;
        return;
    }
    case kFuzzSocket: {
        sockaddr_un address{};
        if (path.size() >= sizeof address.sun_path) return;
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return;
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        (void)bound;
        return;
    }
    case kFuzzDevice:
        if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 && errno == EPERM)
            fs::create_symlink("/dev/null", path, ec);
        return;
    }
}
