/*
 * Sorts the program's arguments into an action, the first plain argument and the list handed to
 * Qt, and supplies the help, version and error texts. ParseCommandLine walks argv once and checks
 * each dashed argument against the kQtOptions table through FindQtOption. A Qt option is copied
 * together with its value, whether that value is attached with "=" or given as the next argument.
 * Help and version end the walk at once, and an unknown option or a missing value ends it with
 * TCommandAction::Error and a short message for CommandLineErrorText.
 */
#include "core/commandline.h"

#include <array>
#include <string_view>

namespace quorlet {

const char* const kProgramVersion = "0.47";

namespace {

struct TQtOption {
    std::string_view name; // without its dash
    // True when the option needs a value, given either after "=" or as the next argument.
    bool takesValue;
};

// The options Qt itself reads (the application classes and the X11 platform), handed on as given.
constexpr std::array kQtOptions = {
    TQtOption{"platform", true},
    TQtOption{"platformpluginpath", true},
    TQtOption{"platformtheme", true},
    TQtOption{"plugin", true},
    TQtOption{"qwindowgeometry", true},
    TQtOption{"geometry", true},
    TQtOption{"qwindowtitle", true},
    TQtOption{"title", true},
    TQtOption{"qwindowicon", true},
    TQtOption{"icon", true},
    TQtOption{"session", true},
    TQtOption{"style", true},
    TQtOption{"stylesheet", true},
    TQtOption{"display", true},
    TQtOption{"name", true},
    TQtOption{"visual", true},
    TQtOption{"qmljsdebugger", true},
    TQtOption{"reverse", false},
    TQtOption{"widgetcount", false},
    TQtOption{"nograb", false},
    TQtOption{"dograb", false},
    TQtOption{"sync", false},
    TQtOption{"testability", false},
};

const TQtOption* FindQtOption(std::string_view name) {
    // Linear search with an exact, case-sensitive match on the name without its dashes.
    for (const TQtOption& option : kQtOptions)
        if (option.name == name) return &option;
    return nullptr;
}

} // namespace

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
    TCommandLine line;
    // qtArguments always starts with a program name, which falls back to "quorlet" when argv[0] is
    // missing or null.
    line.qtArguments.emplace_back(argc > 0 && argv[0] ? argv[0] : "quorlet");
    bool optionsEnded = false, haveFirst = false;
    // The lambda returns line by value, which lets each error site end the parse with return
    // fail(...).
    const auto fail = [&line](const std::string& error) {
        line.action = TCommandAction::Error;
        line.error = error;
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        // A null entry reads as an empty string and so becomes a plain argument.
        const std::string_view arg = argv[i] ? argv[i] : "";
        // A lone "-", an empty argument and everything after "--" are plain; only the first one is
        // kept, and later plain arguments are skipped.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (!haveFirst) line.firstArgument = std::string(arg);
            haveFirst = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // As soon as it is read, as the GNU tools answer it.
        if (arg == "-h" || arg == "--help" || arg == "--version") {
            line.action = arg == "--version" ? TCommandAction::Version : TCommandAction::Help;
            return line;
        }
        // Qt takes its options with one dash or two.
        std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        // "-style=fusion" gives the name "style" with valueAttached set; the whole "-style=fusion"
        // is still what Qt receives.
        const std::size_t equals = name.find('=');
        const bool valueAttached = equals != std::string_view::npos;
        if (valueAttached) name = name.substr(0, equals);
        const TQtOption* option = FindQtOption(name);
        // A value attached to a flag, as in "-reverse=1", is an error even though "reverse" is
        // known.
        if (!option || (valueAttached && !option->takesValue))
            return fail("unknown option '" + std::string(arg) + "'");
        line.qtArguments.emplace_back(arg);
        if (!option->takesValue || valueAttached) continue;
        // "-style fusion" copies both words; "-style" as the last argument is an error.
        if (i + 1 >= argc) return fail("option '" + std::string(arg) + "' needs a value");
        // The next argument is taken as the value whatever it starts with, so in "-style --" the
        // "--" is the style and does not end the options.
        line.qtArguments.emplace_back(argv[++i] ? argv[i] : "");
    }
    return line;
}

std::string UsageText() {
    return "Usage: quorlet [OPTION]... [FILE.qvf | DEBUGMODE]\n"
           "Minesweeper Quorlet, a competitive mine-clearing game.\n"
           "\n"
           "  FILE.qvf      play this game video at start-up\n"
           "  DEBUGMODE     switch the debug mode on (any case)\n"
           "  -h, --help    show this help and exit\n"
           "  --version     show the program's name and version and exit\n"
           "  --            take the next argument as a file, even when it begins with \"-\"\n"
           "\n"
           "Qt's own options (-platform, -display, -style ...) are handed on to Qt.\n"
           "The game keeps its files in $QUORLET_HOME, else in $XDG_DATA_HOME/quorlet,\n"
           "else in ~/.local/share/quorlet.\n"
           "More in the manual page quorlet(6).\n";
}

std::string VersionText() {
    return std::string("Minesweeper Quorlet ") + kProgramVersion + "\n";
}

std::string CommandLineErrorText(const std::string& error) {
    return "quorlet: " + error + "\nTry 'quorlet --help' for more information.\n";
}

} // namespace quorlet
