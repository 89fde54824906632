/*
 * Saves a replay automatically at the end of a game when a rule in the player's template matches.
 * The template is kept in AutosaveTemplateLines, read from a file under Options.LastPath or taken
 * from the built-in default, and is read in fixed triples: a condition line, a file-name template
 * line and a PATH= folder line. AutoSaveReplayByTemplate gathers the game's facts.
 * FindAutosaveRule evaluates each triple's condition in turn, and SaveWithRule expands the name,
 * picks the folder and writes the .qvf file. AutosaveTemplateUnread is set when the file exists
 * but cannot be read, and it stops SaveAutosaveTemplate from writing the default over that file.
 */
#include "core/autosave.h"

#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "core/FData.h"
#include "core/debuglog.h"
#include "core/endgame.h"
#include "core/fileread.h"
#include "core/nametemplate.h"
#include "core/playback.h"
#include "core/qvf.h"
#include "core/safewrite.h"
#include "core/uihooks.h"

namespace quorlet {

namespace {

namespace fs = std::filesystem;

// Upper-cases ASCII letters and folds each run of spaces into one, so matching ignores case and
// spacing: "mode=1  and time<10" becomes "MODE=1 AND TIME<10". A single leading space is kept.
std::string UpperCollapsed(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

enum class TValue { Time, Bbbv, Rate, Completion };

// One recognised clause: the keyword text, whether it is an OR clause (holding saves at once) or
// an AND clause (failing skips at once), and which fact it tests.
struct TClause {
    std::string_view keyword;
    bool isOr;
    TValue value;
};

// The fixed order in which the clauses are evaluated.
constexpr TClause kClauses[] = {
    {"AND TIME", false, TValue::Time},   {"OR TIME", true, TValue::Time},
    {"AND 3BV", false, TValue::Bbbv},    {"OR 3BV", true, TValue::Bbbv},
    {"AND 3BV/S", false, TValue::Rate},  {"OR 3BV/S", true, TValue::Rate},
    {"AND COMPLETION", false, TValue::Completion}, {"OR COMPLETION", true, TValue::Completion},
};

// A whole number of digits; false on overflow or no digit.
bool ReadWhole(std::string_view digits, long double& out) {
    if (digits.empty()) return false;
    int64_t v = 0;
    for (char c : digits) {
        // The caller passes only digits. The check keeps v within the int32 range, so "2147483647"
        // is read and "2147483648" fails before the multiply.
        if (v > (std::numeric_limits<int32_t>::max() - (c - '0')) / 10) return false;
        v = v * 10 + (c - '0');
    }
    out = static_cast<long double>(v);
    return true;
}

// Digits with at most one decimal separator ("," as the template is written, or "."), read by
// hand so that the locale never matters.
bool ReadDecimal(std::string_view text, long double& out) {
    // Only the integer part is capped, and a value above 1e12 fails. Each fraction digit adds a
    // shrinking scale, so "2,5" gives 2 + 5 x 0.1 = 2.5. Two separators fail, and text with no
    // digit, such as ",", returns false.
    long double whole = 0, scale = 1;
    bool separator = false, digit = false;
    for (char c : text) {
        if (c == ',' || c == '.') {
            if (separator) return false;
            separator = true;
            continue;
        }
        digit = true;
        if (separator) {
            scale /= 10;
            whole += (c - '0') * scale;
        } else {
            whole = whole * 10 + (c - '0');
            if (whole > 1e12L) return false;
        }
    }
    out = whole;
    return digit;
}

// Any operator not listed is taken as "<>". The evaluator passes only operators that
// IsTestingOperator accepts.
bool Compare(long double a, std::string_view op, long double b) {
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "=") return a == b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    return a != b; // "<>"
}

bool IsTestingOperator(std::string_view op) {
    return op == "<" || op == ">" || op == "=" || op == "<=" || op == ">=" || op == "<>";
}

// OR time clauses compare timeOr and AND time clauses compare timeAnd, so with the recorder-style
// timer an OR test sees one second more.
long double FactValue(const TAutosaveFacts& f, TValue value, bool isOr) {
    switch (value) {
    case TValue::Time: return static_cast<long double>(isOr ? f.timeOr : f.timeAnd);
    case TValue::Bbbv: return static_cast<long double>(f.bbbv);
    case TValue::Rate: return f.rate;
    case TValue::Completion: return static_cast<long double>(f.completion);
    }
    return 0;
}

// Either kind of line makes its whole triple ignored in FindAutosaveRule.
bool IgnoredLine(const std::string& line) {
    return line.empty() || line[0] == ';';
}

// Ends a line at CR, LF or a CRLF pair, so "a\r\nb" gives two lines. A blank line between two
// terminators stays as an empty string, a final terminator adds no empty line, and unterminated
// trailing text becomes the last line.
std::vector<std::string> SplitTemplateLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text, start, i - start);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text, start);
    return lines;
}

