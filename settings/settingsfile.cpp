/*
 * Reads and writes the settings file, a sectioned key=value text with CR LF line ends. kSections
 * lists each section's keys with member pointers into tOptionsSet. SaveSettings walks it to build
 * the whole file in memory, adds a checksum line and writes it once. LoadSettings applies the
 * defaults and then matches each line's upper-cased key through ReaderKeys. A file that cannot be
 * read, or whose checksum does not match, is moved aside under a free backup name and the defaults
 * stay. Changes to the program folder can be collected in TSettingsFolderChanges and made later by
 * MakeSettingsFolderChanges. RecordToWrite takes window places from the live windows through
 * UiHooks.
 */
#include "settings/settingsfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "core/FData.h"
#include "core/autosave.h"
#include "core/board.h"
#include "core/commandline.h"
#include "core/debuglog.h"
#include "core/layout.h"
#include "core/nametemplate.h"
#include "core/safewrite.h"
#include "settings/FCap.h"
#include "settings/options.h"
#include "settings/playerid.h"
#include "stats/counters.h"
#include "stats/countersdock.h"

namespace quorlet {

namespace {

namespace fs = std::filesystem;
using O = tOptionsSet;

// A key as written to the file, with the field its value comes from and goes to.
struct TFileKey {
    const char* Key;
    TOptionRef Field;
};

// One bracketed section: its name and a pointer and count over its key array.
struct TFileSection {
    const char* Name;
    const TFileKey* Keys;
    size_t Count;
};

// Every key in the order the file lists it; the reader matches the same names upper-cased.
constexpr TFileKey kGlobals[] = {
    {"CounterRefresh", &O::CounterRefresh},
    {"LastPath", &O::LastPath},
    {"posMainX", &O::posMainX},
    {"posMainY", &O::posMainY},
    {"posCountersX", &O::posCountersX},
    {"posCountersY", &O::posCountersY},
    {"posProgressBarX", &O::posProgressBarX},
    {"posProgressBarY", &O::posProgressBarY},
    {"posHistX", &O::posHistX},
    {"posHistY", &O::posHistY},
    {"posHistW", &O::posHistW},
    {"posHistH", &O::posHistH},
};
constexpr TFileKey kRecords[] = {
    {"hsBegTime", &O::hsBegTime}, {"hsBegName", &O::hsBegName}, {"hsBegJump", &O::hsBegJump},
    {"hsBeg3bvs", &O::hsBeg3bvs}, {"hsIntTime", &O::hsIntTime}, {"hsIntName", &O::hsIntName},
    {"hsIntJump", &O::hsIntJump}, {"hsInt3bvs", &O::hsInt3bvs}, {"hsExpTime", &O::hsExpTime},
    {"hsExpName", &O::hsExpName}, {"hsExpJump", &O::hsExpJump}, {"hsExp3bvs", &O::hsExp3bvs},
};
constexpr TFileKey kPlayer[] = {
    {"ShowIDText", &O::ShowIDText},
    {"UserIDText", &O::UserIDText},
    {"doHistoryLog", &O::doHistoryLog},
    {"doDotSeparator", &O::doDotSeparator},
    {"doCalculateCounters", &O::doCalculateCounters},
    {"ReplayName", &O::ReplayName},
    {"BegName", &O::BegName},
    {"IntName", &O::IntName},
    {"ExpName", &O::ExpName},
    {"CusName", &O::CusName},
    {"ReplayFileName", &O::ReplayFileName},
    {"CountryNumber", &O::CountryNumber},
    {"CustomTimeZone", &O::CustomTimeZone},
    {"CursorFileName", &O::CursorFileName},
};
constexpr TFileKey kGameStyle[] = {
    {"doStartUpMode", &O::doStartUpMode},
    {"skinNumber", &O::skinNumber},
    {"skinTimerNumber", &O::skinTimerNumber},
    {"doMarks", &O::doMarks},
    {"doRecorderStyleTimer", &O::doRecorderStyleTimer},
    {"doShowTenths", &O::doShowTenths},
    {"doTimer", &O::doTimer},
    {"doBoardClearance", &O::doBoardClearance},
    {"seClearanceCompl", &O::seClearanceCompl},
    {"doClearanceOnMiddleBtn", &O::doClearanceOnMiddleBtn},
    {"doClearanceOnLeftBtn", &O::doClearanceOnLeftBtn},
    {"doFillFlags", &O::doFillFlags},
    {"doShowEquals", &O::doShowEquals},
    {"doForcedNewGame", &O::doForcedNewGame},
    {"doFNGB", &O::doFNGB},
    {"doFNGI", &O::doFNGI},
    {"doFNGE", &O::doFNGE},
    {"doBeepIfTimeExceedsValues", &O::doBeepIfTimeExceedsValues},
};
constexpr TFileKey kSystem[] = {
    {"doHighPriority", &O::doHighPriority},
    {"doBitBlt", &O::doBitBlt},
    {"doEnableBossKey", &O::doEnableBossKey},
    {"doClipCursor", &O::doClipCursor},
    {"doProhibitMultInstances", &O::doProhibitMultInstances},
    {"doSeekPlugins", &O::doSeekPlugins},
};
constexpr TFileKey kCheatMode[] = {
    {"doDisableTimer", &O::doDisableTimer},
    {"doAutoFlag", &O::doAutoFlag},
    {"doDisableGroupOpen", &O::doDisableGroupOpen},
    {"doDisableRightClicks", &O::doDisableRightClicks},
    {"doInfiniteLives", &O::doInfiniteLives},
    {"doShowProbabilities", &O::doShowProbabilities},
    {"doShowMinesPos", &O::doShowMinesPos},
    {"doShow3BVAfterGameStart", &O::doShow3BVAfterGameStart},
    {"doApprox3BV", &O::doApprox3BV},
    {"doApprox3BV2", &O::doApprox3BV2},
    {"doMustHave7", &O::doMustHave7},
    {"doMustHave8", &O::doMustHave8},
    {"se3BVValue", &O::se3BVValue},
    {"se3BVValue2", &O::se3BVValue2},
    {"seAttemptsValue", &O::seAttemptsValue},
};
constexpr TFileKey kLanguage[] = {{"langFileName", &O::langFileName}};
constexpr TFileKey kAutomation[] = {{"doCond", &O::doCond}};
constexpr TFileKey kCounter[] = {
    {"widthCr1", &O::widthCr1},
    {"widthCr2", &O::widthCr2},
    {"heightCr3", &O::heightCr3},
    {"doShowCounters", &O::doShowCounters},
    {"doShowCountersTitle", &O::doShowCountersTitle},
    {"doShowCntGreenBorder", &O::doShowCntGreenBorder},
    {"doCountersOnFinish", &O::doCountersOnFinish},
    {"doCountersOnEnd", &O::doCountersOnEnd},
};
constexpr TFileKey kMultiplayer[] = {
    {"doBlockChat", &O::doBlockChat},
    {"doProcListGrab", &O::doProcListGrab},
    {"doSysInfGrab", &O::doSysInfGrab},
};
constexpr TFileKey kIrcScript[] = {
    {"doIRCtype", &O::doIRCtype},
    {"cbIRCColor1", &O::cbIRCColor1},
    {"cbIRCColor2", &O::cbIRCColor2},
    {"cbBlastedCopyTemplate", &O::cbBlastedCopyTemplate},
    {"cbFinishedCopyTemplate", &O::cbFinishedCopyTemplate},
    {"cbUseSmiles", &O::cbUseSmiles},
    {"cbCountersExcludeList", &O::cbCountersExcludeList},
    {"mCntExcludeList", &O::mCntExcludeList},
    {"cbSilentMode", &O::cbSilentMode},
};
constexpr TFileKey kMouseChart[] = {
    {"DoChangeLayout", &O::DoChangeLayout},
    {"DarkenBoard", &O::DarkenBoard},
    {"mpShowCells", &O::mpShowCells},
    {"ShowMousePath", &O::ShowMousePath},
    {"ShowDownState", &O::ShowDownState},
    {"ShowLeftCl", &O::ShowLeftCl},
    {"ShowRightCl", &O::ShowRightCl},
    {"ShowDoubleCl", &O::ShowDoubleCl},
    {"mPathColor", &O::mPathColor},
    {"mpLColor", &O::mpLColor},
    {"mpRColor", &O::mpRColor},
    {"mpDColor", &O::mpDColor},
};

// Takes the count from the array's own size, so a section's key count cannot drift from its array.
template <size_t N> constexpr TFileSection Section(const char* name, const TFileKey (&keys)[N]) {
    return {name, keys, N};
}

// The write order of the sections. ReaderKeys ignores section headers and pools the keys of every
// section, so a key name used twice would only reach its first field (emplace keeps the first).
constexpr TFileSection kSections[] = {
    Section("GLOBALS", kGlobals),      Section("RECORDS", kRecords),
    Section("PLAYER", kPlayer),        Section("GAME STYLE", kGameStyle),
    Section("SYSTEM", kSystem),        Section("CHEAT MODE", kCheatMode),
    Section("LANGUAGE", kLanguage),    Section("AUTOMATION", kAutomation),
    Section("COUNTER", kCounter),      Section("MULTIPLAYER", kMultiplayer),
    Section("IRC_SCRIPT", kIrcScript), Section("MOUSE_CHART", kMouseChart),
};

// Line end for writing. The reader strips one trailing CR, so files with LF-only lines read the
// same.
constexpr const char* kEol = "\r\n";
// Takes the place of a player ID read from the file that IsPlayerIdAllowed refuses.
constexpr const char* kRefusedPlayerIdText = "Player ID Text was not correct. Press F5 for setup";
// Far above any real settings file; keeps a stray huge file from being read into memory.
constexpr std::uintmax_t kMaxSettingsFileSize = 1u << 20;

// Byte-wise toupper through unsigned char, so only single-byte letters change and UTF-8 bytes pass
// through.
std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A whole decimal number with an optional sign, within 32 bits; throws otherwise.
int32_t ParseWholeNumber(std::string_view text) {
    // The sign is taken off by hand because from_chars rejects a leading '+'.
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int64_t value = 0;
    // Parsed into 64 bits so a value just past 32 bits still parses and then fails the range check
    // below. A value past 64 bits fails here through ec.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars would accept a '-' after the stripped sign, so "--5" is caught by requiring a
    // digit first. Empty text, a lone sign, leading spaces and trailing characters such as "5 "
    // all throw.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        !std::isdigit(static_cast<unsigned char>(digits.front())))
        throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    // Negating after the parse lets "-2147483648" through: 2147483648 is parsed, then negated into
    // range.
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    return static_cast<int32_t>(value);
}

// Folders are dropped whichever separator the file was written with.
std::string FileNamePart(const std::string& value) {
    // The colon is a cut point too, so "C:\lang\en.lng", "x/en.lng" and "C:en.lng" all give
    // "en.lng".
    const size_t cut = value.find_last_of("/\\:");
    return cut == std::string::npos ? value : value.substr(cut + 1);
}

// Numbers print through int64_t, so a uint8_t field such as 200 is written as "200", not as a
// character. Bools are written as "1" or "0".
std::string ValueText(const tOptionsSet& record, const TOptionRef& field) {
    return std::visit(
        [&record](auto member) -> std::string {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, std::string>)
                return record.*member;
            else if constexpr (std::is_same_v<T, bool>)
                return BoolToBitText(record.*member);
            else
                return std::to_string(static_cast<int64_t>(record.*member));
        },
        field);
}

// Only the exact text "1" makes a bool true. A number goes through uint32_t into the field's
// width, so "-1" in a uint8_t field gives 255. Text that is not a whole number throws, and
// LoadSettings then takes its rejection path for the whole file.
void StoreValue(const TOptionRef& field, const std::string& value) {
    std::visit(
        [&value](auto member) {
            using T = std::remove_reference_t<decltype(Options.*member)>;
            if constexpr (std::is_same_v<T, std::string>)
                Options.*member = value;
            else if constexpr (std::is_same_v<T, bool>)
                Options.*member = BitTextToBool(value);
            else // truncated to the field's width, as the file format has always done
                Options.*member = static_cast<T>(static_cast<uint32_t>(ParseWholeNumber(value)));
        },
        field);
}

const std::unordered_map<std::string, TOptionRef>& ReaderKeys() {
    // Built on first use and kept for the run. LastPath is left out, so a LASTPATH line is ignored
    // and the folder stays what it was before the read.
    static const std::unordered_map<std::string, TOptionRef> keys = [] {
        std::unordered_map<std::string, TOptionRef> map;
        for (const TFileSection& section : kSections)
            for (size_t i = 0; i < section.Count; ++i)
                if (section.Keys[i].Field != TOptionRef(&O::LastPath))
                    map.emplace(UpperCase(section.Keys[i].Key), section.Keys[i].Field);
        return map;
    }();
    return keys;
}

// The message of the exception being handled.
std::string CurrentErrorText() {
    // Must be called inside a catch handler: a bare throw with no exception being handled ends the
    // program through std::terminate.
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string SettingsPath() {
    // Joined by plain concatenation, with no separator added between folder and name.
    return Options.LastPath + kSettingsFileName;
}

// The settings file under any letter case, the exact spelling first; empty when there is none.
std::string FindSettingsFile() {
    // The exact spelling is tried first so the folder scan is needed only when it is missing.
    // Directory errors end the scan and give an empty result.
    std::error_code ec;
    const fs::path exact = SettingsPath();
    if (fs::is_regular_file(exact, ec)) return exact.string();
    const std::string wanted = UpperCase(kSettingsFileName);
    for (fs::directory_iterator it(Options.LastPath, ec), end; !ec && it != end; it.increment(ec))
        if (UpperCase(it->path().filename().string()) == wanted && it->is_regular_file(ec))
            return it->path().string();
    return {};
}

std::string DateStamp() {
    return ExpandNameTemplate("<DD>.<MM>.<YY>");
}

std::string SavedStamp() {
    return ExpandNameTemplate("<DDD>, <DD> <MMM> <YYYY> at <HH>:<MIN>:<SEC>");
}

// Moves the rejected file aside under a name not yet taken, so no second rejection loses it.
void KeepRejectedFile(const std::string& path) {
    // Tries the stem with ".dat" first, then "_(001)" up to "_(998)". For example, if the plain
    // name and _(001) are both taken, the file becomes _(002).
    const std::string stem = "quorlet_backup_" + DateStamp();
    std::string name = stem + ".dat";
    std::error_code ec;
    // When the loop ends with k past 998 the last name is still taken, and the check below gives
    // up rather than overwrite it.
    for (int k = 1; k <= 998 && fs::exists(Options.LastPath + name, ec); ++k) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_(%03d)", k);
        name = stem + suffix + ".dat";
    }
    DebugLog("#old configuration file saved as /" + name);
    if (fs::exists(Options.LastPath + name, ec)) {
        DebugLog("#can not save old configuration file: no free backup name");
        return;
    }
    // A rename within the same folder. An error leaves the rejected file where it is, under its
    // own name.
    fs::rename(path, Options.LastPath + name, ec);
    if (ec) {
        DebugLog("#can not save old configuration file as " + name + ": " + ec.message());
        return;
    }
    // Else a power loss can bring the rejected file back in place of the defaults' save.
    SyncFolderOf(Options.LastPath + name);
}

// Hooks left empty make this and LoadOptionsWindow do nothing.
void ApplyTextsToWindows() {
    if (UiHooks.ApplyTexts) UiHooks.ApplyTexts();
}

void LoadOptionsWindow() {
    if (UiHooks.LoadOptionsWindow) UiHooks.LoadOptionsWindow();
}

void ApplyDefaultsAndTexts() {
    // Texts are reset after the settings and only then pushed to the windows, so the windows show
    // the default texts.
    ApplyDefaultSettings();
    SetDefaultTexts();
    ApplyTextsToWindows();
}

// The settings as written, with the window positions taken from the windows that exist.
tOptionsSet RecordToWrite() {
    // Works on a copy, so Options itself keeps the places it had. With no WindowRect hook the
    // record is written as it stands.
    tOptionsSet out = Options;
    if (!UiHooks.WindowRect) return out;
    if (UiHooks.WindowPlacesKnown && !UiHooks.WindowPlacesKnown()) {
        // Only the sizes are the player's; the places are where the last session that had them
        // left them.
        if (std::optional<TWindowRect> history = UiHooks.WindowRect(TWindowKind::History)) {
            out.posHistW = history->Width;
            out.posHistH = history->Height;
        }
        return out;
    }
    const std::optional<TScreenSize> screen = CurrentScreenSize();
    std::optional<TWindowRect> main = UiHooks.WindowRect(TWindowKind::Main);
    if (main) {
        if (screen) {
            const TWindowRect before = *main;
            // The live main window is moved as well when KeepOnScreen shifts it, so what is
            // written matches where the window is.
            KeepOnScreen(*main, *screen);
            if ((main->Left != before.Left || main->Top != before.Top) && UiHooks.MoveWindow)
                UiHooks.MoveWindow(TWindowKind::Main, main->Left, main->Top);
        }
        out.posMainX = main->Left;
        out.posMainY = main->Top;
    }
    if (std::optional<TWindowRect> counters = UiHooks.WindowRect(TWindowKind::Counters)) {
        out.posCountersX = counters->Left;
        out.posCountersY = counters->Top;
        if (main) {
            // The next start opens the start-up level's board, not a custom one: a window docked
            // against the main window now is written where it stands docked against that one.
            const uint8_t level = std::min<uint8_t>(Options.doStartUpMode, glExpert);
            const int32_t columns = kLevelSizes[level].lastColumn + 1;
            const int32_t wider = ComputeMainLayout(columns, 8, Options.ShowIDText).clientWidth -
                                  ComputeMainLayout(LastColumn + 1, 8, Options.ShowIDText).clientWidth;
            if (wider != 0) {
                // Same corner as now, only the width the start-up board will have.
                // KeepCountersDocked then gives the counters place against that window.
                const TWindowRect next{main->Left, main->Top, main->Width + wider, main->Height};
                const TWindowRect at =
                    KeepCountersDocked(*counters, *main, next, counters->Width, counters->Height, screen);
                out.posCountersX = at.Left;
                out.posCountersY = at.Top;
            }
        }
    }
    // Until the player moves the playback bar, the default place is written: it shows below the
    // main window, whatever the main window's size then.
    if (std::optional<TWindowRect> bar = UiHooks.WindowRect(TWindowKind::ProgressBar);
        bar && !ProgressBarPlaceDefault) {
        out.posProgressBarX = bar->Left;
        out.posProgressBarY = bar->Top;
    }
    if (std::optional<TWindowRect> history = UiHooks.WindowRect(TWindowKind::History)) {
        out.posHistX = history->Left;
        out.posHistY = history->Top;
        out.posHistW = history->Width;
        out.posHistH = history->Height;
    }
    return out;
}

} // namespace

