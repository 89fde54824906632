// Shared fixture: clean globals and hooks, and a fresh program folder per test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/FData.h"
#include "core/uihooks.h"

namespace quorlet::test {

// The whole file as bytes ("" when it cannot be read).
inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the entries of `folder`, sorted (none when it cannot be read).
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The value a settings file's text holds for `key` ("posCountersX" ...); empty when it holds
// none.
inline std::string SettingValue(const std::string& text, const std::string& key) {
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    const size_t from = at + key.size() + 2;
    return text.substr(from, text.find_first_of("\r\n", from) - from);
}

// How many debug log lines say `text` after their time stamp.
inline int LoggedCount(const std::string& text) {
    int n = 0;
    for (const std::string& line : DebugLogLines)
        n += line.size() >= 13 && line.compare(13, std::string::npos, text) == 0;
    return n;
}
inline bool Logged(const std::string& text) { return LoggedCount(text) > 0; }

// A folder under `base` (created) whose path is `length` characters long with its trailing
// "/": the folder itself can be used, while a name of more than 4095 - length characters in it
// cannot even be looked up (the system refuses paths of 4096 characters and more).
inline std::string FolderOfPathLength(const std::string& base, std::size_t length) {
    std::string folder = base;
    while (length > folder.size() + 201)
        folder += std::string(100, 'd') + "/";
    if (length > folder.size() + 1) folder += std::string(length - folder.size() - 1, 'd') + "/";
    std::filesystem::create_directories(folder);
    return folder;
}

// Environment variables set for a scope: each gets its former value back (or goes again) when
// the scope ends, a failed check's early return included.
class TEnvironment {
  public:
    TEnvironment() = default;
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;
    ~TEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
    }
    void Set(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        ResetUiHooks();
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        home_ = fs::temp_directory_path() / ("quorlet-test-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(home_);
        fs::create_directories(home_);
        ::setenv("QUORLET_HOME", home_.c_str(), 1);
        Options.LastPath = home_.string() + "/";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
        for (const std::string& path : beside_)
            std::filesystem::remove_all(path, ec);
        ResetUiHooks();
    }
    // The test's program folder, with a trailing "/".
    std::string Home() const { return home_.string() + "/"; }
    // Removes everything in the program folder, the folder itself stays.
    void EmptyHome() {
        for (const auto& entry : std::filesystem::directory_iterator(home_))
            std::filesystem::remove_all(entry.path());
    }
    // A path beside the program folder: its name followed by `suffix` (no trailing "/"). What
    // the test makes there goes with the folder, whatever the test comes to.
    std::string BesideHome(const std::string& suffix) {
        beside_.push_back(home_.string() + suffix);
        std::error_code ec;
        std::filesystem::remove_all(beside_.back(), ec);
        return beside_.back();
    }

  private:
    std::filesystem::path home_;
    std::vector<std::string> beside_;
};

} // namespace quorlet::test
