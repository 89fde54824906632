// Window tests run offscreen unless a platform is chosen (test discovery has no display).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime folder Qt makes "runtime-<user>" in the temporary folder and leaves it
    // there: the run gets a private one (the games it starts share it), removed at its end.
    std::string runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorlet-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            runtime = pattern;
            qputenv("XDG_RUNTIME_DIR", runtime.c_str());
        }
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    if (!runtime.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(runtime, ec);
    }
    return status;
}