std::string BoolToBitText(bool flag) {
    return flag ? "1" : "0";
}

// Anything but exactly "1" is false, so "true", " 1" and "01" read as false.
bool BitTextToBool(std::string_view text) {
    return text == "1";
}

// Parses as ParseWholeNumber does, then keeps the low byte: "-1" gives 255 and "256" gives 0.
// Non-numbers throw.
uint8_t TextToByte(std::string_view text) {
    return static_cast<uint8_t>(static_cast<uint32_t>(ParseWholeNumber(text)));
}

int BoolToInt(bool flag) {
    return flag ? 1 : 0;
}

int32_t BoolToChecksumWeight(bool flag) {
    return flag ? 13 : 29;
}

int32_t StringByteSum(std::string_view text) {
    // An empty text sums to 17, not 0.
    if (text.empty()) return 17;
    uint32_t sum = 0;
    // Bytes are added as unsigned values; "AB" gives 65 + 66 = 131.
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    return static_cast<int32_t>(sum);
}

// Covers the listed texts, the flags, skinNumber, CountryNumber and seAttemptsValue, and no window
// place. RecordToWrite's changes to places therefore never alter it. The texts are joined before
// one byte sum, so moving bytes between them leaves s1 the same.
std::string MakeOptionsChecksum() {
    try {
        const O& o = Options;
        std::string texts;
        for (const std::string* t :
             {&o.UserIDText, &o.ReplayName, &o.BegName, &o.IntName, &o.ExpName, &o.ReplayFileName,
              &o.CursorFileName, &o.langFileName, &o.hsBeg3bvs, &o.hsInt3bvs, &o.hsExp3bvs, &o.hsBegTime,
              &o.hsBegName, &o.hsIntTime, &o.hsIntName, &o.hsExpTime, &o.hsExpName})
            texts += *t;
        const int32_t s1 = StringByteSum(texts);
        int32_t s2 = 0;
        for (bool flag :
             {o.ShowIDText, o.doDisableTimer, o.doRecorderStyleTimer, o.doAutoFlag, o.doDisableGroupOpen,
              o.doDisableRightClicks, o.doInfiniteLives, o.doShowProbabilities, o.doShowMinesPos,
              o.doShow3BVAfterGameStart, o.doMustHave7, o.doMustHave8, o.doApprox3BV, o.doApprox3BV2})
            s2 += BoolToChecksumWeight(flag);
        s2 += o.skinNumber + o.CountryNumber + 3 * o.seAttemptsValue;
        // The two sums are written side by side as decimals, so s1 131 and s2 200 give "131200".
        // Any throw on the way gives an empty text and a log line.
        return std::to_string(s1) + std::to_string(s2);
    } catch (...) {
        DebugLog("fatal error. can not generate cso");
        return {};
    }
}

