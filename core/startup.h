// The main window's start-up sequence as engine rules: the counted steps with their one
// failure report, and the command line's first argument.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorlet {

struct TStartupStep {
    // How far the step advances the start-up counter (the number the failure report shows).
    uint8_t advances = 1;
    // False ends start-up at once, as refused (another instance runs): no further step runs.
    std::function<bool()> run;
};

enum class TStartupResult : uint8_t {
    Completed,
    // A step failed: reported with the counter, the remaining steps skipped; the program runs
    // on with what was set up.
    Failed,
    Refused,
};

// Runs the steps in order, the counter starting at `first`. An exception leaving a step is
// reported by ReportStartupFailure with the counter as it stood when the step began. `counter`
// (when given) gets the counter where the steps ended, so a start run in two parts counts on.
TStartupResult RunStartupSteps(const std::vector<TStartupStep>& steps, uint8_t first = 0,
                               uint8_t* counter = nullptr);

// "an unknown error #" + step + " occured at the program process launch" in the debug log, the
// log saved to its dated file, and the message "Unknown error #" + step + " occured. Trying to
// process.".
void ReportStartupFailure(uint8_t step);

// The entry's report of a failed start: "application initialization failed" in the debug log and
// the log saved to its dated file. The windows are gone by then, the debug window with them, but
// not its lines: the log is taken up again and saved all the same, in the program folder found
// anew when the main window failed before it had found it.
void ReportApplicationInitFailure();

// The first command-line argument, its bytes as the system gave them: "DEBUGMODE" in any case
// sets DebugModeFlag; an existing file ending in ".QVF" (any case) is kept in StartupVideoFile
// with ReplayMode := 1; an existing file with another ending shows the not-a-video message; a
// folder, fifo, device or socket shows "is not a file" with what it is, and a path that cannot
// be looked up (no permission on a folder of it, a loop of links) "cannot be read" with the
// system's reason; a name that does not exist is cleared silently.
void ClassifyStartupArgument(const std::string& argument);

} // namespace quorlet
