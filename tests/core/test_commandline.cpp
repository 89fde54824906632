// The command line read before anything starts: what answers at once, what Qt is given, and the
// game's one argument byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commandline.h"

namespace quorlet {
namespace {

TCommandLine Parse(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"/usr/bin/quorlet"};
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, EachArgumentIsSortedAsAnOptionQtsOptionOrTheGamesArgument) {
    // Guards against an unknown option starting the game, a video's name taken for an option
    // (or handed to Qt as one), and a path whose bytes are no UTF-8 being changed on the way.
    const TCommandAction run = TCommandAction::Run, help = TCommandAction::Help,
                         version = TCommandAction::Version, error = TCommandAction::Error;
    struct Case {
        std::vector<std::string> words;
        TCommandAction action;
        std::string first;
        std::vector<std::string> qt; // after argv[0]
        std::string error;
    };
    const Case cases[] = {
        {{}, run, "", {}, ""},
        {{"game.qvf"}, run, "game.qvf", {}, ""},
        {{"debugmode", "second.qvf"}, run, "debugmode", {}, ""},
        {{"/tmp/\xff\xfe vid\xe9o.qvf"}, run, "/tmp/\xff\xfe vid\xe9o.qvf", {}, ""},
        {{"-"}, run, "-", {}, ""},
        {{"--help"}, help, "", {}, ""},
        {{"-h", "--bogus"}, help, "", {}, ""},
        {{"game.qvf", "--version"}, version, "game.qvf", {}, ""},
        {{"--version", "--help"}, version, "", {}, ""},
        {{"--bogus", "--help"}, error, "", {}, "unknown option '--bogus'"},
        {{"-x"}, error, "", {}, "unknown option '-x'"},
        {{"-help"}, error, "", {}, "unknown option '-help'"},
        {{"--reverse=1"}, error, "", {}, "unknown option '--reverse=1'"},
        {{"-platform"}, error, "", {}, "option '-platform' needs a value"},
        {{"--", "-x.qvf", "--help"}, run, "-x.qvf", {}, ""},
        {{"-platform", "xcb", "game.qvf"}, run, "game.qvf", {"-platform", "xcb"}, ""},
        {{"game.qvf", "--style=fusion", "-reverse", "--display", ":1"},
         run,
         "game.qvf",
         {"--style=fusion", "-reverse", "--display", ":1"},
         ""},
        // A Qt option's value is never the game's argument, even when it looks like a video.
        {{"-qwindowtitle", "x.qvf"}, run, "", {"-qwindowtitle", "x.qvf"}, ""},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.words)
            trace += "[" + w + "]";
        SCOPED_TRACE(trace);
        const TCommandLine line = Parse(c.words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error, c.error);
        if (c.action != TCommandAction::Run) continue;
        EXPECT_EQ(line.firstArgument, c.first);
        std::vector<std::string> qt{"/usr/bin/quorlet"};
        qt.insert(qt.end(), c.qt.begin(), c.qt.end());
        EXPECT_EQ(line.qtArguments, qt);
    }
}

} // namespace
} // namespace quorlet
