// The program's command line, read before anything else runs: the options that answer and end
// at once (help, version, a mistake), Qt's own options handed on to Qt, and the one argument the
// game takes (a video to play, or DEBUGMODE) as the system gives its bytes.
#pragma once

#include <string>
#include <vector>

namespace quorlet {

// The version the command line, the About box, the settings file and the dated debug logs name.
extern const char* const kProgramVersion;

enum class TCommandAction { Run, Help, Version, Error };

struct TCommandLine {
    TCommandAction action = TCommandAction::Run;
    // The first argument that is no option, byte for byte (empty when none): a path need not be
    // valid UTF-8.
    std::string firstArgument;
    // argv[0] and the Qt options with their values, in their order: what Qt is given.
    std::vector<std::string> qtArguments;
    // For Error: what is wrong, in a few words ("unknown option '--foo'").
    std::string error;
};

// Sorts argv, in order: "-h"/"--help" and "--version" answer at once, any other option
// starting with "-" is an error unless it is one of Qt's (given with one dash or two, a value
// after it or after "="), "--" makes every following argument a plain one, and a lone "-" is
// a plain argument. Further plain arguments after the first are ignored, as before.
TCommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text of --help, ending in a newline.
std::string UsageText();
// "Minesweeper Quorlet " + kProgramVersion + newline.
std::string VersionText();
// The lines of an Error on standard error: the problem and where to look.
std::string CommandLineErrorText(const std::string& error);

} // namespace quorlet
