/*
 * Holds the interface texts: the built-in English defaults with their four-digit keys, checked at
 * compile time, and the code that copies them into the live table UITextTable and lays a language
 * file over it. LoadLanguageFile always starts from SetDefaultTexts, then splits the file into
 * lines and passes each to ApplyLanguageLine. That function finds the entry through UITextIndex, a
 * binary search over the keyed part of the defaults. UIText reads the live table by key.
 * EnglishLanguageFileText writes the defaults back out in the same line format the loader reads,
 * and InstallEnglishLanguageFile puts that text on disk once.
 */
#include "settings/FCap.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "core/FData.h"
#include "core/debuglog.h"
#include "core/programfolder.h"
#include "core/safewrite.h"
#include "settings/languageencoding.h"

namespace quorlet {

// clang-format off
constexpr std::array<TUITextDefault, kUITextCount> UITextDefaults{{
    {"0000", "NF-style"},
    {"0007", "game win at"},
    {"0008", "sec"},
    {"0009", "blast"},
    {"0010", "godmode .. on .. awakening!"},
    {"0011", "Cannot connect"},
    {"0012", "Port"},
    {"0013", "Name"},
    {"0014", "IP"},
    {"0015", "Host Session"},
    {"0016", "Connect"},
    {"0017", "Disconnect"},
    {"0018", "joined"},
    {"0019", "Multiplayer Mod"},
    {"0020", "Replay Progress Control Bar"},
    {"0021", "about"},
    {"0022", "L"},
    {"0023", "R"},
    {"0024", "D"},
    {"0025", "3BV"},
    {"0026", "Done"},
    {"0027", "3BV/s"},
    {"0028", "Time"},
    {"0029", "SAVE REPLAY"},
    {"0030", "SAVED"},
    {"0031", "Custom Board Setup"},
    {"0032", "Width"},
    {"0033", "Height"},
    {"0034", "Mines"},
    {"0035", "Cancel"},
    {"0036", "Apply"},
    {"0037", "Default values:"},
    {"0038", "8 x 8 , 10 mines"},
    {"0039", "16 x 16 , 40 mines"},
    {"0040", "30 x 16 , 99 mines"},
    {"0041", "custom mode dismissed"},
    {"0042", "Board width value must be in interval 8..30"},
    {"0043", "Board height value must be in interval 8..30"},
    {"0044", "Board mines value must be in interval 1..99% of board capacity"},
    {"0045", "custom mode selected"},
    {"0046", "Debug Protocol"},
    {"0047", "Clear"},
    {"0048", "Save"},
    {"0049", "Font"},
    {"0050", "Command [Enter]"},
    {"0051", "Close"},
    {"0052", "protocol cleared"},
    {"0053", "protocol save ok"},
    {"0054", "protocol save error"},
    {"0055", "Debug Command"},
    {"0056", "Statistics"},
    {"0057", "SAVE GRID"},
    {"0058", "Save Full Statistics to HTML-file"},
    {"0059", "Backup History"},
    {"0060", "Restore History"},
    {"0061", "Clear History"},
    {"0062", "Beginner"},
    {"0063", "Top Time"},
    {"0064", "Top 3BV/s"},
    {"0065", "Times Review"},
    {"0066", "3BV/s Review"},
    {"0067", "3BV Review"},
    {"0068", "Style Chart"},
    {"0069", "Intermediate"},
    {"0070", "Expert"},
    {"0071", "Style Chart"},
    {"0072", "Activity"},
    {"0073", "Entire"},
    {"0074", "Setup"},
    {"0075", "Beginner Review"},
    {"0076", "Beginner Top Time"},
    {"0077", "Beginner Top 3BV/s"},
    {"0078", "Beginner Times Review"},
    {"0079", "Beginner 3BV/s Review"},
    {"0080", "Beginner 3BV Review"},
    {"0081", "Beginner Style Chart"},
    {"0082", "Intermediate Review"},
    {"0083", "Intermediate Top Time"},
    {"0084", "Intermediate Top 3BV/s"},
    {"0085", "Intermediate Times Review"},
    {"0086", "Intermediate 3BV/s Review"},
    {"0087", "Intermediate 3BV Review"},
    {"0088", "Intermediate Style Chart"},
    {"0089", "Expert Review"},
    {"0090", "Expert Top Time"},
    {"0091", "Expert Top 3BV/s"},
    {"0092", "Expert Times Review"},
    {"0093", "Expert 3BV/s Review"},
    {"0094", "Expert 3BV Review"},
    {"0095", "Expert Style Chart"},
    {"0096", "Overall Style Chart"},
    {"0097", "Total Activity"},
    {"0098", "Entire Statistics (debug info)"},
    {"0099", "Flag-style"},
    {"0101", "File copy error"},
    {"0102", "Backup file:"},
    {"0103", "This will delete ALL history entires. Are you sure?"},
    {"0104", "In order to draw correctly the chart-pie, if values are equal, one of them is incremented by 1."},
    {"0106", "Not history file / file corrupted"},
    {"0107", "History file restored. Please, reopen statistics window"},
    {"0108", "History is empty. You need to win a game first :-)"},
    {"0109", "Local High Scores"},
    {"0119", "Preferences"},
    {"0120", "Default"},
    {"0121", "Cancel"},
    {"0122", "Apply"},
    {"0123", "Player"},
    {"0124", "Game Style"},
    {"0125", "Cheat Mode"},
    {"0126", "System"},
    {"0127", "Language"},
    {"0128", "Automation"},
    {"0129", "Multiplayer"},
    {"0130", "Player Setup"},
    {"0131", "Game Style Setup"},
    {"0132", "Cheat Mode Setup"},
    {"0133", "System Setup"},
    {"0134", "Language Setup"},
    {"0135", "Automation Setup"},
    {"0136", "Multiplayer Setup"},
    {"0137", "Show Player Identification Text"},
    {"0138", "Game History Log (Recommended)"},
    {"0139", "Startup Mode:"},
    {"0140", "Beg"},
    {"0141", "Int"},
    {"0142", "Exp"},
    {"0143", "Skin"},
    {"0144", "Timer Skin"},
    {"0145", "Marks (?) (Not Recommended)"},
    {"0146", "Tenths and Hundredths in Timer"},
    {"0147", "Show Counters Window (Recommended)"},
    {"0148", "Board Clearance on Left Mouse DoubleClick (Not Recommended)"},
    {"0149", "Board Clearance on Fail (Recommended)"},
    {"0150", "Board Clearance on Middle Mouse Click"},
    {"0151", "Disable Timer"},
    {"0152", "Start timer from 1,00 sec (recorder style)"},
    {"0153", "Auto Flag Set at the Game Start"},
    {"0154", "Disable Group Auto Open on DoubleClick"},
    {"0155", "Disable Right Mouse Clicks"},
    {"0156", "Infinite Lives"},
    {"0157", "Show Mines Presence Probabilities"},
    {"0158", "Show 3BV After Game Start"},
    {"0159", "Board Must Have 7"},
    {"0160", "Board Must have 8"},
    {"0161", "3BV <="},
    {"0162", "Attempts 1000 *"},
    {"0163", "Set High Process Priority (Recommended)"},
    {"0164", "Enable Boss-key [Alt+F2]"},
    {"0165", "Clip Cursor to the Board"},
    {"0166", "Always on Top"},
    {"0167", "Prohibit Multiple Instances"},
    {"0168", "Justify Quorlet Windows by Center"},
    {"0169", "Register Quorlet Video File (QVF) Extension"},
    {"0170", "Put Shortcut to the Desktop"},
    {"0171", "Please, Select Your Language"},
    {"0172", "Automatical Replay Saving (Recommended)"},
    {"0175", "Check These Options on Your Own Risk !"},
    {"0176", "Block Incoming Chat Messages"},
    {"0177", "Allow List of Processes Grab"},
    {"0178", "Allow System Information Grab"},
    {"0179", "You could not save replay files in Cheat Mode"},
    {"0180", "Please, read the Readme file for more automatic saving template explanations"},
    {"0181", "QVF extension registration done"},
    {"0182", "Registry Access Failure"},
    {"0183", "History file manual corruption detected"},
    {"0184", "History file recreated"},
    {"0185", "History file corrupted. File has been renamed to \"history_corrupt_<date>.dat\""},
    {"0186", "Beg"},
    {"0187", "Int"},
    {"0188", "Exp"},
    {"0189", "All"},
    {"0190", "Avg"},
    {"0191", "Value"},
    {"0192", "Date"},
    {"0193", "Hour"},
    {"0194", "3BV"},
    {"0195", "3BV/s"},
    {"0196", "Time"},
    {"0197", "Games Total"},
    {"0198", "Flag"},
    {"0199", "Non-Flag"},
    {"0200", "Full Time"},
    {"0201", "Best  Time"},
    {"0202", "Avg   Time"},
    {"0203", "Worst Time"},
    {"0204", "Best  3BV/s"},
    {"0205", "Avg   3BV/s"},
    {"0206", "Worst 3BV/s"},
    {"0207", "Best  3BV"},
    {"0208", "Avg   3BV"},
    {"0209", "Worst 3BV"},
    {"0210", "Style"},
    {"0211", "Total"},
    {"0212", "3BV/s Min"},
    {"0213", "3BV/s Max"},
    {"0214", "3BV/s Avg"},
    {"0215", "3BV Min"},
    {"0216", "3BV Avg"},
    {"0217", "3BV Max"},
    {"0218", "Time Min"},
    {"0219", "Time Avg"},
    {"0220", "Time Max"},
    {"0221", "Percents"},
    {"0222", "Games"},
    {"0223", "Total Time"},
    {"0224", "Mode"},
    {"0225", "Both"},
    {"0226", "Game"},
    {"0227", "New"},
    {"0228", "Play Video"},
    {"0229", "Multiplayer Mod"},
    {"0230", "Beginner"},
    {"0231", "Intermediate"},
    {"0232", "Expert"},
    {"0233", "Custom Board"},
    {"0234", "Local High Scores"},
    {"0235", "Statistics"},
    {"0236", "Boss-Key"},
    {"0237", "Exit"},
    {"0238", "Options"},
    {"0239", "Preferences"},
    {"0240", "Board saved to"},
    {"0241", "Language"},
    {"0242", "Show Debug Protocol"},
    {"0243", "Show Counters"},
    {"0244", "Screenshot"},
    {"0245", "Make JPG Screenshot"},
    {"0246", "Make BMP Screenshot"},
    {"0247", "Make FULL Screenshot"},
    {"0248", "Community Websites"},
    {"0249", "Help"},
    {"0250", "Index"},
    {"0251", "About"},
    {"0252", "Replay Player Name"},
    {"0253", "Country"},
    {"0254", "Default Replay File Name"},
    {"0255", "Mode Names"},
    {"0260", "Save Statistics (no debug) to HTML-file"},
    {"0261", "Day"},
    {"0262", "Games Chart"},
    {"0263", "Overall Games Chart"},
    {"0264", "Month"},
    {"0265", "Fill Finished Board with Flags"},
    {"0266", "Use BitBlt to Draw Board (Recommended)"},
    {"0267", "IRC Addon"},
    {"0268", "Copy Last Game Info"},
    {"0274", "Copy Game Info by Number"},
    {"0275", "Search"},
    {"0276", "CLEAR"},
    {"0277", "SORT BY"},
    {"0278", "Sorting in large tables may be slow"},
    {"0279", "Table contains more tha 1000 rows, and sorting may take a few minutes. Continue?"},
    {"0280", "Load External History File (.DAT or .INF)"},
    {"0281", "History file load success"},
    {"0282", "Show Equals in Statistics Tables"},
    {"0283", "Mouse Setup"},
    {"0284", "Increase Sensitivity"},
    {"0285", "Decrease Sensitivity"},
    {"0286", "Mouse Speed"},
    {"0287", "Open Mouse Control Panel"},
    {"0288", "Show Mines Positions"},
    {"0289", "File not selected"},
    {"0290", "Cannot save file"},
    {"0291", "Cannot load file"},
    {"0292", "Cannot create folder"},
    {"0293", "Cannot load folder"},
    {"0294", "Delete file"},
    {"0295", "Save"},
    {"0296", "Load"},
    {"0297", "Delete"},
    {"0298", "Save Custom Board"},
    {"0299", "Load Custom Board"},
    {"0300", "Seek Plugins at Startup (May Be Slow)"},
    {"0303", "Plugins"},
    {"0304", "Open Folder"},
    {"0305", "Game Folder"},
    {"0306", "Screenshots Folder"},
    {"0307", "Boards Folder"},
    {"0308", "Board presets Folder"},
    {"0309", "Plugins Folder"},
    {"0310", "Counter Setup"},
    {"0311", "Rows Widths"},
    {"0312", "Counter Indicators"},
    {"0313", "Read the Help file about the Counter Window Indicator's templates"},
    {"0314", "Show Counters Window's Title"},
    {"0315", "Counters"},
    {"0316", "Counters"},
    {"0317", "Add Formula"},
    {"0318", "Counter Indicator Template Formula Builder"},
    {"0319", "Help"},
    {"0322", "Clear"},
    {"0323", "Undo"},
    {"0324", "Indicator Name"},
    {"0326", "Formula Operations"},
    {"0327", "# - Text"},
    {"0328", "@ - Previous Formula"},
    {"0329", "Save template file first?"},
    {"0331", "IRC Script Setup"},
    {"0332", "Format"},
    {"0333", "Colors"},
    {"0334", "Template for Autocopying Blasted Games"},
    {"0335", "Template for Autocopying Finished Games"},
    {"0336", "List of Excluded Counters Indicators"},
    {"0337", "Copy Information"},
    {"0338", "Preview Replay"},
    {"0339", "Save Board as BMP"},
    {"0340", "Save Board as TXT"},
    {"0341", "flagging"},
    {"0342", "no-flagging"},
    {"0343", "th"},
    {"0344", "st"},
    {"0345", "nd"},
    {"0346", "rd"},
    {"0347", "Copy Time Records Info"},
    {"0348", "Copy 3BV/s Records Info"},
    {"0349", "Copy Averages Info"},
    {"0350", "Copy Today's BEG Playing Info"},
    {"0351", "Copy Today's INT Playing Info"},
    {"0352", "Copy Today's EXP Playing Info"},
    {"0353", "IRC Text Format"},
    {"0354", "Green Color Notifier on Game Over"},
    {"0355", "Show Timer While Game is Played"},
    {"0356", "3BV >="},
    {"0357", "If you wish to translate program to Your language, please, see instructions inside the language file."},
    {"0358", "Draw Mouse Chart"},
    {"0359", "Replay Mouse Chart Setup"},
    {"0360", "Use Darken Board Skin"},
    {"0361", "Show Cells"},
    {"0362", "Show Mouse Cursor Path"},
    {"0363", "Highlight Mouse Path When Buttons Pressed"},
    {"0364", "Show Left Clicks"},
    {"0365", "Show Right Clicks"},
    {"0366", "Show Double Clicks"},
    {"0367", "Mouse Cursor Path Color"},
    {"0368", "Left Clicks Color"},
    {"0369", "Right Clicks Color"},
    {"0370", "Double Clicks Color"},
    {"0371", "Reload Page"},
    {"0372", "Force New Game Start by Timer"},
    {"0373", "Beep if Time Exceeds Values"},
    {"0374", "Change Board Layout"},
    {"0375", "Silent Mode Output"},
    {"0376", "Fill"},
    {"0377", "Use Dot as the Floating Point Separator"},
    {"0378", "Number of Indices"},
    {"0379", "Show Counters Window on Game Finish"},
    {"0380", "Show Counters Window on Game End"},
    {"0381", "Use Random Smiles in IRC Reports"},
    {"0382", "Calculate Counters While Playing"},
    {"0383", "Save Table"},
    {"0384", "Congratulations with"},
    {"0385", "high score"},
    {"0386", "high scores"},
    // The program's own texts, past the keys of the first table.
    {"0387", "No games yet"},
    {"0388", "Cannot delete file"},
    {"0389", "The counters template is empty."},
    {"0390", "Add rows in Options > Preferences > Counters."},
    {"0391", "The game history is full (262,144 games): this game is not kept, and neither are the "
             "games won after it. To keep new games, clear the history on the Setup page of the "
             "statistics window (F7); a copy of the old history is kept."},
    {"", "New Record"},
    {"", "RQP"},
    {"", "IOS"},
    {"", "IOE"},
    {"", "Counter indicator name is like \"myName\". Fix it?"},
    {"", "No formula used. If you want to add formula as text, check the proper checkbox. Resume editing?"},
    {"", "unknown variables (like \"mySomething\") detected. Resume editing?"},
}};
// clang-format on

static_assert(kUITextCount == std::tuple_size_v<decltype(UITextTable)>);
// Every entry filled; keys four digits and strictly rising (UITextIndex searches them).
static_assert([] {
    // True only for exactly four ASCII digits and then the terminator: "0021" passes, while "021"
    // fails at i == 3, because '\0' is not a digit. The loop stops at the first non-digit, so it
    // never reads past a shorter key's end.
    auto digits = [](const char* k) {
        for (int i = 0; i < 4; ++i)
            if (k[i] < '0' || k[i] > '9') return false;
        return k[4] == '\0';
    };
    // Checks each of the kUITextCount entries. If any rule fails, the lambda returns false and the
    // build stops at the static_assert.
    for (std::size_t i = 0; i < kUITextCount; ++i) {
        // The table must be constexpr for this check to see its entries.
        const TUITextDefault& e = UITextDefaults[i];
        // A null key would break the string_view comparisons below and in UITextIndex.
        if (e.key == nullptr || e.text == nullptr) return false;
        // Only the first kKeyedUITextCount entries are searched by key, so only they must carry a
        // four-digit key.
        if (i < kKeyedUITextCount && !digits(e.key)) return false;
        // The entries past the keyed range must have the empty key, so that the utNewRecord...
        // enum indexes line up with them.
        if (i >= kKeyedUITextCount && e.key[0] != '\0') return false;
        // Equal-length digit strings compare in the same order as their numbers ("0386" < "0387"),
        // so this lexical check is what lower_bound needs. A repeated key fails here too, because
        // the order must be strict. Repeated texts such as "Cancel" are allowed.
        if (i > 0 && i < kKeyedUITextCount && !(std::string_view(UITextDefaults[i - 1].key) < e.key))
            return false;
    }
    // Reached only when every entry has passed.
    return true;
}());

namespace {

// This entry's loaded text gets the program name appended, and the English template writes this
// entry's line commented out.
constexpr std::string_view kAboutKey = "0021";
constexpr std::string_view kProgramName = "Minesweeper Quorlet";
// Far above any real language file (the English one is under 10 KB), as the settings file is capped.
constexpr std::uintmax_t kMaxLanguageFileSize = 1u << 20;

// Uses the saved folder when there is one, else the folder found at run time. The file name is
// joined by plain concatenation, with no separator added between folder and name.
std::string LanguageFilePath() {
    const std::string folder = Options.LastPath.empty() ? ResolveProgramFolder() : Options.LastPath;
    // Never a name relative to whatever folder the process runs in.
    if (folder.empty()) return {};
    // An empty langFileName yields just the folder, which LoadLanguageFile rejects on its own.
    return folder + Options.langFileName;
}

// The whole file as bytes; throws when it cannot be read.
std::string ReadFileBytes(const std::string& path) {
    // Binary mode keeps CR bytes as they are, so the line loop in LoadLanguageFile is the only
    // place that removes them.
    std::ifstream in(path, std::ios::binary);
    // The exception is caught in LoadLanguageFile, which then restores English.
    if (!in) throw std::runtime_error("cannot open");
    // Reads up to end of file. Reaching the end sets eofbit and failbit, which count as success
    // here.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only badbit marks a real read error.
    if (in.bad()) throw std::runtime_error("read failed");
    return bytes;
}

// Applies one "key=text" line to the live table. Lines that are not key lines are skipped without
// a log entry.
void ApplyLanguageLine(std::string_view line) {
    // A line shorter than four characters cannot hold a four-digit key and its '='. Lines starting
    // with ';', '[' or '/' are comments or section headers.
    if (line.size() < 4 || line[0] == ';' || line[0] == '[' || line[0] == '/') return;
    // The first '=' splits the line, so the text itself may contain further '=' characters.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    // Spaces are not trimmed: "0021 =x" gives the key "0021 ", which is unknown and only logged.
    std::string key(line.substr(0, eq));
    // Upper-cases ASCII letters only. A digit key is unchanged by this.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    // Only keyed entries can be found, so a language file cannot change the seven unkeyed texts.
    const int index = UITextIndex(key);
    if (index < 0) {
        // Unknown keys are logged with the whole line, converted the same way as the texts.
        DebugLog("#unknown language definition " + ByteTextToUtf8(line));
        return;
    }
    // The text runs from after the '=' to the end of the line, CR already removed; it is converted
    // from the file's bytes to UTF-8.
    std::string text = ByteTextToUtf8(line.substr(eq + 1));
    // For example, "0021=about" stores "about Minesweeper Quorlet".
    if (key == kAboutKey) text += " " + std::string(kProgramName);
    // If a key appears twice in the file, the later line wins.
    UITextTable[static_cast<std::size_t>(index)] = std::move(text);
}

} // namespace

// Copies all kUITextCount defaults, the unkeyed ones included, unlike SetDefaultTexts.
std::array<std::string, kUITextCount> DefaultUITextTable() {
    std::array<std::string, kUITextCount> table;
    for (std::size_t i = 0; i < kUITextCount; ++i)
        table[i] = UITextDefaults[i].text;
    return table;
}

// Binary search over the keyed range, which the static_assert keeps sorted.
int UITextIndex(std::string_view key) {
    // Keyed entries are sorted by key.
    const auto begin = UITextDefaults.begin();
    // The unkeyed entries lie past this end and all share the key "", so they are never
    // candidates.
    const auto end = begin + kKeyedUITextCount;
    // The comparator takes an entry and the searched key, so no TUITextDefault is built for the
    // search.
    const auto it = std::lower_bound(begin, end, key, [](const TUITextDefault& entry, std::string_view k) {
        return std::string_view(entry.key) < k;
    });
    // lower_bound gives the first key not below the searched one. For example, "0001" lands on
    // "0007", does not match, and gives -1. The empty key lands on "0000" and also gives -1.
    if (it == end || std::string_view(it->key) != key) return -1;
    // The index into UITextDefaults matches the index into UITextTable.
    return static_cast<int>(it - begin);
}

// The returned reference points into the live table, so it shows a later language load; copy the
// string if it must stay fixed.
const std::string& UIText(std::string_view key) {
    // A static object, so the reference returned for an unknown key stays valid for the whole
    // program.
    static const std::string empty;
    const int index = UITextIndex(key);
    return index < 0 ? empty : UITextTable[static_cast<std::size_t>(index)];
}

// Entries past kKeyedUITextCount keep whatever text they hold.
void SetDefaultTexts() {
    for (std::size_t i = 0; i < kKeyedUITextCount; ++i)
        UITextTable[i] = UITextDefaults[i].text;
}

// A missing file is logged and leaves English. Any exception while reading restores the defaults,
// so a file is either applied as far as it goes or not at all.
void LoadLanguageFile() {
    // Resetting first means a key the new file leaves out goes back to English, instead of keeping
    // the text of a language loaded earlier.
    SetDefaultTexts();
    try {
        const std::string path = LanguageFilePath();
        // The error_code overloads report through ec and do not throw. A failing exists() returns
        // false and is treated as a missing file.
        std::error_code ec;
        // No file name leaves the folder itself, which is no language file either.
        if (path.empty() || Options.langFileName.empty() || !std::filesystem::exists(path, ec)) {
            DebugLog("can not find prefered language file");
            return;
        }
        // A directory or device of that name is rejected before any read.
        if (!std::filesystem::is_regular_file(path, ec)) throw std::runtime_error("not a file");
        // A stray huge file would cost seconds and memory at every start.
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        // The limit is 1,048,576 bytes. A size that cannot be read is rejected as well.
        if (ec || size > kMaxLanguageFileSize) throw std::runtime_error("file too large or unreadable");
        const std::string bytes = ReadFileBytes(path);
        // The view points into bytes, which lives until the end of the try block, past the loop.
        std::string_view rest(bytes);
        // Editors that save UTF-8 may put a byte-order mark in front of the first key.
        if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
        // Splits on LF. A last line without LF is taken whole.
        while (!rest.empty()) {
            const std::size_t nl = rest.find('\n');
            std::string_view line = rest.substr(0, nl);
            // With no LF left, the rest is emptied and the loop ends after this line.
            rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
            // Files written on Windows end their lines with CR LF.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Empty lines reach ApplyLanguageLine and are skipped by its length check.
            ApplyLanguageLine(line);
        }
    } catch (const std::exception& e) {
        // An unreadable file must not fail the settings read: keep English.
        SetDefaultTexts();
        // Logs the configured file name and the exception's message, such as "not a file" or
        // "cannot open".
        DebugLog("#cannot read language file " + Options.langFileName + ": " + e.what());
    }
}

// Run at program end, after which the table holds only empty strings.
void ClearTextTable() {
    // Swapping with a temporary frees each string's storage; clear() would keep the capacity.
    for (std::string& text : UITextTable)
        std::string().swap(text);
}

// Builds the text in the format the loader reads, so loading the result gives back the English
// defaults.
std::string EnglishLanguageFileText() {
    std::ostringstream out;
    // Each header line starts with ';' or '[', so ApplyLanguageLine skips it.
    const char* header[] = {
        "; Minesweeper Quorlet language file: English, the built-in texts.",
        "; To translate: copy this file to a new name ending in .lng in the program folder,",
        "; replace the text after each \"=\" and keep the four-digit key in front of it.",
        "; Then choose the file in Preferences, page Language.",
        "; A key left out keeps its English text. Lines starting with ; [ or / are ignored.",
        "; 0021 is the About window's caption; the program name is added after its text.",
        "; It is commented out here so that this file leaves the English caption as it is:",
        "; remove the ; in front of it when you translate it.",
        "[English]",
    };
    // Written with CR LF; the loader removes the CR again.
    for (const char* line : header)
        out << line << "\r\n";
    // Only keyed entries are written, because the loader cannot apply the unkeyed ones.
    for (std::size_t i = 0; i < kKeyedUITextCount; ++i) {
        // A line starting with ';' is a comment to the loader. Without it, loading this file would
        // keep the caption while the About key's rule appended the program name to it a second
        // time.
        if (kAboutKey == UITextDefaults[i].key) out << ';';
        // For example, this writes "0007=game win at".
        out << UITextDefaults[i].key << '=' << UITextDefaults[i].text << "\r\n";
    }
    return out.str();
}

// Writes the English template once. Whether an existing file has the same content is never
// checked.
void InstallEnglishLanguageFile() {
    try {
        // Unlike LanguageFilePath, this does not fall back to the run-time program folder; without
        // a saved folder it writes nothing.
        if (Options.LastPath.empty()) return;
        const std::string path = Options.LastPath + kEnglishLanguageFileName;
        std::error_code ec;
        // If it cannot be told whether the file exists, nothing is written, so an existing file is
        // never overwritten.
        if (std::filesystem::exists(path, ec) || ec) return;
        // SafeWriteFile fills this with the reason for a failure, which goes to the log.
        std::string why;
        if (!SafeWriteFile(path, EnglishLanguageFileText(), &why))
            DebugLog(std::string("#cannot write ") + kEnglishLanguageFileName + ": " + why);
    } catch (const std::exception& e) {
        // Catches exceptions thrown while building the path or the text, so the caller never sees
        // one.
        DebugLog(std::string("#cannot write ") + kEnglishLanguageFileName + ": " + e.what());
    }
}

} // namespace quorlet