// Names a triple by its zero-based first index and the index two further on: 9 gives "9-11".
std::string LinesText(std::size_t first) {
    return std::to_string(first) + "-" + std::to_string(first + 2);
}

// The name template is the line after first, and the PATH= line is the one after that.
void SaveWithRule(std::size_t first, const TAutosaveFacts& facts) {
    const std::string& nameLine = AutosaveTemplateLines[first + 1];
    // A <BOARD> tag, matched regardless of case, also asks the UI to save the board, but only when
    // that hook is set.
    if (UpperCollapsed(nameLine).find("<BOARD>") != std::string::npos && UiHooks.SaveBoardCommand)
        UiHooks.SaveBoardCommand();
    const std::string folder = AutosaveFolder(AutosaveTemplateLines[first + 2]);
    std::string name = ExpandNameTemplate(nameLine, folder);
    // An unfinished game's file name begins with "#" (inside a folder the name may give).
    if (facts.completion < 100) {
        // The mark goes after the last '/', so "sub/Exp_12" becomes "sub/#Exp_12".
        const std::size_t slash = name.find_last_of('/');
        name.insert(slash == std::string::npos ? 0 : slash + 1, "#");
    }
    const std::string path = FreeNumberedFileName(folder + name, ".qvf");
    std::error_code ec;
    // An existing file is never overwritten. An error from exists leaves it false, so the save is
    // still tried.
    const bool saved = !fs::exists(fs::u8path(path), ec) && SaveReplayFile(path);
    if (!saved) {
        DebugLog("#replay save automation failed for condition at lines " + LinesText(first));
        return;
    }
    // The writer has turned the counters window green.
    DebugLog("replay save automation done for condition at lines " + LinesText(first));
}

} // namespace

std::vector<std::string> DefaultAutosaveTemplate() {
    // The nine comment lines fill three ignored triples, so the rules start at index 9 and stay
    // aligned with the fixed triple reading. Each rule requires a finished board (completion=100)
    // under a time limit for its mode.
    const std::string rule = "<mode>_<time>_3BV=<3bv>_3BVs=<3bv/s>_<name>";
    return {"; this is default automatical replay saving template",
            "; for Minesweeper Quorlet",
            "; format is easy - lines comes in triples:",
            "; line1: conditions when saving needed",
            "; line2: replay file name template",
            "; line3: PATH=<folder>",
            ";",
            "; triples containing first \";\" ignored ",
            "; file is read exceptionally by triples",
            "mode=1 and time<10 and completion=100",
            rule,
            "PATH=replays",
            "mode=2 and time<50 and completion=100",
            rule,
            "PATH=replays",
            "mode=3 and time<150 and completion=100",
            rule,
            "PATH=replays"};
}

// With an empty LastPath the result is just the file name, and the loader and the saver both check
// LastPath first.
std::string AutosaveTemplatePath() {
    std::string folder = Options.LastPath;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + kAutosaveTemplateFileName;
}

void SetDefaultAutosaveTemplate() {
    AutosaveTemplateLines = DefaultAutosaveTemplate();
    // Clearing the unread mark lets SaveAutosaveTemplate write these lines out.
    AutosaveTemplateUnread = 0;
}

