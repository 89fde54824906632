#include <QApplication>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/FMain.h"
#include "app/programwindows.h"
#include "app/uihooks_qt.h"
#include "core/commandline.h"
#include "core/startup.h"
#include "kit/KitStartup.h"
#include "platform/endsignals.h"
#include "platform/warmup.h"

namespace {

// Help and version on standard output; a failed write (a full disk, a closed pipe) is no success.
int Answer(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fputs("quorlet: cannot write to standard output\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Help, version and a mistake answer before anything else: no display, no program folder.
    const quorlet::TCommandLine line = quorlet::ParseCommandLine(argc, argv);
    switch (line.action) {
    case quorlet::TCommandAction::Help: return Answer(quorlet::UsageText());
    case quorlet::TCommandAction::Version: return Answer(quorlet::VersionText());
    case quorlet::TCommandAction::Error:
        std::fputs(quorlet::CommandLineErrorText(line.error).c_str(), stderr);
        return 2;
    case quorlet::TCommandAction::Run: break;
    }
    // Qt sees only its own options: a video's name is never taken for one of them.
    std::vector<std::string> qtArguments = line.qtArguments;
    std::vector<char*> qtArgv;
    for (std::string& argument : qtArguments)
        qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size());

    quorlet::TWarmUp fonts(quorlet::ReadFontConfiguration);
    QApplication app(qtArgc, qtArgv.data());
    // Desktops match the windows to the installed menu entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORLET_APP_ID));
    // The signals a session's end sends close the game as Alt+F4 does, its files saved.
    quorlet::TEndSignals endSignals(
        [](int signal) { quorlet::CloseForEndSignal(quorlet::TEndSignals::Name(signal)); });
    quorlet::TWarmUp sessionBus(quorlet::ConnectSessionBus);
    try {
        // Provisional title: the main window sets the real one during its creation.
        QApplication::setApplicationName(QStringLiteral("warning"));
        // Message box and clipboard first: start-up may already need them.
        quorlet::InstallQtUiHooks();
        // The kit's objects before the main window; freed after the windows are gone.
        quorlet::TKitStartupScope kitStartup;
        fonts.Wait();
        // The windows in their fixed order; the main window is on screen, at its saved place,
        // before the others are built, and no input is handled until they all exist.
        quorlet::TProgramWindows windows(line.firstArgument, quorlet::TMain::TStartupPaint::PaintFirst);
        // The main window is on screen already; a player who closed it during the start (or a
        // signal that did) has the program end at once: the close's quit may have come before
        // the loop below, which would not see it.
        if (!windows.StartedUp() || windows.mainWindow->Closed()) return 0;
        return app.exec();
    } catch (...) {
        quorlet::ReportApplicationInitFailure();
        return 1;
    }
}
