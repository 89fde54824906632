/*
 * Exercises the settings file: the value conversions, the checksum written as the csO line, the
 * saved layout, the reader's line rules, and what happens when the file is missing, hand-edited,
 * malformed or cannot be written. Each fixture test works in the folder that Home() returns, with
 * the debug log switched on and a fixed clock, so the saved header and the backup names are the
 * same on every run. Tests drive the engine through its globals: they set Options and UiHooks,
 * call SaveSettings or LoadSettings, then inspect Options, DebugLogLines and the files in the home
 * folder. Most round trips go save, FreshStart, load.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/FData.h"
#include "core/uihooks.h"
#include "settings/FCap.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "tests/testutil.h"
#include "tests/writefail.h"

namespace quorlet {
namespace {

namespace fs = std::filesystem;
using O = tOptionsSet;

class SettingsFileTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        DebugWindowOn = 1; // the log is kept only while its window exists
        // The fields are filled year, month, day of week, day, hour, minute, second, millisecond,
        // which gives the "Wed" header line and the "09.12.26" part of the backup names checked
        // below.
        SystemTimeSource = [] { return TSystemTime{2026, 12, 3, 9, 14, 7, 5, 0}; };
    }
    void TearDown() override {
        // Cleared so that later tests, which are not given this fixture, use the real clock.
        SystemTimeSource = nullptr;
        EngineTest::TearDown();
    }

    // Plain string concatenation, so the file lands in the home folder only as Home() spells it.
    std::string Path(const std::string& name = kSettingsFileName) const { return Home() + name; }

    void WriteFile(const std::string& bytes, const std::string& name = kSettingsFileName) const {
        // Binary mode keeps the CR LF and NUL bytes of a sample exactly as given.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name = kSettingsFileName) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> FilesInHome() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Home()))
            names.push_back(entry.path().filename().string());
        // Sorted so that a failure message lists the names in a stable order.
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Logged(const std::string& text) const {
        // Substring match: a check for " saving options" also matches "error #1 saving options".
        return std::any_of(DebugLogLines.begin(), DebugLogLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // The record as a fresh start sees it before the file is read.
    void FreshStart() {
        // The program folder is kept because both loading and saving report error #0 when LastPath
        // is empty.
        const std::string folder = Options.LastPath;
        Options = tOptionsSet{};
        Options.LastPath = folder;
    }
    // A saved file of the defaults with its lines split at CR LF.
    static std::vector<std::string> Lines(const std::string& bytes) {
        std::vector<std::string> lines;
        size_t start = 0;
        // Each CR LF ends one line; a lone LF does not split, so such a line stays joined with the
        // next.
        for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
            lines.push_back(bytes.substr(start, at - start));
        // A tail without a final CR LF still counts as a line; a file ending in CR LF adds no
        // empty last line.
        if (start < bytes.size()) lines.push_back(bytes.substr(start));
        return lines;
    }
};

// These free functions need no fixture or engine state.
TEST(SettingsValueForms, ConversionsFollowTheFileRules) {
    EXPECT_EQ(BoolToBitText(true), "1");
    EXPECT_EQ(BoolToBitText(false), "0");
    // Only the exact text "1" is true; a blank, a leading zero or a word is false.
    for (const char* falseText : {"", "0", " 1", "1 ", "01", "true", "yes", "2"})
        EXPECT_FALSE(BitTextToBool(falseText)) << '"' << falseText << '"';
    EXPECT_TRUE(BitTextToBool("1"));

    // Numbers wrap into a byte: 300 - 256 = 44 and -1 + 256 = 255, while a leading '+' is
    // accepted.
    const std::pair<const char*, int> bytes[] = {{"0", 0}, {"255", 255}, {"300", 44}, {"-1", 255}, {"+7", 7}};
    for (const auto& [text, value] : bytes)
        EXPECT_EQ(TextToByte(text), value) << text;
    // Blanks, fractions, hex, and a number too large to read at all throw rather than wrap.
    for (const char* bad : {"", "-", "abc", "1.5", " 5", "5 ", "0x10", "99999999999"})
        EXPECT_THROW(TextToByte(bad), std::invalid_argument) << '"' << bad << '"';

    EXPECT_EQ(StringByteSum(""), 17);
    EXPECT_EQ(StringByteSum("A"), 65);
    // Read unsigned, 0xFF + 0x01 = 255 + 1 = 256; as signed char the sum would come to 0.
    EXPECT_EQ(StringByteSum("\xFF\x01"), 256); // bytes count unsigned
    EXPECT_EQ(BoolToChecksumWeight(true), 13);
    EXPECT_EQ(BoolToChecksumWeight(false), 29);
    EXPECT_EQ(BoolToInt(true), 1);
}

TEST_F(SettingsFileTest, ChecksumOfTheDefaultsIsTheKnownText) {
    ApplyDefaultSettings();
    // Later tests compare against this text to tell whether the record still holds the defaults.
    EXPECT_EQ(MakeOptionsChecksum(), "14274393");
}

TEST_F(SettingsFileTest, ChecksumCoversTextsAndCheatFlagsOnly) {
    struct Case {
        const char* What;
        std::function<void()> Change;
        bool Changes;
    } cases[] = {
        {"UserIDText", [] { Options.UserIDText += "x"; }, true},
        {"hsExpName", [] { Options.hsExpName = "Bob"; }, true},
        {"CursorFileName", [] { Options.CursorFileName = "c.png"; }, true},
        {"doInfiniteLives", [] { Options.doInfiniteLives = true; }, true},
        {"skinNumber", [] { Options.skinNumber = 1; }, true},
        {"CountryNumber", [] { Options.CountryNumber = 5; }, true},
        {"seAttemptsValue", [] { Options.seAttemptsValue = 2; }, true},
        {"CusName", [] { Options.CusName = "Mine"; }, false},
        {"hsBegJump", [] { Options.hsBegJump = "1,00"; }, false},
        {"doMarks", [] { Options.doMarks = true; }, false},
        {"posMainX", [] { Options.posMainX = 77; }, false},
    };
    // Each case starts from the defaults and changes one field, so a changed checksum can come
    // only from that field.
    for (const Case& c : cases) {
        ApplyDefaultSettings();
        c.Change();
        // A case passes when the checksum changes exactly for the fields it covers, such as
        // UserIDText or skinNumber, and stays put for fields such as CusName or posMainX.
        EXPECT_EQ(MakeOptionsChecksum() != "14274393", c.Changes) << c.What;
    }
}

TEST_F(SettingsFileTest, ChecksumOfAnEmptyRecordStartsWith17) {
    // 14 clear flags weigh 29 each.
    EXPECT_EQ(MakeOptionsChecksum(), "17406");
}

TEST_F(SettingsFileTest, SavedFileHasHeaderSectionsAndKeysInOrderWithCrLf) {
    // Every section in the order written, each with its keys in order; the loop below walks the
    // file line by line against this list.
    const std::vector<std::pair<std::string, std::vector<std::string>>> sections = {
        {"GLOBALS",
         {"CounterRefresh", "LastPath", "posMainX", "posMainY", "posCountersX", "posCountersY",
          "posProgressBarX", "posProgressBarY", "posHistX", "posHistY", "posHistW", "posHistH"}},
        {"RECORDS",
         {"hsBegTime", "hsBegName", "hsBegJump", "hsBeg3bvs", "hsIntTime", "hsIntName", "hsIntJump",
          "hsInt3bvs", "hsExpTime", "hsExpName", "hsExpJump", "hsExp3bvs"}},
        {"PLAYER",
         {"ShowIDText", "UserIDText", "doHistoryLog", "doDotSeparator", "doCalculateCounters", "ReplayName",
          "BegName", "IntName", "ExpName", "CusName", "ReplayFileName", "CountryNumber", "CustomTimeZone",
          "CursorFileName"}},
        {"GAME STYLE",
         {"doStartUpMode", "skinNumber", "skinTimerNumber", "doMarks", "doRecorderStyleTimer", "doShowTenths",
          "doTimer", "doBoardClearance", "seClearanceCompl", "doClearanceOnMiddleBtn", "doClearanceOnLeftBtn",
          "doFillFlags", "doShowEquals", "doForcedNewGame", "doFNGB", "doFNGI", "doFNGE",
          "doBeepIfTimeExceedsValues"}},
        {"SYSTEM",
         {"doHighPriority", "doBitBlt", "doEnableBossKey", "doClipCursor", "doProhibitMultInstances",
          "doSeekPlugins"}},
        {"CHEAT MODE",
         {"doDisableTimer", "doAutoFlag", "doDisableGroupOpen", "doDisableRightClicks", "doInfiniteLives",
          "doShowProbabilities", "doShowMinesPos", "doShow3BVAfterGameStart", "doApprox3BV", "doApprox3BV2",
          "doMustHave7", "doMustHave8", "se3BVValue", "se3BVValue2", "seAttemptsValue"}},
        {"LANGUAGE", {"langFileName"}},
        {"AUTOMATION", {"doCond"}},
        {"COUNTER",
         {"widthCr1", "widthCr2", "heightCr3", "doShowCounters", "doShowCountersTitle",
          "doShowCntGreenBorder", "doCountersOnFinish", "doCountersOnEnd"}},
        {"MULTIPLAYER", {"doBlockChat", "doProcListGrab", "doSysInfGrab"}},
        {"IRC_SCRIPT",
         {"doIRCtype", "cbIRCColor1", "cbIRCColor2", "cbBlastedCopyTemplate", "cbFinishedCopyTemplate",
          "cbUseSmiles", "cbCountersExcludeList", "mCntExcludeList", "cbSilentMode"}},
        {"MOUSE_CHART",
         {"DoChangeLayout", "DarkenBoard", "mpShowCells", "ShowMousePath", "ShowDownState", "ShowLeftCl",
          "ShowRightCl", "ShowDoubleCl", "mPathColor", "mpLColor", "mpRColor", "mpDColor"}},
        {"ENCRYPT", {"csO"}},
    };
    ApplyDefaultSettings();
    SaveSettings();
    const std::string bytes = ReadFile();
    ASSERT_FALSE(bytes.empty());
    // The file ends with ";END" followed by one CR LF.
    EXPECT_EQ(bytes.substr(bytes.size() - 6), ";END\r\n");
    // Equal counts of CR and LF mean no line ends with a lone LF.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));

    const std::vector<std::string> lines = Lines(bytes);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], ";Minesweeper Quorlet (Version 0.47)");
    EXPECT_EQ(lines[1], ";Configuration File");
    // Only the first 29 characters are compared, up to the hour; the rest of the line is left
    // unchecked.
    EXPECT_EQ(lines[2].substr(0, 29), ";Saved Wed, 09 dec 2026 at 14") << lines[2];
    EXPECT_EQ(lines[3], ";Read-only! Manual edition prohibited!");
    size_t at = 4;
    // Each section is one empty line, the bracketed name, then its keys; only the "key=" prefix is
    // checked, not the value.
    for (const auto& [name, keys] : sections) {
        ASSERT_LT(at + 1, lines.size());
        EXPECT_EQ(lines[at++], "");
        EXPECT_EQ(lines[at++], "[" + name + "]");
        for (const std::string& key : keys) {
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(lines[at].substr(0, key.size() + 1), key + "=") << "in [" << name << "]";
            ++at;
        }
    }
    // Exactly one line, ";END", follows the last key of the last section.
    ASSERT_EQ(at + 1, lines.size());
    EXPECT_EQ(lines[at], ";END");
}

TEST_F(SettingsFileTest, SavedValuesHaveTheirTextForms) {
    ApplyDefaultSettings();
    // Negative numbers and a byte above 127 show whether signed and unsigned fields are written in
    // their own forms.
    Options.CustomTimeZone = -5;
    Options.posMainX = -30;
    Options.skinNumber = 200;
    SaveSettings();
    const std::vector<std::string> lines = Lines(ReadFile());
    // Booleans are written as 0 or 1, LastPath in double quotes, an empty name as nothing after
    // '=', and the newlines of the exclude list as the two characters backslash and n.
    const std::vector<std::string> expectedLines = {
        "CounterRefresh=10",
        "LastPath=\"" + Home() + "\"",
        "posMainX=-30",
        "CustomTimeZone=-5",
        "skinNumber=200",
        "doTimer=1",
        "doMarks=0",
        "hsBeg3bvs=999,999",
        "mCntExcludeList=debug\\nleft\\nright\\ndouble\\n",
        "CursorFileName=",
        "csO=" + MakeOptionsChecksum(),
    };
    // Lines are looked up anywhere in the file, so this checks values only and not their place.
    for (const std::string& expected : expectedLines)
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    EXPECT_TRUE(Logged("preferences saved"));
}

TEST_F(SettingsFileTest, EveryFieldSurvivesSaveAndLoad) {
    // Each field gets a value unlike its default and unlike its neighbours.
    const TOptionRef fields[] = {
        &O::CounterRefresh,
        &O::cbIRCColor1,
        &O::cbIRCColor2,
        &O::doIRCtype,
        &O::cbBlastedCopyTemplate,
        &O::cbFinishedCopyTemplate,
        &O::cbUseSmiles,
        &O::cbCountersExcludeList,
        &O::mCntExcludeList,
        &O::cbSilentMode,
        &O::ShowIDText,
        &O::UserIDText,
        &O::doHistoryLog,
        &O::doDotSeparator,
        &O::doCalculateCounters,
        &O::ReplayName,
        &O::BegName,
        &O::IntName,
        &O::ExpName,
        &O::CusName,
        &O::ReplayFileName,
        &O::CountryNumber,
        &O::CustomTimeZone,
        &O::CursorFileName,
        &O::doStartUpMode,
        &O::skinNumber,
        &O::skinTimerNumber,
        &O::doMarks,
        &O::doShowTenths,
        &O::doTimer,
        &O::doShowCounters,
        &O::doBoardClearance,
        &O::doClearanceOnMiddleBtn,
        &O::doClearanceOnLeftBtn,
        &O::doFillFlags,
        &O::doShowEquals,
        &O::doShowCountersTitle,
        &O::doShowCntGreenBorder,
        &O::doCountersOnFinish,
        &O::doCountersOnEnd,
        &O::seClearanceCompl,
        &O::doForcedNewGame,
        &O::doBeepIfTimeExceedsValues,
        &O::doFNGB,
        &O::doFNGI,
        &O::doFNGE,
        &O::doDisableTimer,
        &O::doRecorderStyleTimer,
        &O::doAutoFlag,
        &O::doDisableGroupOpen,
        &O::doDisableRightClicks,
        &O::doInfiniteLives,
        &O::doShowProbabilities,
        &O::doShowMinesPos,
        &O::doShow3BVAfterGameStart,
        &O::doMustHave7,
        &O::doMustHave8,
        &O::doApprox3BV,
        &O::doApprox3BV2,
        &O::se3BVValue,
        &O::se3BVValue2,
        &O::seAttemptsValue,
        &O::doHighPriority,
        &O::doEnableBossKey,
        &O::doClipCursor,
        &O::doBitBlt,
        &O::doProhibitMultInstances,
        &O::doSeekPlugins,
        &O::langFileName,
        &O::doCond,
        &O::doBlockChat,
        &O::doProcListGrab,
        &O::doSysInfGrab,
        &O::hsBegTime,
        &O::hsBeg3bvs,
        &O::hsBegName,
        &O::hsBegJump,
        &O::hsIntTime,
        &O::hsInt3bvs,
        &O::hsIntName,
        &O::hsIntJump,
        &O::hsExpTime,
        &O::hsExp3bvs,
        &O::hsExpName,
        &O::hsExpJump,
        &O::posMainX,
        &O::posMainY,
        &O::posCountersX,
        &O::posCountersY,
        &O::posProgressBarX,
        &O::posProgressBarY,
        &O::posHistX,
        &O::posHistY,
        &O::posHistW,
        &O::posHistH,
        &O::widthCr1,
        &O::widthCr2,
        &O::heightCr3,
        &O::ShowMousePath,
        &O::ShowDownState,
        &O::ShowLeftCl,
        &O::ShowRightCl,
        &O::ShowDoubleCl,
        &O::DoChangeLayout,
        &O::DarkenBoard,
        &O::mpShowCells,
        &O::mPathColor,
        &O::mpLColor,
        &O::mpRColor,
        &O::mpDColor,
    };
    ApplyDefaultSettings();
    int n = 0;
    // Fields get distinct values by their position n: strings get a text with a blank, a non-ASCII
    // byte and an '=', booleans are flipped, signed numbers get -n and unsigned ones n + 1.
    for (const TOptionRef& field : fields) {
        ++n;
        std::visit(
            [n](auto member) {
                using T = std::remove_cvref_t<decltype(Options.*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    Options.*member = "v" + std::to_string(n) + " \xE9=x";
                else if constexpr (std::is_same_v<T, bool>)
                    Options.*member = !(Options.*member);
                else if constexpr (std::is_signed_v<T>)
                    Options.*member = static_cast<T>(-n);
                else
                    Options.*member = static_cast<T>(n + 1);
            },
            field);
    }
    // Set after the loop so that the level check below sees a known start-up mode.
    Options.doStartUpMode = 1;
    // The copy is taken before saving so the comparison uses exactly what was written.
    const tOptionsSet saved = Options;
    SaveSettings();
    FreshStart();
    LoadSettings();
    // No backup is logged, so the checksum written by the save was accepted on reading.
    EXPECT_FALSE(Logged("#old configuration file"));
    n = 0;
    for (const TOptionRef& field : fields) {
        ++n;
        // std::visit dispatches on the member pointer's type so each field is compared as its own
        // type; n names the failing field.
        std::visit([&](auto member) { EXPECT_EQ(Options.*member, saved.*member) << "field " << n; }, field);
    }
    // The start-up mode read from the file sets the game level.
    EXPECT_EQ(GameLevel, 1);
    EXPECT_TRUE(Logged("preferences loaded"));
}

// One case of the reader: file lines (no checksum line), then what the record must hold.
struct ReaderCase {
    const char* What;
    std::string Body;
    std::function<void()> Check;
};

TEST_F(SettingsFileTest, ReaderAppliesLinesByTheFileRules) {
    // No case has a csO line; the values are still applied, so a file with no checksum line is
    // read without the checksum check.
    const ReaderCase cases[] = {
        {"only the exact 1 is true", "doTimer=yes\r\ndoMarks=1\r\n",
         [] {
             EXPECT_FALSE(Options.doTimer);
             EXPECT_TRUE(Options.doMarks);
         }},
        {"keys match in any case", "DOTIMER=1\r\ndomarks=1\r\n",
         [] {
             EXPECT_TRUE(Options.doTimer);
             EXPECT_TRUE(Options.doMarks);
         }},
        {"a blank before = is part of the key", "doTimer =0\r\ndoMarks= 1\r\n",
         [] {
             // "doTimer " with its blank is an unknown key, and " 1" is not the exact "1", so
             // doMarks reads as false.
             EXPECT_TRUE(Options.doTimer); // its default: the line names no key
             EXPECT_FALSE(Options.doMarks);
         }},
        {"folders dropped from file names",
         "CursorFileName=/home/p/cur.png\r\nlangFileName=C:\\lang\\de.lng\r\n",
         [] {
             EXPECT_EQ(Options.CursorFileName, "cur.png");
             EXPECT_EQ(Options.langFileName, "de.lng");
         }},
        {"numbers truncated to the field", "skinNumber=300\r\ndoFNGB=65537\r\nCustomTimeZone=-5\r\n",
         [] {
             EXPECT_EQ(Options.skinNumber, 44);
             EXPECT_EQ(Options.doFNGB, 1);
             EXPECT_EQ(Options.CustomTimeZone, -5);
         }},
        {"older recorder key is inverted", "DOZEROTIMER0=1\r\n",
         [] { EXPECT_FALSE(Options.doRecorderStyleTimer); }},
        {"older recorder key off", "doRecorderStyleTimer=0\r\nDoZeroTimer0=0\r\n",
         [] { EXPECT_TRUE(Options.doRecorderStyleTimer); }},
        {"formula error logging key", "DebugShowMathModuleErrors=1\r\n",
         [] { EXPECT_EQ(FormulaErrorLogging, 1); }},
        {"missing refresh becomes 10", "doTimer=1\r\n", [] { EXPECT_EQ(Options.CounterRefresh, 10); }},
        {"zero refresh becomes 10", "CounterRefresh=0\r\n", [] { EXPECT_EQ(Options.CounterRefresh, 10); }},
        {"a later line wins", "ReplayName=Ann\r\nReplayName=Bea\r\n",
         [] { EXPECT_EQ(Options.ReplayName, "Bea"); }},
        {"a refused player ID is replaced", "UserIDText=the Sh1tHead\r\n",
         [] { EXPECT_EQ(Options.UserIDText, "Player ID Text was not correct. Press F5 for setup"); }},
        {"an allowed player ID stays", "USERIDTEXT=Jan Novak\r\n",
         [] { EXPECT_EQ(Options.UserIDText, "Jan Novak"); }},
        {"value keeps its = and blanks", "UserIDText= a=b \r\n",
         [] { EXPECT_EQ(Options.UserIDText, " a=b "); }},
        {"path and unknown keys ignored", "LastPath=\"/elsewhere/\"\r\nNoSuchKey=1\r\ncs0=1\r\n",
         [] { EXPECT_EQ(Options.LastPath.back(), '/'); }},
        {"short, comment, section and empty-key lines skipped",
         "a=0\r\n;doTimer=0\r\n[doTimer=0]\r\n=doTimer=0\r\ndoTimer\r\n",
         [] { EXPECT_TRUE(Options.doTimer); }},
        {"lines may end with LF alone", "doTimer=1\nReplayName=Ann\n",
         [] {
             EXPECT_TRUE(Options.doTimer);
             EXPECT_EQ(Options.ReplayName, "Ann");
         }},
        {"start-up level above Expert taken as Expert", "doStartUpMode=7\r\n",
         [] { EXPECT_EQ(GameLevel, glExpert); }},
        {"sections play no part", "[PLAYER]\r\nseAttemptsValue=9\r\n",
         [] { EXPECT_EQ(Options.seAttemptsValue, 9); }},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.What);
        FreshStart();
        // Reset before each case because the reader may set these globals.
        GameLevel = glBeginner;
        FormulaErrorLogging = 0;
        // A comment header line comes first, so the case body is never the file's first line.
        WriteFile(";header\r\n" + c.Body);
        LoadSettings();
        c.Check();
        // Reading must neither rewrite nor move the file aside.
        EXPECT_EQ(ReadFile().substr(0, 9), ";header\r\n") << "file must stay";
        EXPECT_FALSE(Logged("loading options"));
        // Cleared so the next case's log checks see only its own lines.
        DebugLogLines.clear();
    }
}

TEST_F(SettingsFileTest, ReaderLoadsTheTemplatesOncePerRead) {
    // With no template file each load logs one line, so the lines count the loads. A file without
    // a key line loads it too: otherwise the unread template would be saved empty at close.
    const std::pair<const char*, long> cases[] = {
        {"doTimer=1\r\ndoMarks=1\r\nReplayName=Ann\r\nNoSuchKey=1\r\n", 1},
        {";comment\r\n[GLOBALS]\r\nab\r\n", 1},
        {"", 1},
    };
    for (const auto& [body, loads] : cases) {
        DebugLogLines.clear();
        // WriteFile replaces the file, so each load reads only this case's body.
        WriteFile(body);
        LoadSettings();
        // The count is compared as a long because std::count_if returns the iterator's difference
        // type.
        EXPECT_EQ(std::count_if(DebugLogLines.begin(), DebugLogLines.end(),
                                [](const std::string& line) {
                                    return line.find("#error loading counters template") != std::string::npos;
                                }),
                  loads)
            << body;
    }
}

TEST_F(SettingsFileTest, ReaderFindsTheFileUnderAnyLetterCase) {
    // Only an upper-case name exists in the folder, yet the reader still finds it.
    WriteFile("ReplayName=Upper\r\n", "QUORLET.DAT");
    LoadSettings();
    EXPECT_EQ(Options.ReplayName, "Upper");
}

TEST_F(SettingsFileTest, MissingFileGivesDefaultsWithoutErrors) {
    int textsApplied = 0;
    UiHooks.ApplyTexts = [&] { ++textsApplied; };
    GameLevel = glIntermediate;
    LoadSettings();
    // The known checksum of the defaults shows the record holds only the defaults.
    EXPECT_EQ(MakeOptionsChecksum(), "14274393");
    EXPECT_EQ(textsApplied, 1);
    // The level is not touched when there is no file to read.
    EXPECT_EQ(GameLevel, glIntermediate);
    // Error lines carry a '#', so none is logged for a missing file.
    EXPECT_FALSE(Logged("#"));
    EXPECT_FALSE(Logged("error"));
    // A missing settings file also writes the English language template into the home folder.
    EXPECT_EQ(ReadFile("_english.lng"), EnglishLanguageFileText()); // the template to translate
}

// Counts what the reader asks of the windows.
struct WindowCalls {
    // Counters for the hooks the reader calls on a good load.
    int Texts = 0;
    int OptionsWindow = 0;
    int Moves = 0;
    void Install() {
        UiHooks.ApplyTexts = [this] { ++Texts; };
        UiHooks.LoadOptionsWindow = [this] { ++OptionsWindow; };
        // Every window reports a fixed rectangle, so each query has a place to move.
        UiHooks.WindowRect = [](TWindowKind) {
            return std::optional<TWindowRect>(TWindowRect{0, 0, 100, 100});
        };
        UiHooks.MoveWindow = [this](TWindowKind, int32_t, int32_t) { ++Moves; };
    }
};

TEST_F(SettingsFileTest, GoodFileBringsWindowsTextsAndLevelInLine) {
    WriteFile("doStartUpMode=2\r\n");
    WindowCalls calls;
    calls.Install();
    LoadSettings();
    EXPECT_EQ(calls.Texts, 1);
    EXPECT_EQ(calls.OptionsWindow, 1);
    // Each of the three windows is moved once.
    EXPECT_EQ(calls.Moves, 3); // main window, playback bar, counters window
    // Start-up mode 2 selects the Expert level.
    EXPECT_EQ(GameLevel, glExpert);
}

// A window whose place no file named goes beside the main window; one the file names stays.
TEST_F(SettingsFileTest, OnlyAFileThatNamesAWindowsPlaceMakesItTheSavedOne) {
    // Each case gives the expected flag for the counters window and the playback bar: 1 keeps the
    // default place beside the main window, 0 takes the saved one.
    const struct {
        const char* what;
        const char* file; // nullptr: no settings file
        uint8_t counters, bar;
    } cases[] = {
        {"first start", nullptr, 1, 1},
        {"file without the places", "doStartUpMode=2\r\n", 1, 1},
        {"counters place", "posCountersX=400\r\n", 0, 1},
        {"playback bar place, any letter case", "POSPROGRESSBARY=10\r\n", 1, 0},
        {"playback bar at the default place", "posProgressBarX=0\r\nposProgressBarY=0\r\n", 1, 1},
        {"counters at the default place", "posCountersX=158\r\nposCountersY=52\r\n", 1, 1},
        {"counters beside the default place", "posCountersX=158\r\nposCountersY=53\r\n", 0, 1},
        {"rejected file", "posCountersX=400\r\nposProgressBarX=5\r\nReplayName=Edited\r\ncsO=1\r\n", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first so that a case with no file sees a first start.
        fs::remove(Path());
        if (c.file) WriteFile(c.file);
        FreshStart();
        // Set to 2, a value the reader never gives, so a flag left unset fails the check.
        CountersPlaceDefault = ProgressBarPlaceDefault = 2;
        LoadSettings();
        EXPECT_EQ(CountersPlaceDefault, c.counters);
        EXPECT_EQ(ProgressBarPlaceDefault, c.bar);
    }
    // What the program writes names the counters window's place, and the playback bar's once the
    // player has moved the bar.
    Options.posCountersX = 400;
    // A save writes the counters window's place, which now differs from its default, so the load
    // after it takes the saved place; the bar is still at its default and keeps flag 1.
    SaveSettings();
    FreshStart();
    LoadSettings();
    EXPECT_EQ(CountersPlaceDefault, 0);
    EXPECT_EQ(ProgressBarPlaceDefault, 1);
    // Marking the bar as moved makes the next save write its place, so the reload takes position
    // 600.
    ProgressBarPlaceDefault = 0;
    Options.posProgressBarX = 600;
    SaveSettings();
    FreshStart();
    LoadSettings();
    EXPECT_EQ(ProgressBarPlaceDefault, 0);
    EXPECT_EQ(Options.posProgressBarX, 600);
}

TEST_F(SettingsFileTest, HandEditedFileIsKeptUnderDatedBackupAndDefaultsApply) {
    ApplyDefaultSettings();
    Options.ReplayName = "Cheater";
    SaveSettings();
    std::string edited = ReadFile();
    // Eighteen characters, the whole "ReplayName=Cheater", are replaced by one changing a single
    // letter, which breaks the checksum over this text field.
    edited.replace(edited.find("ReplayName=Cheater"), 18, "ReplayName=Cheatex");
    WriteFile(edited);
    FreshStart();
    GameLevel = glIntermediate;
    WindowCalls calls;
    calls.Install();

    LoadSettings();

    EXPECT_EQ(calls.Texts, 1);
    // A rejected file skips the options window and the window moves; only the texts are applied.
    EXPECT_EQ(calls.OptionsWindow, 0);
    EXPECT_EQ(calls.Moves, 0);
    // The defaults are applied in place of anything read from the file.
    EXPECT_EQ(Options.ReplayName, "Anonymous");
    EXPECT_EQ(GameLevel, glIntermediate); // the end-of-read steps do not run
    // The backup name comes from the fixed clock's day, month and two-digit year.
    EXPECT_EQ(ReadFile("quorlet_backup_09.12.26.dat"), edited);
    // The rejected file is moved, not copied, so no settings file remains.
    EXPECT_FALSE(fs::exists(Path()));
    EXPECT_TRUE(Logged("#old configuration file saved as /quorlet_backup_09.12.26.dat"));
    EXPECT_FALSE(Logged("preferences loaded"));
}

TEST_F(SettingsFileTest, SecondRejectionOnTheSameDayTakesTheNextFreeName) {
    WriteFile("older backup");
    // The plain dated name and the (001) suffix are taken first, so the reader must count on to
    // (002).
    fs::rename(Path(), Path("quorlet_backup_09.12.26.dat"));
    WriteFile("older backup 2", "quorlet_backup_09.12.26_(001).dat");
    // The csO value of 1 does not match the checksum of this text, so the file is rejected.
    const std::string rejected = "UserIDText=edited\r\ncsO=1\r\n";
    WriteFile(rejected);

    LoadSettings();

    EXPECT_EQ(ReadFile("quorlet_backup_09.12.26.dat"), "older backup");
    EXPECT_EQ(ReadFile("quorlet_backup_09.12.26_(001).dat"), "older backup 2");
    EXPECT_EQ(ReadFile("quorlet_backup_09.12.26_(002).dat"), rejected);
    EXPECT_TRUE(Logged("#old configuration file saved as /quorlet_backup_09.12.26_(002).dat"));
}

TEST_F(SettingsFileTest, RejectedFileStaysInPlaceWhenEveryBackupNameIsTaken) {
    WriteFile("oldest", "quorlet_backup_09.12.26.dat");
    // With the plain name and every suffix from 001 to 998 taken, the reader finds no free backup
    // name.
    for (int k = 1; k <= 998; ++k) {
        char name[48];
        std::snprintf(name, sizeof name, "quorlet_backup_09.12.26_(%03d).dat", k);
        WriteFile("old", name);
    }
    const std::string rejected = "ReplayName=Edited\r\ncsO=1\r\n";
    WriteFile(rejected);

    LoadSettings();

    EXPECT_TRUE(Logged("#can not save old configuration file: no free backup name"));
    // With nowhere to move it, the rejected file stays untouched in place.
    EXPECT_EQ(ReadFile(), rejected);
    EXPECT_EQ(ReadFile("quorlet_backup_09.12.26.dat"), "oldest");
    EXPECT_EQ(ReadFile("quorlet_backup_09.12.26_(998).dat"), "old");
    // The defaults still apply even though the file could not be moved aside.
    EXPECT_EQ(Options.ReplayName, "Anonymous");
}

TEST_F(SettingsFileTest, EditsOutsideTheChecksumAreAccepted) {
    ApplyDefaultSettings();
    SaveSettings();
    std::string edited = ReadFile();
    // CusName lies outside the checksum, so this edit keeps the saved csO valid and the file is
    // accepted.
    edited.replace(edited.find("CusName=Cus"), 11, "CusName=Big");
    WriteFile(edited);
    FreshStart();
    LoadSettings();
    EXPECT_EQ(Options.CusName, "Big");
    EXPECT_TRUE(Logged("preferences loaded"));
}

TEST_F(SettingsFileTest, MalformedNumberKeepsTheFileAndAppliesDefaults) {
    const std::string body = "ReplayName=Kept\r\ndoFNGB=12x\r\n";
    WriteFile(body);
    GameLevel = glExpert;

    LoadSettings();

    // Step 2 of loading failed at the number that could not be read.
    EXPECT_TRUE(Logged("error #2 loading options"));
    EXPECT_EQ(Options.ReplayName, "Anonymous");
    // 999 is the default of doFNGB; the name read earlier in the file was dropped too.
    EXPECT_EQ(Options.doFNGB, 999);
    EXPECT_EQ(GameLevel, glExpert);
    // A file that cannot be read is moved aside under the dated backup name, just like a rejected
    // one.
    EXPECT_EQ(ReadFile("quorlet_backup_09.12.26.dat"), body);
}

TEST_F(SettingsFileTest, TruncatedOrBinaryFilesNeverCrashOrVanish) {
    ApplyDefaultSettings();
    SaveSettings();
    const std::string full = ReadFile();
    std::string binary;
    // 131 is odd and so shares no factor with 256, so every 256 steps of i give each byte value
    // once; 4096 bytes hold each value 16 times.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131 + 7) % 256);
    // Half of a real file, binary noise, NUL bytes around an '=', an empty file and a lone '='.
    const std::string samples[] = {full.substr(0, full.size() / 2), binary, std::string("\0\0\0\0=\0", 6), "",
                                   "="};
    for (const std::string& sample : samples) {
        // The folder is emptied so an earlier backup cannot force a numbered name on this sample.
        for (const auto& entry : fs::directory_iterator(Home()))
            fs::remove(entry.path());
        WriteFile(sample);
        FreshStart();
        LoadSettings();
        // Either the file was accepted and stays, or it was moved aside whole.
        const std::string kept = fs::exists(Path()) ? ReadFile() : ReadFile("quorlet_backup_09.12.26.dat");
        EXPECT_EQ(kept, sample);
        // Whatever was read, a refresh of zero is never left in the record.
        EXPECT_NE(Options.CounterRefresh, 0);
    }
}

TEST_F(SettingsFileTest, FailedSaveLeavesTheOldFileWhole) {
    WriteFile("old contents");
    ApplyDefaultSettings();
    {
        // The limit lasts only for this block, so the reads after it work normally.
        test::TFileSizeLimit full(0); // nothing can be written: a full disk
        SaveSettings();
    }
    // The save goes through a temporary file, so a failed write never touches the old file.
    EXPECT_EQ(ReadFile(), "old contents");
    EXPECT_TRUE(Logged("error #1 saving options"));
    EXPECT_TRUE(Logged("error #1: can not rewrite file (file is read-only)"));
    EXPECT_FALSE(Logged("preferences saved"));
    // The failed temporary file is removed, not left beside the settings file.
    for (const std::string& name : FilesInHome())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(SettingsFileTest, SaveWithoutProgramFolderReportsStepZero) {
    Options.LastPath.clear();
    // Without a program folder the file cannot be named, so the save stops at step 0.
    SaveSettings();
    EXPECT_TRUE(Logged("error #0 saving options"));
    EXPECT_TRUE(Logged("error #0: can not assign file"));
}

TEST_F(SettingsFileTest, WriteFailureAfterCreationLeavesTheOldFileWhole) {
    WriteFile("old contents");
    ApplyDefaultSettings();
    {
        // The temporary file is made and part of the text written, then the disk is full.
        test::TFileSizeLimit full(100);
        // A 100-byte limit lets the temporary file be created and partly written before the write
        // fails.
        SaveSettings();
    }
    EXPECT_EQ(ReadFile(), "old contents");
    EXPECT_TRUE(Logged(" saving options"));
    // The file was created, so the failure is reported at a later step than 0.
    EXPECT_FALSE(Logged("error #0 saving options"));
    EXPECT_FALSE(Logged("preferences saved"));
    // The torn temporary file does not stay behind.
    for (const std::string& name : FilesInHome())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(SettingsFileTest, ReadWithoutProgramFolderReportsStepZeroAndAppliesDefaults) {
    Options.LastPath.clear();
    LoadSettings();
    EXPECT_TRUE(Logged("error #0 loading options"));
    EXPECT_TRUE(Logged("error #0: can not assign file"));
    EXPECT_FALSE(Logged("preferences loaded"));
    // Defaults are applied, as when a file is rejected.
    EXPECT_EQ(MakeOptionsChecksum(), "14274393");
}

TEST_F(SettingsFileTest, SaveLeavesNoTemporaryFile) {
    ApplyDefaultSettings();
    SaveSettings();
    // A second save replaces an existing file and still leaves no temporary file.
    SaveSettings();
    for (const std::string& name : FilesInHome())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    EXPECT_TRUE(fs::exists(Path()));
}

TEST_F(SettingsFileTest, SaveTakesPositionsFromLiveWindowsAndPullsTheMainWindowOnScreen) {
    std::map<TWindowKind, TWindowRect> windows = {
        {TWindowKind::Main, {1500, 20, 300, 200}},
        {TWindowKind::History, {5, 6, 700, 500}},
    };
    std::vector<TWindowKind> moved;
    // The screen is 1280 wide, and the main window at left 1500 lies wholly off its right side.
    UiHooks.ScreenSize = [] { return std::optional<TScreenSize>(TScreenSize{1280, 1024}); };
    UiHooks.WindowRect = [&](TWindowKind kind) -> std::optional<TWindowRect> {
        const auto it = windows.find(kind);
        // A window with no rectangle, here the counters window, is saved from the record.
        if (it == windows.end()) return std::nullopt;
        return it->second;
    };
    UiHooks.MoveWindow = [&](TWindowKind kind, int32_t left, int32_t top) {
        moved.push_back(kind);
        windows[kind].Left = left;
        windows[kind].Top = top;
    };
    ApplyDefaultSettings();
    const tOptionsSet before = Options;

    SaveSettings();

    // Positions taken from live windows go into the file only; the record is left as it was.
    EXPECT_EQ(Options, before);
    EXPECT_EQ(moved, std::vector<TWindowKind>{TWindowKind::Main});
    // The main window is pulled back to 1280 - 300 = 980, so its right edge meets the screen's
    // edge; its top of 20 stays.
    EXPECT_EQ(windows[TWindowKind::Main].Left, 980);
    const std::vector<std::string> lines = Lines(ReadFile());
    // The counters window gives no rectangle, so its default place of 158 is written; the history
    // window's place and size come from its live rectangle.
    for (const char* expected : {"posMainX=980", "posMainY=20", "posCountersX=158", "posHistX=5",
                                 "posHistY=6", "posHistW=700", "posHistH=500"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

} // namespace
} // namespace quorlet