void LoadAutosaveTemplate() {
    const std::string path = AutosaveTemplatePath();
    std::error_code ec;
    // A missing file, or an error while checking for it, falls back to the default without the
    // unread mark, so a later save creates the file.
    if (Options.LastPath.empty() || !fs::exists(fs::u8path(path), ec)) {
        DebugLog("#error loading automatic saving template. applying default");
        SetDefaultAutosaveTemplate();
        return;
    }
    std::string text;
    // kMaxAutosaveTemplateBytes bounds the read. A read that fails leaves the default in memory.
    if (!ReadRegularFile(path, kMaxAutosaveTemplateBytes, text)) {
        DebugLog("#error loading automatic saving template. applying default");
        SetDefaultAutosaveTemplate();
        // The player's file is kept: the default is not written over it.
        AutosaveTemplateUnread = 1;
        return;
    }
    AutosaveTemplateLines = SplitTemplateLines(text);
    AutosaveTemplateUnread = 0;
}

bool SaveAutosaveTemplate() {
    // With no LastPath there is nowhere to write, and this counts as success. An unread file that
    // is still present is also left alone and reported as success.
    if (Options.LastPath.empty()) return true;
    std::error_code ec;
    if (AutosaveTemplateUnread && fs::exists(fs::u8path(AutosaveTemplatePath()), ec)) return true;
    // This also removes the empty lines from the in-memory template, so later rule lookups read
    // the compacted list in triples.
    DropEmptyAutosaveTemplateLines();
    std::string text;
    for (const std::string& line : AutosaveTemplateLines)
        text += line + "\r\n";
    std::string why;
    if (!SafeWriteFile(AutosaveTemplatePath(), text, &why)) {
        DebugLog("#error savining automatic saving template");
        DebugLog("#" + why);
        return false;
    }
    return true;
}

void DropEmptyAutosaveTemplateLines() {
    const std::size_t before = AutosaveTemplateLines.size();
    std::erase_if(AutosaveTemplateLines, [](const std::string& line) { return line.empty(); });
    const std::size_t dropped = before - AutosaveTemplateLines.size();
    if (dropped > 0) DebugLog(std::to_string(dropped) + " empty lines in automatic saving template deleted");
}

// Removes the characters Windows forbids in names, '/' included, so "PATH=a/b" names one folder
// "ab" and never a nested path.
std::string StripIllegalPathChars(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (std::string_view("\\/:?*\"<>|").find(c) == std::string_view::npos) out += c;
    return out;
}

TAutosaveFacts CurrentAutosaveFacts() {
    TAutosaveFacts f;
    // Levels past glCustom are clamped to it, and the result is one-based: GameLevel 0 gives mode
    // 1.
    f.mode = static_cast<uint8_t>(std::min<uint8_t>(GameLevel, glCustom) + 1);
    f.timeAnd = GameClock.seconds;
    f.timeOr = GameClock.seconds + (Options.doRecorderStyleTimer ? 1 : 0);
    // A board 3BV of zero is read as 1, so the completion division below never divides by zero.
    f.bbbv = Board3BV == 0 ? 1 : Board3BV;
    // Used only to detect a zero elapsed time, for which the rate is 0.
    const uint32_t hundredths = GameClock.seconds * 100u + GameClock.hundredths;
    // The rate is 3BV per second, from the solved 3BV and the clock: 30 solved in 12.50 s gives
    // 2.4.
    f.rate = hundredths == 0
                 ? 0.0f
                 : static_cast<float>(Solved3BV / (GameClock.seconds + GameClock.hundredths / 100.0L));
    // Completion is a whole percentage, truncated: 45 of 60 gives 75. The 64-bit product avoids
    // overflow.
    f.completion = int64_t{Solved3BV} * 100 / f.bbbv;
    return f;
}