bool SaveSettings() {
    // step names the failure in the log. It stays 0 until the file starts being built, then counts
    // up from 2 with each line added, and is set to 1 when the write fails.
    int step = 0;
    bool templatesSaved = true;
    try {
        // Thrown while step is 0. The catch below shows no message box in this case, since
        // LastPath is empty.
        if (Options.LastPath.empty()) throw std::runtime_error("no program folder");
        const std::string path = SettingsPath();
        // Built whole in memory, then written once: a failure leaves the old file as it was.
        std::string file;
        step = 2;
        auto line = [&](const std::string& text) {
            file += text;
            file += kEol;
            ++step;
        };

        line(std::string(";Minesweeper Quorlet (Version ") + kProgramVersion + ")");
        line(";Configuration File");
        line(";Saved " + SavedStamp());
        line(";Read-only! Manual edition prohibited!");

        // Both templates are saved before the settings text is written. Each save runs even when
        // the other fails, and a failure of either does not stop the settings file.
        templatesSaved = SaveCountersTemplate();
        templatesSaved = SaveAutosaveTemplate() && templatesSaved;

        const tOptionsSet record = RecordToWrite();
        for (const TFileSection& section : kSections) {
            line("");
            line(std::string("[") + section.Name + "]");
            for (size_t i = 0; i < section.Count; ++i) {
                const TFileKey& key = section.Keys[i];
                // Written in quotes for the record. ReaderKeys leaves LastPath out, so the reader
                // never reads it back.
                if (key.Field == TOptionRef(&O::LastPath))
                    line(std::string(key.Key) + "=\"" + record.LastPath + "\"");
                else
                    line(std::string(key.Key) + "=" + ValueText(record, key.Field));
            }
        }
        line("");
        line("[ENCRYPT]");
        // Written after every key, so the reader compares it only once all fields are stored.
        line("csO=" + MakeOptionsChecksum());
        line(";END");

        std::string why;
        if (!SafeWriteFile(path, file, &why)) {
            step = 1;
            throw std::runtime_error(path + ": " + why);
        }
        DebugLog("preferences saved");
    } catch (...) {
        const std::string why = CurrentErrorText();
        DebugLog("error #" + std::to_string(step) + " saving options");
        if (step == 0) DebugLog("error #0: can not assign file");
        if (step == 1) DebugLog("error #1: can not rewrite file (file is read-only)");
        DebugLog("#" + why);
        SaveDebugLog();
        // Without a program folder the player was told at start-up that nothing is saved.
        if (!Options.LastPath.empty()) ShowMessageBox(UIText("0290"));
        // A failed settings write returns here, before the template message below, so the player
        // sees one message either way.
        return false;
    }
    // One message for the three files: a full disk fails them all.
    if (!templatesSaved) ShowMessageBox(UIText("0290"));
    // False also when only a template failed, even though the settings file was written.
    return templatesSaved;
}

