#include "core/programfolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/debuglog.h"
#include "core/safewrite.h"
#include "core/textutil.h"
#include "core/uihooks.h"

namespace quorlet {

namespace {

// The files the program itself rewrites in its folder; earlier versions wrote each through a
// fixed "name.tmp".
constexpr const char* kOwnFiles[] = {
    "quorlet.dat", "stats.dat", "_counter_template.txt", "_english.lng", "_debug_protocol_last.txt",
};

} // namespace

std::string ResolveProgramFolder(std::string* problem) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (const char* home = std::getenv("QUORLET_HOME"); home && *home) {
        dir = home;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "quorlet";
    } else if (const char* user = std::getenv("HOME"); user && *user) {
        dir = fs::path(user) / ".local" / "share" / "quorlet";
    } else {
        // Not the folder the process happens to run in: its files are not the player's.
        if (problem) *problem = "no home folder is set (HOME, XDG_DATA_HOME and QUORLET_HOME are empty)";
        return {};
    }
    std::error_code ec;
    if (dir.is_relative()) dir = fs::absolute(dir, ec);
    if (std::string why; !MakeFolders(dir.string(), &why)) {
        if (problem) *problem = why;
        return {};
    }
    std::string s = dir.lexically_normal().string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

namespace {

// Now, in seconds since 1970, from the clock the rest of the program reads (tests set it).
std::time_t NowSeconds() {
    const TSystemTime t = ReadSystemTimeUtc();
    std::tm utc{};
    utc.tm_year = t.year - 1900;
    utc.tm_mon = t.month - 1;
    utc.tm_mday = t.day;
    utc.tm_hour = t.hour;
    utc.tm_min = t.minute;
    utc.tm_sec = t.second;
    return ::timegm(&utc);
}

bool IsOwnFixedTemporary(const std::string& name) {
    for (const char* own : kOwnFiles)
        if (name == std::string(own) + ".tmp") return true;
    return false;
}

// The program writes into its folder, the folders under it (replays/, boards/, an automatic
// saving folder) and the folder a "\" in a name makes one level further (boards/<part>/).
constexpr int kWrittenDepth = 2;

// Removes the temporary at `path` when it is a regular file (not a link, nor a folder of that
// name), unless `keepYoung` and a write may still be making it.
void RemoveTemporary(const std::string& path, bool keepYoung, std::time_t now) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (keepYoung && now - st.st_mtime < kLiveTemporarySeconds) return;
    ::unlink(path.c_str());
}

// Removes the temporaries among the entries of `folder`, `depth` levels below the program
// folder, and in its subfolders as deep as the program writes; a linked folder is not followed.
void RemoveTemporariesIn(const std::string& folder, int depth, bool keepYoung) {
    namespace fs = std::filesystem;
    std::vector<std::string> subfolders;
    const std::time_t now = NowSeconds();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code type;
        if (depth < kWrittenDepth && it->is_directory(type) && !it->is_symlink(type))
            subfolders.push_back(folder + name + "/");
        if (IsSafeWriteTempName(name) || (depth == 0 && IsOwnFixedTemporary(name)))
            RemoveTemporary(folder + name, keepYoung, now);
    }
    // One folder open at a time.
    for (const std::string& subfolder : subfolders)
        RemoveTemporariesIn(subfolder, depth + 1, keepYoung);
}

} // namespace

void RemoveStaleTemporaries(const std::string& folder, bool anotherInstanceMayRun) {
    if (folder.empty()) return;
    RemoveTemporariesIn(folder.back() == '/' ? folder : folder + "/", 0, anotherInstanceMayRun);
}

void RemoveOldTemporariesIn(const std::string& folder) {
    namespace fs = std::filesystem;
    if (folder.empty()) return;
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    const std::time_t now = NowSeconds();
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only this program's own names: the ".name.tmp.XXXXXX" of earlier versions could be
        // another program's there.
        if (IsSafeWriteTempName(name) && name.ends_with(kSafeWriteTempSuffix))
            RemoveTemporary(base + name, true, now);
    }
}

std::string OpenProgramFolder() {
    std::string problem;
    const std::string folder = ResolveProgramFolder(&problem);
    if (folder.empty()) {
        DebugLog("#no program folder: " + problem);
        ShowMessageBox("The program folder cannot be used: " + problem +
                       ".\r\n\r\nYou can play, but no game, setting or record will be saved.");
        return {};
    }
    return folder;
}

} // namespace quorlet
