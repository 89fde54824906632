/*
 * Keeps a plug-in library that brought a start of the program down from loading again, using a
 * marker file in the program folder. MayStart notes a library as loading before it is started, and
 * Started removes that last note again. A note still marked loading at the next start therefore
 * names a library whose start never returned. The constructor reads the marker, turns every note
 * whose library still exists into broken, and tells the player which libraries ended the last
 * start. MayStart then refuses a broken library until its size or time changes.
 */
#include "core/pluginguard.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/debuglog.h"
#include "core/fileread.h"
#include "core/safewrite.h"
#include "core/shell.h"

namespace quorlet {

const char* const kPluginMarkerName = "_plugin_marker.txt";

namespace {

// A marker is a few lines; anything bigger is not one.
constexpr std::size_t kMaxMarkerBytes = 64 * 1024;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Each '%' must be followed by two hex digits, or the whole name is refused; an empty result is
// refused too.
bool PercentDecode(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Example: "ab%4" has '%' at 2 and size 4, so i + 2 is 4 and the cut-short escape is
        // refused.
        if (i + 2 >= text.size()) return false;
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return !out.empty();
}

// The size and time of a library file; false when it cannot be read.
bool FileStamp(const std::string& path, uint64_t& size, int64_t& modified) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::u8path(path);
    size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return false;
    // The time is kept as the file clock's raw count, which MayStart only compares for equality
    // with another stamp taken here.
    modified = static_cast<int64_t>(time.time_since_epoch().count());
    return true;
}

} // namespace

// One line per mark, in the field order that ParsePluginMarker reads back.
std::string PluginMarkerText(const std::vector<TPluginMark>& marks) {
    std::string text;
    for (const TPluginMark& m : marks)
        text += std::string(m.broken ? "broken " : "loading ") + std::to_string(m.size) + " " +
                std::to_string(m.modified) + " " + PercentEncode(m.name) + "\n";
    return text;
}

std::vector<TPluginMark> ParsePluginMarker(const std::string& text) {
    std::vector<TPluginMark> marks;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string state, name, rest;
        TPluginMark m;
        // A line needs exactly four fields; too few, an unreadable number or an extra field drops
        // only that line.
        if (!(fields >> state >> m.size >> m.modified >> name) || (fields >> rest)) continue;
        if ((state != "broken" && state != "loading") || !PercentDecode(name, m.name)) continue;
        // The name is appended to the plug-in folder path, so a decoded name holding '/' is
        // dropped.
        if (m.name.find('/') != std::string::npos) continue;
        m.broken = state == "broken";
        marks.push_back(std::move(m));
    }
    return marks;
}

TPluginGuard::TPluginGuard(std::string programFolder, std::string pluginFolder)
    : markerPath_(programFolder + kPluginMarkerName), pluginFolder_(std::move(pluginFolder)) {
    std::vector<std::string> ended;
    std::string text;
    // A missing, unfit or unreadable marker leaves text empty, so no mark is restored.
    ReadRegularFile(markerPath_, kMaxMarkerBytes, text);
    for (TPluginMark& m : ParsePluginMarker(text)) {
        uint64_t size = 0;
        int64_t modified = 0;
        // A library the player took away needs no note; nor one noted twice.
        if (!FileStamp(pluginFolder_ + m.name, size, modified)) continue;
        if (std::any_of(marks_.begin(), marks_.end(), [&](const TPluginMark& k) { return k.name == m.name; }))
            continue;
        // A note still marked loading means that library's start did not return; only these are
        // named in the message, while every kept note becomes broken.
        if (!m.broken) ended.push_back(m.name);
        m.broken = true;
        marks_.push_back(std::move(m));
    }
    // Noted before the message: a start that dies at the message does not show it again.
    Write();
    if (ended.empty()) return;
    std::string names;
    for (const std::string& name : ended)
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
    ShowMessageBox("The plug-in " + names +
                   " ended the last start of the program and is not loaded.\r\n\r\nReplace the file in the "
                   "\"plugins\" folder to use it again.");
}

bool TPluginGuard::MayStart(const std::string& name) {
    TPluginMark now{name, 0, 0, false};
    // The current size and time are taken before the lookup, so a replaced library can be told
    // apart from the one that was noted.
    const bool stamped = FileStamp(pluginFolder_ + name, now.size, now.modified);
    const auto noted = std::find_if(marks_.begin(), marks_.end(),
                                    [&](const TPluginMark& m) { return m.broken && m.name == name; });
    if (noted != marks_.end()) {
        // A broken library that can no longer be stamped, or whose size and time both match the
        // note, is still refused.
        if (!stamped || (noted->size == now.size && noted->modified == now.modified)) {
            DebugLog("#plugin skipped: \"" + name + "\" ended an earlier start");
            return false;
        }
        marks_.erase(noted); // replaced: it gets another chance
    }
    // The new note goes last and is not broken; Started removes this last note once the library's
    // start has returned.
    marks_.push_back(std::move(now));
    Write();
    return true;
}

void TPluginGuard::Started() {
    // Nothing is removed when the last mark is broken, as after a refused MayStart.
    if (marks_.empty() || marks_.back().broken) return;
    marks_.pop_back();
    Write();
}

void TPluginGuard::Write() {
    // With no marks left, the marker file is removed instead of being written empty.
    if (marks_.empty()) {
        std::error_code ec;
        const bool removed = std::filesystem::remove(std::filesystem::u8path(markerPath_), ec);
        if (ec)
            DebugLog("#plugin marker not removed: " + ec.message());
        else if (removed)
            SyncFolderOf(markerPath_); // else a power loss brings it back: a good plug-in skipped
        return;
    }
    std::string error;
    // A failed write is only logged; the marks in memory stay as they are.
    if (!SafeWriteFile(markerPath_, PluginMarkerText(marks_), &error))
        DebugLog("#plugin marker not written: " + error);
}

} // namespace quorlet