void MakeSettingsFolderChanges(TSettingsFolderChanges& changes) {
    // The pending changes are emptied before any is made, so calling this twice makes each change
    // only once.
    const TSettingsFolderChanges made = std::exchange(changes, {});
    if (made.englishFile) InstallEnglishLanguageFile();
    if (!made.rejectedFile.empty()) {
        std::error_code ec;
        // Moved only if the file still exists.
        if (fs::exists(made.rejectedFile, ec)) KeepRejectedFile(made.rejectedFile);
    }
    if (made.debugLog) SaveDebugLog();
}

void LoadSettings(TSettingsFolderChanges* deferred) {
    // Made at once unless the caller defers them.
    TSettingsFolderChanges now;
    // Without deferred each change is made as soon as it is recorded. With it, the changes pile up
    // in the caller's struct for a later MakeSettingsFolderChanges.
    TSettingsFolderChanges& changes = deferred ? *deferred : now;
    const auto change = [&] {
        if (!deferred) MakeSettingsFolderChanges(changes);
    };
    // Read on every path, even a first start or a rejected file, so that the save at the end
    // of the run never writes the default over the player's template; none keeps the default.
    if (std::error_code ec; fs::exists(fs::u8path(AutosaveTemplatePath()), ec)) LoadAutosaveTemplate();
    int step = 0;
    std::string path;
    try {
        // Whatever this read finds, the template is then loaded or pending, never saved unread.
        CountersTemplatePending = 1;
        // Reaches the catch with step 0: the defaults are applied and the debug log is saved.
        if (Options.LastPath.empty()) throw std::runtime_error("no program folder");
        path = FindSettingsFile();
        std::error_code templateCheck;
        if (!path.empty() || fs::exists(CountersTemplatePath(), templateCheck))
            LoadCountersTemplate();
        else
            ClearCountersTemplate(); // a first start: nothing to load, and nothing to report
        // No settings file found under any spelling: the English language file is requested, the
        // defaults are applied and the windows are placed, and the rejection path is never taken.
        if (path.empty()) {
            // A first start: give the player the template to translate.
            changes.englishFile = true;
            change();
            ApplyDefaultsAndTexts();
            RestoreWindowPositions();
            LoadOptionsWindow();
            return;
        }
        step = 1;
        std::ifstream file(path, std::ios::binary);
        if (!file) throw std::runtime_error("can not open " + path);
        step = 2;
        std::error_code ec;
        // An error from file_size counts as too large, so an unreadable size is rejected like an
        // oversized file.
        if (fs::file_size(path, ec) > kMaxSettingsFileSize || ec)
            throw std::runtime_error("settings file too large or unreadable");

        // A field the file does not name keeps its default, not a zero.
        ApplyDefaultSettings();
        // The default places are kept so that, after the read, a place still equal to its default
        // can be told apart from one the player chose.
        const int32_t defaultBarX = Options.posProgressBarX, defaultBarY = Options.posProgressBarY;
        const int32_t defaultCountersX = Options.posCountersX, defaultCountersY = Options.posCountersY;
        const auto& keys = ReaderKeys();
        std::string text;
        while (std::getline(file, text)) {
            if (!text.empty() && text.back() == '\r') text.pop_back();
            // Skips comments, section headers and any line under four characters, so a line such
            // as "a=1" is ignored. Blank lines fall under the length rule.
            if (text.size() < 4 || text[0] == ';' || text[0] == '[') continue;
            const size_t eq = text.find('=');
            if (eq == std::string::npos) continue;
            // Only the key is upper-cased; the value keeps its case and any spaces around the '='
            // as written.
            const std::string key = UpperCase(std::string_view(text).substr(0, eq));
            const std::string value = text.substr(eq + 1);

            if (const auto it = keys.find(key); it != keys.end()) {
                StoreValue(it->second, value);
                // The file names the window's place: it is the player's, no longer the default.
                if (key == "POSCOUNTERSX" || key == "POSCOUNTERSY") CountersPlaceDefault = 0;
                if (key == "POSPROGRESSBARX" || key == "POSPROGRESSBARY") ProgressBarPlaceDefault = 0;
                // Checked after the store, so a refused ID is replaced even though it was read.
                if (key == "USERIDTEXT" && !IsPlayerIdAllowed(Options.UserIDText))
                    Options.UserIDText = kRefusedPlayerIdText;
                // Both file names keep only their last part, whatever folder the file named.
                if (key == "CURSORFILENAME") Options.CursorFileName = FileNamePart(value);
                if (key == "LANGFILENAME") Options.langFileName = FileNamePart(value);
            } else if (key == "DOZEROTIMER0") {
                // Stores the inverse of the value into doRecorderStyleTimer.
                Options.doRecorderStyleTimer = !BitTextToBool(value);
            } else if (key == "DEBUGSHOWMATHMODULEERRORS") {
                FormulaErrorLogging = BitTextToBool(value) ? 1 : 0;
            } else if (key == "CSO") {
                // A mismatch moves the file aside and applies the defaults, then returns before
                // the windows are loaded below. A file with no csO line is not checked.
                if (value != MakeOptionsChecksum()) {
                    file.close();
                    changes.rejectedFile = path;
                    change();
                    ApplyDefaultsAndTexts();
                    return;
                }
            }
        }
        // getline stops at the end of the file by setting eof and fail; only bad marks a real read
        // error.
        if (file.bad()) throw std::runtime_error("read failed");
        file.close();
        // The default place written for a bar the player never moved is no place of the player's.
        if (Options.posProgressBarX == defaultBarX && Options.posProgressBarY == defaultBarY)
            ProgressBarPlaceDefault = 1;
        // So is the counters window's default, which a session that cannot place windows
        // (Wayland) writes when no earlier session saved a place.
        if (Options.posCountersX == defaultCountersX && Options.posCountersY == defaultCountersY)
            CountersPlaceDefault = 1;
    } catch (...) {
        const std::string why = CurrentErrorText();
        DebugLog("error #" + std::to_string(step) + " loading options");
        if (step == 0) DebugLog("error #0: can not assign file");
        if (step == 1) DebugLog("error #1: can not read file header (file system access failure)");
        DebugLog("#" + why);
        // Kept inside its own try so that a throw while moving the file or applying defaults still
        // lets the debug log be saved below.
        try {
            std::error_code ec;
            // The next save would overwrite what could not be read: keep it aside first.
            if (!path.empty() && fs::exists(path, ec)) {
                changes.rejectedFile = path;
                change();
            }
            ApplyDefaultsAndTexts();
        } catch (...) {
            DebugLog("#defaults not applied: " + CurrentErrorText());
        }
        changes.debugLog = true;
        change();
        return;
    }

    // The file was good: a window that fails to follow must not send it down the rejection path.
    try {
        // A refresh of 0 read from the file is taken as 10.
        if (Options.CounterRefresh == 0) Options.CounterRefresh = 10;
        RestoreWindowPositions();
        LoadOptionsWindow();
        LoadLanguageFile();
        ApplyTextsToWindows();
        // A level beyond Expert would index past the level tables.
        GameLevel = std::min<uint8_t>(Options.doStartUpMode, glExpert);
        DebugLog("preferences loaded");
    } catch (...) {
        DebugLog("#settings loaded, but the windows did not follow: " + CurrentErrorText());
    }
}

} // namespace quorlet
