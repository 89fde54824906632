#include "core/startup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/FData.h"
#include "core/debuglog.h"
#include "core/programfolder.h"
#include "core/safewrite.h"
#include "core/textutil.h"

namespace quorlet {

TStartupResult RunStartupSteps(const std::vector<TStartupStep>& steps, uint8_t first, uint8_t* reached) {
    uint8_t counter = first;
    TStartupResult result = TStartupResult::Completed;
    try {
        for (const TStartupStep& step : steps) {
            if (step.run && !step.run()) {
                result = TStartupResult::Refused;
                break;
            }
            counter = static_cast<uint8_t>(counter + step.advances);
        }
    } catch (...) {
        ReportStartupFailure(counter);
        result = TStartupResult::Failed;
    }
    if (reached) *reached = counter;
    return result;
}

void ReportStartupFailure(uint8_t step) {
    const std::string number = std::to_string(step);
    DebugLog("an unknown error #" + number + " occured at the program process launch");
    SaveDebugLog();
    ShowMessageBox("Unknown error #" + number + " occured. Trying to process.");
}

void ReportApplicationInitFailure() {
    if (!DebugWindowOn) ReopenDebugLog();
    DebugLog("application initialization failed");
    // The main window may have failed before it found the program folder.
    if (Options.LastPath.empty()) Options.LastPath = ResolveProgramFolder();
    SaveDebugLog();
}

void ClassifyStartupArgument(const std::string& argument) {
    StartupVideoFile = argument;
    const bool debugMode = AsciiUpperCase(argument) == "DEBUGMODE";
    if (debugMode) DebugModeFlag = 1;
    if (argument.empty()) return;
    const std::string file = "File \"" + argument + "\"\r\n\r\n";
    struct stat st {};
    if (::stat(argument.c_str(), &st) != 0) {
        const int code = errno;
        StartupVideoFile.clear();
        // No such file is passed over in silence; a file that may be there but cannot be
        // reached is said, with the system's reason.
        if (code != ENOENT && code != ENOTDIR && !debugMode)
            ShowMessageBox(file + "cannot be read (" + std::strerror(code) + ")");
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        StartupVideoFile.clear();
        if (!debugMode) ShowMessageBox(file + "is not a file: it is " + NodeKind(st.st_mode));
    } else if (argument.size() >= 4 && AsciiUpperCase(argument.substr(argument.size() - 4)) == ".QVF") {
        // The playback bar plays it once playback exists; a file it cannot read is said there.
        ReplayMode = 1;
    } else {
        ShowMessageBox(file + "is not a Quorlet Video File (.QVF)");
        StartupVideoFile.clear();
    }
}

} // namespace quorlet
