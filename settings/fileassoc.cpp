/*
 * Registers the ".qvf" video type with a freedesktop desktop for the current user. It writes a
 * shared-mime-info package and a desktop entry under the user's data folder, then runs the
 * desktop's refresh tools. RegisterVideoFileType finds the data folder and the executable, writes
 * both texts through WriteWithFolder, and reports the outcome in one message box. The two debug
 * commands only write a log line.
 */
#include "settings/fileassoc.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/debuglog.h"
#include "core/safewrite.h"
#include "core/shell.h"
#include "core/uihooks.h"
#include "settings/FCap.h"

namespace quorlet {

// This one string supplies the package's type, the icon name and the desktop entry's MimeType=
// line.
const char* const kQvfMimeType = "application/x-quorlet-video";

namespace {

const char* const kMimePackage = "mime/packages/quorlet-qvf.xml";
const char* const kDesktopFile = "applications/quorlet.desktop";

// The result of MakeFolders is not checked. A folder that could not be made shows up as a failed
// write, with SafeWriteFile's reason in error.
bool WriteWithFolder(const std::string& path, const std::string& text, std::string& error) {
    MakeFolders(std::filesystem::u8path(path).parent_path().string());
    return SafeWriteFile(path, text, &error);
}

} // namespace

std::string UserDataFolder() {
    // Only an absolute XDG_DATA_HOME is used; a relative one falls back to HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return data;
    if (const char* home = std::getenv("HOME"); home && home[0]) return std::string(home) + "/.local/share";
    return {};
}

std::vector<std::string> FileTypeFolders() {
    const std::string data = UserDataFolder();
    if (data.empty()) return {};
    std::vector<std::string> folders;
    for (const char* file : {kMimePackage, kDesktopFile})
        folders.push_back(std::filesystem::u8path(data + "/" + file).parent_path().string());
    return folders;
}

std::string QvfMimeIconName() {
    std::string name = kQvfMimeType;
    // "application/x-quorlet-video" becomes "application-x-quorlet-video".
    for (char& c : name)
        if (c == '/') c = '-';
    return name;
}

std::string QvfMimePackageText() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           kQvfMimeType +
           "\">\n"
           "    <comment>Minesweeper Quorlet Video File</comment>\n"
           "    <icon name=\"" +
           QvfMimeIconName() +
           "\"/>\n"
           "    <glob pattern=\"*.qvf\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string QvfDesktopEntryText(const std::string& executable, const std::string& icon) {
    // Always quoted, so a path with blanks or shell characters stays one argument.
    std::string quoted = DesktopExecArgument(executable);
    if (quoted.empty() || quoted.front() != '"') quoted = '"' + quoted + '"';
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Minesweeper Quorlet\n";
    // %f makes the desktop pass one file path to the program.
    text += "Exec=" + DesktopEntryValue(quoted + " %f") + "\n";
    text += std::string("MimeType=") + kQvfMimeType + ";\n";
    // Without a known icon file, the entry has no Icon line.
    if (!icon.empty()) text += "Icon=" + DesktopEntryValue(icon) + "\n";
    // NoDisplay keeps the entry out of menus while it can still open the type.
    text += "Terminal=false\nNoDisplay=true\n";
    return text;
}

void RegisterVideoFileType() {
    const std::string data = UserDataFolder();
    const std::string executable = ExecutablePath();
    // A missing data folder is reported before a missing executable path.
    std::string error = data.empty() ? "no data folder" : executable.empty() ? "no executable path" : "";
    if (error.empty()) {
        // The icon hook may be unset, in which case the icon is empty.
        const std::string icon = UiHooks.ProgramIconFile ? UiHooks.ProgramIconFile() : std::string();
        // The second write runs only if the first succeeds. When a write fails without giving a
        // reason, "cannot write" is used.
        if (WriteWithFolder(data + "/" + kMimePackage, QvfMimePackageText(), error) &&
            WriteWithFolder(data + "/" + kDesktopFile, QvfDesktopEntryText(executable, icon), error))
            error.clear();
        else if (error.empty())
            error = "cannot write";
    }
    if (!error.empty()) {
        // The reason goes to the log only; the player sees just the interface text.
        DebugLog("#" + UIText("0182") + ": " + error);
        ShowMessageBox(UIText("0182"));
        return;
    }
    // Each tool is optional: the files alone are found at the desktop's next refresh.
    RunDesktopTool({"update-mime-database", data + "/mime"});
    RunDesktopTool({"update-desktop-database", data + "/applications"});
    // The default handler is set after both databases have been refreshed.
    RunDesktopTool({"xdg-mime", "default", "quorlet.desktop", kQvfMimeType});
    ShowMessageBox(UIText("0181"));
}

void DebugCmdRemoteSystemInfo() {
    DebugLog("multiplayer under construction");
}

void DebugCmdRemoteProcessList() {
    DebugLog("multiplayer under construction");
}

} // namespace quorlet
