// The game program ended by a signal of a session's end, as a test sends it: what it must leave
// in its program folder is what Alt+F4 leaves.
#pragma once

#include <QProcess>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "settings/settingsfile.h"
#include "testutil.h"

namespace quorlet::test {

// Sends `signal` to the running game twice (a second one comes while the first closes it), then
// checks that it ended by itself with status 0 and left its settings, both templates and the
// debug log naming the signal in `home`. The game is killed when it does not end in 10 s.
inline void ExpectEndedAsAltF4Does(QProcess& game, const std::string& home, int signal, const char* name) {
    const pid_t pid = static_cast<pid_t>(game.processId());
    ASSERT_GT(pid, 0);
    ::kill(pid, signal);
    ::kill(pid, signal);
    if (!game.waitForFinished(10000)) {
        game.kill();
        game.waitForFinished();
        FAIL() << "the game did not end on " << name;
    }
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << name;
    EXPECT_EQ(game.exitCode(), 0) << name;
    const std::string settings = ReadFileText(home + kSettingsFileName);
    EXPECT_EQ(settings.rfind(";Minesweeper Quorlet (Version 0.47)\r\n", 0), 0u) << settings;
    EXPECT_NE(settings.find("\r\n;END\r\n"), std::string::npos) << "the settings file is whole";
    for (const char* file : {"_counter_template.txt", "_autosave_template.txt"})
        EXPECT_TRUE(std::filesystem::exists(home + file)) << file;
    const std::string protocol = ReadFileText(home + "_debug_protocol_last.txt");
    EXPECT_NE(protocol.find(std::string(name) + " received: closing"), std::string::npos) << protocol;
}

} // namespace quorlet::test