TClauseVerdict EvaluateAutosaveCondition(const std::string& condition, const TAutosaveFacts& facts) {
    const std::string line = UpperCollapsed(condition);
    // Each MODE=n that appears must equal the game's mode, or the triple is skipped.
    for (int mode = 1; mode <= 4; ++mode)
        if (line.find("MODE=" + std::to_string(mode)) != std::string::npos && facts.mode != mode)
            return TClauseVerdict::Skip;
    // Clauses are tried in kClauses order, not in the order they are written, and only the first
    // occurrence of each keyword counts. So in "mode=2 and 3bv>100 or time<30", with time 25 and
    // 3BV 80, OR TIME is tested before AND 3BV and the triple saves.
    for (const TClause& clause : kClauses) {
        const std::size_t at = line.find(clause.keyword);
        if (at == std::string::npos) continue;
        std::size_t i = at + clause.keyword.size();
        if (i >= line.size()) continue;
        std::string op(1, line[i]);
        // The operator is one character, plus a second when that is '=' or '>', giving "<=", ">="
        // or "<>". A form such as "=>" is rejected below, and "AND 3BV" found inside "AND 3BV/S"
        // is dropped because '/' is not an operator.
        if (i + 1 < line.size() && (line[i + 1] == '=' || line[i + 1] == '>')) op += line[i + 1];
        if (!IsTestingOperator(op)) continue;
        i += op.size();
        std::size_t end = i;
        const bool decimal = clause.value == TValue::Rate;
        while (end < line.size() && (IsDigit(line[end]) || (decimal && (line[end] == ',' || line[end] == '.'))))
            ++end;
        long double number = 0;
        const std::string_view digits = std::string_view(line).substr(i, end - i);
        // A clause with a valid operator but no readable number, such as "time<" or a value past
        // the int32 range, marks the whole template broken.
        if (!(decimal ? ReadDecimal(digits, number) : ReadWhole(digits, number))) return TClauseVerdict::Broken;
        const bool holds = Compare(FactValue(facts, clause.value, clause.isOr), op, number);
        if (clause.isOr && holds) return TClauseVerdict::Save;
        if (!clause.isOr && !holds) return TClauseVerdict::Skip;
    }
    // No clause decided the result, because every AND clause held or none was recognised, so the
    // triple saves.
    return TClauseVerdict::Save;
}

std::optional<std::size_t> FindAutosaveRule(const std::vector<std::string>& lines, const TAutosaveFacts& facts) {
    // Triples start at index 0 in steps of 3. A trailing group of one or two lines is never read.
    for (std::size_t first = 0; first + 2 < lines.size(); first += 3) {
        if (IgnoredLine(lines[first]) || IgnoredLine(lines[first + 1]) || IgnoredLine(lines[first + 2]))
            continue;
        // An over-long name line skips its triple and does not end the search.
        if (lines[first + 1].size() > kMaxAutosaveNameLine) continue;
        switch (EvaluateAutosaveCondition(lines[first], facts)) {
        case TClauseVerdict::Save: return first;
        case TClauseVerdict::Skip: break;
        // A broken condition ends the whole search, and later triples are not tried.
        case TClauseVerdict::Broken: return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string AutosaveFolder(const std::string& folderLine) {
    const std::string base = Options.LastPath;
    // The prefix test ignores case. A line without the prefix, or with nothing usable after it,
    // saves straight into LastPath.
    if (folderLine.size() < 5 || UpperCollapsed(folderLine.substr(0, 5)) != "PATH=") return base;
    std::string rest = StripIllegalPathChars(folderLine.substr(5));
    if (rest.empty()) return base;
    // "." and ".." would name the program folder or leave it.
    if (rest.find_first_not_of('.') == std::string::npos) rest.assign(rest.size(), '_');
    // A folder that cannot be created falls back to LastPath. On success the folder is returned
    // with a trailing '/', ready for the name to be appended.
    if (!MakeFolders(base + rest)) {
        DebugLog("#could not create directory: " + rest);
        return base;
    }
    return base + rest + "/";
}

void AutoSaveReplayByTemplate() {
    // The options' automatic replay saving; the high-score copy is not gated by it.
    if (!Options.doCond || ReplayMode || Options.LastPath.empty()) return;
    // An unranked game is saved only when it is clean.
    if (IsGameUnranked() && !IsGameClean()) return;
    try {
        const TAutosaveFacts facts = CurrentAutosaveFacts();
        if (const auto first = FindAutosaveRule(AutosaveTemplateLines, facts)) SaveWithRule(*first, facts);
    } catch (...) {
        // A template that breaks the evaluator saves nothing; the game's end goes on.
    }
}

} // namespace quorlet
