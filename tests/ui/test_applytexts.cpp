// ApplyTexts over small stand-ins for its rules, then over the program's own windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplyTexts.h"
#include "app/FMain.h"
#include "app/FProgressBar.h"
#include "app/Fdebug.h"
#include "app/programwindows.h"
#include "app/settings/FAbout.h"
#include "app/settings/FMultiplayer.h"
#include "app/settings/FOptions.h"
#include "app/settings/Fcustom_board_size.h"
#include "app/settings/Fdebug_command.h"
#include "app/stats/FCounters.h"
#include "app/stats/FFormula.h"
#include "app/stats/FHistory.h"
#include "app/stats/Flocal_high_scores.h"
#include "core/FData.h"
#include "core/debuglog.h"
#include "core/uihooks.h"
#include "settings/FCap.h"
#include "settings/languageapply.h"
#include "settings/settingsfile.h"
#include "stats/counters.h"
#include "testutil.h"

namespace quorlet {
namespace {

template <typename T> T* Named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Overrides one entry of the global text table by its key, as a loaded language file would.
// ResetGlobals in the fixture restores the table, so an override lasts only for the test that sets
// it.
void SetText(const char* key, const char* text) {
    UITextTable[UITextIndex(key)] = text;
}

// Each test starts and ends with ResetGlobals, so a text override or a LastColumn value set by one
// test cannot reach the next.
class ApplyTextsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
};

// A bare main window that carries only the three menus and the exit action, named as in the
// program's main window. Each starts with an empty caption, so any text seen after ApplyTexts was
// put there by it. The menu bar owns the menus and the action; these pointers are only for reading
// them back.
struct StandInMain {
    QMainWindow window;
    QMenu* game;
    QMenu* options;
    QMenu* help;
    QAction* exit;
    StandInMain() {
        window.setObjectName("TMain");
        game = window.menuBar()->addMenu(QString());
        game->setObjectName("GameMnu");
        exit = game->addAction(QString());
        exit->setObjectName("ExitBtn");
        options = window.menuBar()->addMenu(QString());
        options->setObjectName("OptionsMnu");
        help = window.menuBar()->addMenu(QString());
        help->setObjectName("HelpMnu");
    }
};

// Only entry 0237 is overridden here, so the exit action shows the override while the three menus
// show their built-in English entries.
TEST_F(ApplyTextsTest, MainWindowMenusTakeTheirEntries) {
    // With column 29 the board is wide, and the narrow-board cases below show no shortening there
    // even in a 120-pixel window, so the captions come through whole.
    LastColumn = 29;
    SetText("0237", "Beenden");
    StandInMain main;
    ApplyTexts();
    EXPECT_EQ(MenuCaption(main.game).toStdString(), "Game");
    EXPECT_EQ(MenuCaption(main.options).toStdString(), "Options");
    EXPECT_EQ(MenuCaption(main.help).toStdString(), "Help");
    EXPECT_EQ(main.exit->text().toStdString(), "Beenden");
}

// Covers several target kinds at once: searchBtn takes entry 0275 upper-cased, the check box takes
// plain text, the page list takes its items by outline position, and the formula window adds a
// tool-tip target and a window title.
TEST_F(ApplyTextsTest, ControlsTakeCaptionsUpperCaseHintsAndPageItems) {
    QWidget history;
    history.setObjectName("THistory");
    auto* search = Named<QPushButton>(&history, "searchBtn");
    auto* flag = Named<QCheckBox>(&history, "cbF");
    auto* pages = Named<QTreeWidget>(&history, "PageSeL");
    // An outline: item 1 with children 2..7, then items 8.. at the top level.
    auto* beginner = new QTreeWidgetItem(pages);
    // Six children make items 2 to 7 in outline order.
    for (int i = 0; i < 6; ++i)
        new QTreeWidgetItem(beginner);
    // Twenty top-level items make items 8 to 27, reaching item 27, the highest position the
    // history list's bindings use.
    for (int i = 0; i < 20; ++i)
        new QTreeWidgetItem(pages);
    QWidget formula;
    formula.setObjectName("TFormula");
    auto* clear = Named<QPushButton>(&formula, "clearBtn");
    SetText("0275", "Suche");

    ApplyTexts();

    EXPECT_EQ(history.windowTitle().toStdString(), "Statistics");
    // Entry 0275 was set to "Suche"; the upper-text target turns it into "SUCHE" on the button.
    EXPECT_EQ(search->text().toStdString(), "SUCHE");
    EXPECT_EQ(flag->text().toStdString(), "Flag");
    EXPECT_EQ(beginner->text(0).toStdString(), "Beginner");
    EXPECT_EQ(beginner->child(0)->text(0).toStdString(), "Top Time");
    // Top-level index 0 is item 1 and its six children are items 2 to 7, so top-level index 1 is
    // item 8.
    EXPECT_EQ(pages->topLevelItem(1)->text(0).toStdString(), "Intermediate"); // item 8
    // Top-level index 20 is item 8 plus 19, that is item 27. It is bound to the same entry 0275 as
    // the search button but is shown as set, without upper-casing.
    EXPECT_EQ(pages->topLevelItem(20)->text(0).toStdString(), "Suche");       // item 27
    // The clear button's entry goes to its tool tip, not its text.
    EXPECT_EQ(clear->toolTip().toStdString(), "Clear");
    EXPECT_EQ(formula.windowTitle().toStdString(), "Counter Indicator Template Formula Builder");
}

// The density label is worked out from the width, height and mine boxes at each ApplyTexts call,
// so changing a box and applying again updates it.
TEST_F(ApplyTextsTest, DensityLabelFollowsTheCustomBoardFields) {
    QWidget custom;
    custom.setObjectName("Tcustom_board_size");
    auto* width = Named<QSpinBox>(&custom, "edWidth");
    auto* height = Named<QSpinBox>(&custom, "edHeight");
    auto* mines = Named<QSpinBox>(&custom, "edMines");
    for (QSpinBox* box : {width, height, mines})
        box->setRange(0, 999);
    auto* percents = Named<QLabel>(&custom, "lPercents");
    width->setValue(8), height->setValue(8), mines->setValue(10);
    ApplyTexts();
    // 10 mines over 8 × 8 = 64 cells is 0.15625, shown as 15.625 percent with a comma for the
    // decimal point.
    EXPECT_EQ(percents->text().toStdString(), "15,625 %");
    EXPECT_EQ(custom.windowTitle().toStdString(), "Custom Board Setup");
    // A width of 0 leaves no cells to divide by.
    width->setValue(0);
    ApplyTexts();
    // With no cells the label shows a dash instead of a percentage.
    EXPECT_EQ(percents->text().toStdString(), "-");
}

// Shortening needs both a narrow board and a window too small for the captions. Column 7 in 120
// pixels shortens; column 7 in 2000 pixels keeps the text; column 29 in 120 pixels keeps it too.
TEST_F(ApplyTextsTest, LongMenuCaptionsShrinkOnlyOnANarrowBoardThatOverflows) {
    struct Case {
        uint8_t lastColumn;
        int width;
        bool shortened;
    };
    const Case cases[] = {{7, 120, true}, {7, 2000, false}, {29, 120, false}};
    for (const Case& c : cases) {
        // The fixture resets only once per test, so each case resets the globals itself before
        // setting its column and texts.
        ResetGlobals();
        LastColumn = c.lastColumn;
        SetText("0249", "Hilfe und Informationen");
        SetText("0226", "Spiel und Spielstand");
        StandInMain main;
        // The window is sized and shown before ApplyTexts, because whether captions shrink depends
        // on this window's width.
        main.window.resize(c.width, 200);
        main.window.show();
        ApplyTexts();
        const std::string help = MenuCaption(main.help).toStdString();
        // The case's column and width are printed with a failure to tell which case went wrong.
        EXPECT_EQ(help != "Hilfe und Informationen", c.shortened) << int(c.lastColumn) << " " << c.width;
        if (c.shortened) {
            // rfind at position 0 matches only at the start, so this checks that the shortened
            // help caption still begins with the first four letters of its entry.
            EXPECT_EQ(help.rfind("Hilf", 0), 0u) << help;
            // The long game caption is shortened too, but kept at three characters or more.
            EXPECT_GE(MenuCaption(main.game).size(), 3);
        }
    }
}

// The real windows: their object names must match the names the text table binds.
class ApplyTextsWindowsTest : public test::EngineTest {
  protected:
    // The message-box hook is replaced with one that does nothing, so a message raised while the
    // real windows are built is dropped instead of shown.
    void SetUp() override {
        EngineTest::SetUp();
        UiHooks.ShowMessageBox = [](const std::string&) {};
    }
    // The debug window is released before the main window it was constructed with, and both are
    // released before the engine fixture tears down.
    void TearDown() override {
        debug.reset();
        main.reset();
        EngineTest::TearDown();
    }
    // Every keyed entry becomes "<key>!", so a control shows which entry reached it.
    static void MarkEveryEntry() {
        // Only the keyed entries, the first kKeyedUITextCount of the table, are marked; entries
        // past them keep their texts.
        for (std::size_t i = 0; i < kKeyedUITextCount; ++i)
            UITextTable[i] = std::string(UITextDefaults[i].key) + "!";
    }
    // Reads back a menu's caption or an action's text; any other kind of control reads as an empty
    // string.
    static QString Shown(QObject* control) {
        if (auto* menu = qobject_cast<QMenu*>(control)) return MenuCaption(menu);
        if (auto* action = qobject_cast<QAction*>(control)) return action->text();
        return {};
    }
    // Names of the window's bound controls that exist; each one must show its entry.
    static std::vector<std::string> CheckBound(QWidget* window, const char* form) {
        std::vector<std::string> found;
        // Only this window's plain-text bindings from the program's own list are checked. Caption,
        // hint, upper-case and list-item bindings are left out.
        for (const TTextBinding& b : TextBindings) {
            if (std::strcmp(b.window, form) != 0 || b.target != TTextTarget::Text) continue;
            QObject* control = window->findChild<QObject*>(QString::fromLatin1(b.control));
            // A binding whose control is missing is passed over here; the caller's checks on the
            // returned names are what catch a missing control.
            if (!control) continue;
            found.emplace_back(b.control);
            EXPECT_EQ(Shown(control).toStdString(), std::string(b.key) + "!") << form << "." << b.control;
        }
        return found;
    }
    static bool Has(const std::vector<std::string>& names, const char* name) {
        for (const std::string& n : names)
            if (n == name) return true;
        return false;
    }
    // Both windows are held by the fixture so TearDown can release them in its own order.
    std::unique_ptr<TMain> main;
    std::unique_ptr<Tdebug> debug;
};

// Shows that the start-up hook reaches both the main window and a debug window created after it.
TEST_F(ApplyTextsWindowsTest, StartUpHookFillsTheMainAndDebugWindows) {
    main = std::make_unique<TMain>();
    main->show();
    main->ExpertBtnClick(); // a wide board: no menu shortening
    debug = std::make_unique<Tdebug>(main.get());
    // Start-up must have installed the ApplyTexts hook; the texts are applied through the hook,
    // not by a direct call.
    ASSERT_TRUE(UiHooks.ApplyTexts);
    // Marking after the windows exist means every text checked below came from this one hook call.
    MarkEveryEntry();
    UiHooks.ApplyTexts();

    const auto mainControls = CheckBound(main.get(), "TMain");
    for (const char* name : {"GameMnu", "OptionsMnu", "HelpMnu", "NewBtn", "BeginnerBtn", "ExitBtn",
                             "PreferencesBtn", "ShowDebugProtocol1", "AboutBtn", "sbSavereplay"})
        EXPECT_TRUE(Has(mainControls, name)) << name;
    // The debug window has five plain-text bindings, matching the five buttons bound to entries
    // 0047 to 0051 in the hand-written table below.
    EXPECT_EQ(CheckBound(debug.get(), "Tdebug").size(), 5u);
    // The debug title is built by DebugLogCaption rather than taken from the entry as it stands.
    // With the marked table it starts with entry 0046's marked text followed by " * [".
    EXPECT_EQ(debug->windowTitle().toStdString(), DebugLogCaption());
    EXPECT_EQ(debug->windowTitle().left(9), QStringLiteral("0046! * ["));
}

// Shows that constructing TMain reads the language file named in the saved settings.
TEST_F(ApplyTextsWindowsTest, LanguageFileNamedInTheSettingsReachesTheMenusAtStartUp) {
    Options.langFileName = "deutsch.lng";
    SaveSettings();
    // Binary mode keeps the CRLF line ends as written; the file holds only entries 0226 and 0237.
    std::ofstream(Home() + "deutsch.lng", std::ios::binary) << "0226=Spiel\r\n0237=Beenden\r\n";
    // Options are reset to defaults after saving, so the file name can reach the window only
    // through the settings file.
    Options = tOptionsSet{};
    main = std::make_unique<TMain>();
    EXPECT_EQ(MenuCaption(main->GameMnu).toStdString(), "Spiel");
    EXPECT_EQ(main->ExitBtn->text().toStdString(), "Beenden");
    // Entry 0249 is not in the file, so the help menu keeps its built-in text.
    EXPECT_EQ(MenuCaption(main->HelpMnu).toStdString(), "Help");
}

// The same shortening rule on the real main window, which starts on a board narrower than 11
// columns, as asserted.
TEST_F(ApplyTextsWindowsTest, NarrowBoardShortensLongCaptionsToTheWindowWidth) {
    main = std::make_unique<TMain>();
    main->show();
    ASSERT_LT(LastColumn, 11);
    SetText("0249", "Hilfe und Informationen");
    SetText("0226", "Spiel und Spielstand");
    ApplyTexts();
    const QString help = MenuCaption(main->HelpMnu);
    const QString game = MenuCaption(main->GameMnu);
    const QString options = MenuCaption(main->OptionsMnu);
    // The long help entry has 23 characters, so a smaller size shows it was cut.
    EXPECT_LT(help.size(), 23);
    EXPECT_TRUE(QStringLiteral("Hilfe und Informationen").startsWith(help)) << help.toStdString();
    // Either outcome is accepted: the menu bar fits within the window, or the three captions
    // together are no longer than 11 characters.
    EXPECT_TRUE(main->menuBar()->sizeHint().width() <= main->width() ||
                help.size() + game.size() + options.size() <= 11);
}

// Every control that shows an interface text, with its key, written out by hand apart from the
// program's binding list: a key wired to the wrong control (two check boxes' keys swapped) shows
// here, where a check against the program's list would not.
struct TExpectedBinding {
    // The same key may appear in several rows when one entry feeds several controls, such as 0029
    // on both the counters window and the main window.
    const char* key;
    const char* where; // "window.control", or the window alone for its title
    // Defaults to plain text, so most rows give only a key and a place.
    TTextTarget target = TTextTarget::Text;
    uint8_t item = 0; // of the page list, from 1 in outline order
};
// Short aliases keep each table row on one line.
constexpr TTextTarget kCaption = TTextTarget::Caption;
constexpr TTextTarget kDebugCaption = TTextTarget::DebugCaption;
constexpr TTextTarget kUpper = TTextTarget::UpperText;
constexpr TTextTarget kHint = TTextTarget::Hint;
// In the history page list, items 2 to 7, 9 to 14 and 16 to 21 take the same six entries 0063 to
// 0068, while items 1, 8, 15 and 22 each have an entry of their own.
constexpr TTextTarget kItem = TTextTarget::ListItem;
// clang-format off
const TExpectedBinding kExpectedBindings[] = {
    {"0012", "TMult.lPort"},
    {"0013", "TMult.lName"},
    {"0014", "TMult.lIP"},
    {"0015", "TMult.HostBtn"},
    {"0016", "TMult.ConnectBtn"},
    {"0017", "TMult.DisconnectBtn"},
    {"0019", "TMult", kCaption},
    {"0020", "TProgressBar", kCaption},
    {"0021", "TAbout", kCaption},
    {"0029", "TCounters.cntSaveReplayBtn"},
    {"0029", "TMain.sbSavereplay"},
    {"0031", "Tcustom_board_size", kCaption},
    {"0032", "Tcustom_board_size.lWidth"},
    {"0033", "Tcustom_board_size.lHeight"},
    {"0034", "Tcustom_board_size.lMines"},
    {"0035", "Tcustom_board_size.bCancel"},
    {"0035", "TFormula.cancelBtn"},
    {"0036", "Tcustom_board_size.bApply"},
    {"0036", "TFormula.applyBtn"},
    {"0037", "Tcustom_board_size.lDef"},
    {"0038", "Tcustom_board_size.r1"},
    {"0039", "Tcustom_board_size.r2"},
    {"0040", "Tcustom_board_size.r3"},
    {"0046", "Tdebug", kDebugCaption},
    {"0047", "Tdebug.ClearBtn"},
    {"0048", "Tdebug.SaveAsBtn"},
    {"0049", "Tdebug.FontBtn"},
    {"0050", "Tdebug.CommandBtn"},
    {"0051", "Tdebug.CloseBtn"},
    {"0055", "TDebug_Command", kCaption},
    {"0056", "THistory", kCaption},
    {"0057", "THistory.sbSaveGrid"},
    {"0057", "THistory.sbSavegrid2"},
    {"0058", "THistory.savestatBtn"},
    {"0059", "THistory.BackupBtn"},
    {"0060", "THistory.RestoreBtn"},
    {"0061", "THistory.ClearBtn"},
    {"0062", "THistory.PageSeL", kItem, 1},
    {"0063", "THistory.PageSeL", kItem, 2},
    {"0063", "THistory.PageSeL", kItem, 9},
    {"0063", "THistory.PageSeL", kItem, 16},
    {"0064", "THistory.PageSeL", kItem, 3},
    {"0064", "THistory.PageSeL", kItem, 10},
    {"0064", "THistory.PageSeL", kItem, 17},
    {"0065", "THistory.PageSeL", kItem, 4},
    {"0065", "THistory.PageSeL", kItem, 11},
    {"0065", "THistory.PageSeL", kItem, 18},
    {"0066", "THistory.PageSeL", kItem, 5},
    {"0066", "THistory.PageSeL", kItem, 12},
    {"0066", "THistory.PageSeL", kItem, 19},
    {"0067", "THistory.PageSeL", kItem, 6},
    {"0067", "THistory.PageSeL", kItem, 13},
    {"0067", "THistory.PageSeL", kItem, 20},
    {"0068", "THistory.PageSeL", kItem, 7},
    {"0068", "THistory.PageSeL", kItem, 14},
    {"0068", "THistory.PageSeL", kItem, 21},
    {"0069", "THistory.PageSeL", kItem, 8},
    {"0070", "THistory.PageSeL", kItem, 15},
    {"0071", "THistory.PageSeL", kItem, 22},
    {"0072", "THistory.PageSeL", kItem, 24},
    {"0073", "THistory.PageSeL", kItem, 25},
    {"0074", "THistory.PageSeL", kItem, 26},
    {"0109", "TLocal_High_Scores", kCaption},
    {"0119", "TOptions_window", kCaption},
    {"0120", "TOptions_window.DefaultBtn"},
    {"0120", "TOptions_window.sbDefaultAut"},
    {"0120", "THistory.defaultBtn", kUpper},
    {"0121", "TOptions_window.CancelBtn"},
    {"0122", "TOptions_window.ApplyBtn"},
    {"0123", "TOptions_window.PageSeL", kItem, 1},
    {"0124", "TOptions_window.PageSeL", kItem, 2},
    {"0125", "TOptions_window.PageSeL", kItem, 3},
    {"0126", "TOptions_window.PageSeL", kItem, 4},
    {"0127", "TOptions_window.PageSeL", kItem, 5},
    {"0128", "TOptions_window.PageSeL", kItem, 6},
    {"0129", "TOptions_window.PageSeL", kItem, 7},
    {"0130", "TOptions_window.lpage1"},
    {"0131", "TOptions_window.lpage2"},
    {"0132", "TOptions_window.lpage3"},
    {"0133", "TOptions_window.lPage4"},
    {"0134", "TOptions_window.lPage5"},
    {"0135", "TOptions_window.lPage6"},
    {"0136", "TOptions_window.lPage7"},
    {"0137", "TOptions_window.cbLUserid"},
    {"0138", "TOptions_window.cbHistLog"},
    {"0139", "TOptions_window.lstartupmode"},
    {"0140", "TOptions_window.rBeg"},
    {"0141", "TOptions_window.rInt"},
    {"0142", "TOptions_window.rExp"},
    {"0143", "TOptions_window.lskin"},
    {"0144", "TOptions_window.ltimerskin"},
    {"0145", "TOptions_window.cbMarks"},
    {"0146", "TOptions_window.cbTenths"},
    {"0147", "TOptions_window.cbShowCounters"},
    {"0148", "TOptions_window.cbClearanceOnLeftBtn"},
    {"0149", "TOptions_window.cbClearanceOnFail"},
    {"0150", "TOptions_window.cbClearanceOnMiddleBtn"},
    {"0151", "TOptions_window.cbDisableTimer"},
    {"0152", "TOptions_window.cbZeroTimer0"},
    {"0153", "TOptions_window.cbAutoFlagSet"},
    {"0154", "TOptions_window.cbDisableGroupOpen"},
    {"0155", "TOptions_window.cbDisableRightClick"},
    {"0156", "TOptions_window.cbInfiniteLives"},
    {"0157", "TOptions_window.cbShowProbabilities"},
    {"0158", "TOptions_window.cbShow3BVafterGameStart"},
    {"0159", "TOptions_window.cbMustHave7"},
    {"0160", "TOptions_window.cbMustHave8"},
    {"0161", "TOptions_window.cbApprox3BV"},
    {"0162", "TOptions_window.lattempts"},
    {"0163", "TOptions_window.cbSetHighPriority"},
    {"0164", "TOptions_window.cbEnableBossKey"},
    {"0165", "TOptions_window.cbClipCur"},
    {"0166", "TOptions_window.cbAlwaysOnTop"},
    {"0167", "TOptions_window.cbProhibitMultInstances"},
    {"0168", "TOptions_window.sbJustifyByCenter"},
    {"0169", "TOptions_window.sbRegQVFext"},
    {"0170", "TOptions_window.sbShortcut"},
    {"0171", "TOptions_window.llangsel"},
    {"0172", "TOptions_window.cbCond1"},
    {"0175", "TOptions_window.lmultwarn"},
    {"0176", "TOptions_window.cbBlockChat"},
    {"0177", "TOptions_window.cbProcListGrab"},
    {"0178", "TOptions_window.cbSysInfGrab"},
    {"0186", "THistory.cbBeg"},
    {"0187", "THistory.cbInt"},
    {"0188", "THistory.cbExp"},
    {"0192", "THistory.cbDate"},
    {"0193", "THistory.cbHour"},
    {"0194", "THistory.cbBV"},
    {"0195", "THistory.cbBVS"},
    {"0196", "THistory.cbTime"},
    {"0198", "THistory.cbF"},
    {"0199", "THistory.cbNF"},
    {"0226", "TMain.GameMnu"},
    {"0227", "TMain.NewBtn"},
    {"0228", "TMain.PlayVideoBtn"},
    {"0230", "TMain.BeginnerBtn"},
    {"0231", "TMain.IntermediateBtn"},
    {"0232", "TMain.ExpertBtn"},
    {"0233", "TMain.CustomBtn"},
    {"0234", "TMain.HighScoresBtn"},
    {"0235", "TMain.StatisticsBtn"},
    {"0236", "TMain.BossKeyBtn"},
    {"0237", "TMain.ExitBtn"},
    {"0237", "TMain.Exit1"},
    {"0238", "TMain.OptionsMnu"},
    {"0239", "TMain.PreferencesBtn"},
    {"0241", "TMain.LanguageBtn"},
    {"0242", "TMain.ShowDebugProtocol1"},
    {"0243", "TMain.ShowCountersBtn"},
    {"0244", "TMain.ScreenshotMnu"},
    {"0245", "TMain.MakeJPGScreenshotBtn"},
    {"0246", "TMain.MakeBMPScreenshotBtn"},
    {"0247", "TMain.MakeFULLScreenshotBtn"},
    {"0248", "TMain.CommunityBtn"},
    {"0249", "TMain.HelpMnu"},
    {"0250", "TMain.IndexBtn"},
    {"0251", "TMain.AboutBtn"},
    {"0252", "TOptions_window.lReplayName"},
    {"0253", "TOptions_window.lCountry"},
    {"0254", "TOptions_window.lReplayFileName"},
    {"0255", "TOptions_window.lModeName"},
    {"0260", "THistory.savestatnodebugBtn"},
    {"0262", "THistory.PageSeL", kItem, 23},
    {"0265", "TOptions_window.cbFillFlags"},
    {"0266", "TOptions_window.cbBlit"},
    {"0267", "TMain.IRCbtn"},
    {"0268", "TMain.IRCLastGameInfoBtn"},
    {"0274", "TMain.IRCNGameInfoBtn"},
    {"0275", "THistory.PageSeL", kItem, 27},
    {"0275", "THistory.searchBtn", kUpper},
    {"0276", "THistory.sClearBtn", kUpper},
    {"0277", "THistory.sortBtn", kUpper},
    {"0280", "THistory.LoadExternalFileBtn"},
    {"0282", "TOptions_window.cbShowEquals"},
    {"0283", "TMain.MouseMnu"},
    {"0287", "TMain.MouseCPL"},
    {"0288", "TOptions_window.cbShowMines"},
    {"0295", "Tcustom_board_size.bSave"},
    {"0295", "TOptions_window.sbSaveCnt"},
    {"0295", "TOptions_window.sbSaveAut"},
    {"0296", "Tcustom_board_size.bLoad"},
    {"0296", "TOptions_window.sbLoadCnt"},
    {"0296", "TOptions_window.sbloadaut"},
    {"0297", "Tcustom_board_size.bDelete"},
    {"0298", "TCounters.cntSaveBoardBtn"},
    {"0298", "TMain.btnSaveBoard"},
    {"0300", "TOptions_window.cbSeekPlugins"},
    {"0303", "TMain.pluginbtn"},
    {"0304", "TMain.folderMnu"},
    {"0305", "TMain.quoFoldBtn"},
    {"0306", "TMain.scrFoldBtn"},
    {"0307", "TMain.boardFoldBtn"},
    {"0308", "TMain.boardpresFoldBtn"},
    {"0309", "TMain.plugFoldBtn"},
    {"0310", "TOptions_window.lPage8"},
    {"0311", "TOptions_window.lserowswidth"},
    {"0312", "TOptions_window.lcounterstext"},
    {"0314", "TOptions_window.cbShowCountersTitle"},
    {"0315", "TCounters", kCaption},
    {"0316", "TOptions_window.PageSeL", kItem, 8},
    {"0317", "TOptions_window.sbAddFormula"},
    {"0318", "TFormula", kCaption},
    {"0319", "TFormula.helpBtn"},
    {"0322", "TFormula.clearBtn", kHint},
    {"0323", "TFormula.undoBtn", kHint},
    {"0324", "TFormula.gbName"},
    {"0326", "TFormula.gbOp"},
    {"0327", "TFormula.cbasText"},
    {"0328", "TFormula.cbasForm"},
    {"0331", "TOptions_window.lPage9"},
    {"0332", "TOptions_window.lAutoCopyFormat"},
    {"0333", "TOptions_window.lColorScheme"},
    {"0334", "TOptions_window.cbBlastedCopyIrc"},
    {"0335", "TOptions_window.cbFinishedCopyIRC"},
    {"0336", "TOptions_window.cbCountersExcludeList"},
    {"0337", "TCounters.cntCopyInfoText"},
    {"0338", "TCounters.cntPreviewReplayBtn"},
    {"0338", "TMain.btnPreviewReplay"},
    {"0339", "TMain.saveboarsbmpBtn"},
    {"0340", "TMain.saveboarstxtBtn"},
    {"0347", "TMain.IRCTimeRecordsInfoBtn"},
    {"0348", "TMain.IRC3BVSRecordsInfoBtn"},
    {"0349", "TMain.IRCAVGSInfoBtn"},
    {"0350", "TMain.IRCTodayBEGInfoBtn"},
    {"0351", "TMain.IRCTodayINTInfoBtn"},
    {"0352", "TMain.IRCTodayEXPInfoBtn"},
    {"0353", "TMain.ircoutputfrmtBtn"},
    {"0354", "TOptions_window.cbShowCntGreenBorder"},
    {"0355", "TOptions_window.cbDoTimer"},
    {"0356", "TOptions_window.cbApprox3BV2"},
    {"0357", "TOptions_window.mTranslateMe"},
    {"0358", "TMain.showmousepathBtn"},
    {"0359", "TOptions_window.lpage10"},
    {"0360", "TOptions_window.cbDarkenBoard"},
    {"0361", "TOptions_window.cbShowCells"},
    {"0362", "TOptions_window.cbShowMousePath"},
    {"0363", "TOptions_window.cbShowDownState"},
    {"0364", "TOptions_window.cbShowLeftCl"},
    {"0365", "TOptions_window.cbShowRightCl"},
    {"0366", "TOptions_window.cbShowDoubleCl"},
    {"0367", "TOptions_window.lmpcolor"},
    {"0368", "TOptions_window.llclcolor"},
    {"0369", "TOptions_window.lrclcolor"},
    {"0370", "TOptions_window.ldclcolor"},
    {"0371", "TOptions_window.DefaultPageBtn"},
    {"0372", "TOptions_window.cbForcedNewGame"},
    {"0373", "TOptions_window.cbForcedNewGameBEEP"},
    {"0374", "TOptions_window.cbChangeLayout"},
    {"0375", "TMain.IRCsilentmodeBtn"},
    {"0376", "TOptions_window.sbflushlist"},
    {"0377", "TOptions_window.cbDotSeparator"},
    {"0378", "TOptions_window.lserows"},
    {"0379", "TOptions_window.cbCntonFinish"},
    {"0380", "TOptions_window.cbCntonEnd"},
    {"0381", "TOptions_window.cbUseSmiles"},
    {"0382", "TOptions_window.cbExecuteCounters"},
    {"0383", "TLocal_High_Scores.savehtmlbtn"},
};
// clang-format on

// The program's own windows, every one created and opened: every control the text table names
// is on its window and shows the entry of the language file, at creation (the file named in the
// settings) and after a language change in the options dialog.
class ApplyTextsProgramTest : public test::EngineTest {
  protected:
    // As in the two-window fixture, messages are dropped, so building and opening every window
    // needs no answer.
    void SetUp() override {
        EngineTest::SetUp();
        UiHooks.ShowMessageBox = [](const std::string&) {};
    }
    // The whole window set is released before the engine fixture tears down.
    void TearDown() override {
        windows.reset();
        EngineTest::TearDown();
    }
    // A language file giving every keyed entry "<key><mark>".
    void WriteLanguageFile(const std::string& name, char mark) const {
        // Binary mode keeps the CRLF line ends. Writing every keyed entry means any control left
        // showing a built-in text stands out.
        std::ofstream out(Home() + name, std::ios::binary);
        for (std::size_t i = 0; i < kKeyedUITextCount; ++i)
            out << UITextDefaults[i].key << "=" << UITextDefaults[i].key << mark << "\r\n";
    }
    // Reads the text a binding's target puts on screen: the title for caption targets, the tool
    // tip for hints, the numbered outline item for list items, and otherwise the text of the first
    // matching control kind. The placeholder strings for a missing control, item or text never
    // equal an entry, so they appear as faults naming what was not found.
    static QString Shown(QWidget* window, const TTextBinding& b) {
        if (b.target == TTextTarget::Caption || b.target == TTextTarget::DebugCaption)
            return window->windowTitle();
        QObject* control = window->findChild<QObject*>(QString::fromLatin1(b.control));
        if (!control) return QStringLiteral("(no control)");
        if (b.target == TTextTarget::Hint) {
            if (auto* action = qobject_cast<QAction*>(control)) return action->toolTip();
            return qobject_cast<QWidget*>(control)->toolTip();
        }
        if (b.target == TTextTarget::ListItem) {
            auto* tree = qobject_cast<QTreeWidget*>(control);
            int n = 0;
            // QTreeWidgetItemIterator walks the tree in outline order, parent before its children,
            // so counting from 1 gives the numbering the table uses.
            for (QTreeWidgetItemIterator it(tree); tree && *it; ++it)
                if (++n == b.item) return (*it)->text(0);
            return QStringLiteral("(no item)");
        }
        // Menus are tried first and a group box before buttons, each read through its own caption
        // accessor.
        if (auto* menu = qobject_cast<QMenu*>(control)) return MenuCaption(menu);
        if (auto* action = qobject_cast<QAction*>(control)) return action->text();
        if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
        if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
        return QStringLiteral("(no text)");
    }
    // Every control of the text table that does not show its entry now, one line each.
    static std::vector<std::string> Unreached() {
        std::vector<std::string> faults;
        // Hidden windows are still top-level widgets, so windows opened and hidden earlier are
        // found here.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (const TExpectedBinding& p : kExpectedBindings) {
            const std::string where = p.where;
            // "TMain.ExitBtn" splits into form "TMain" and control "ExitBtn"; a bare "TFormula"
            // gives an empty control, which stands for its title.
            const std::string form = where.substr(0, where.find('.'));
            const std::string control =
                where.find('.') == std::string::npos ? "" : where.substr(where.find('.') + 1);
            // The binding borrows the strings of form and control, which live until the end of
            // this loop pass.
            const TTextBinding b{form.c_str(), control.c_str(), p.key, p.target, p.item};
            QWidget* window = nullptr;
            for (QWidget* w : windows) {
                // A window with no object name is matched by its class name, with any namespace
                // prefix cut off after the last colon. When several windows match, the last one in
                // the list is kept.
                const QString name = w->objectName().isEmpty()
                                         ? QString::fromLatin1(w->metaObject()->className()).section(':', -1)
                                         : w->objectName();
                if (name == QString::fromStdString(form)) window = w;
            }
            const std::string shownAt =
                where + (p.item ? " item " + std::to_string(p.item) : "") + " " + p.key;
            if (!window) {
                faults.push_back(shownAt + ": no such window");
                continue;
            }
            // The expected text is the entry now in the table, upper-cased for upper-text targets.
            // A debug caption expects the whole caption that DebugLogCaption builds.
            QString expected = QString::fromStdString(UIText(p.key));
            if (p.target == TTextTarget::UpperText) expected = expected.toUpper();
            if (p.target == TTextTarget::DebugCaption) expected = QString::fromStdString(DebugLogCaption());
            const QString shown = Shown(window, b);
            if (shown != expected)
                faults.push_back(shownAt + ": shows \"" + shown.toStdString() + "\", not \"" +
                                 expected.toStdString() + "\"");
        }
        return faults;
    }
    // Opens every window as the player does (the multiplayer window has no opener but its hook).
    void OpenEveryWindow() {
        // Each window is opened through the path a player uses and then closed or hidden, so every
        // one has been created and shown before texts are checked. The debug command box is opened
        // from the debug window, so the debug window comes first.
        TMain* main = windows->mainWindow.get();
        main->show();
        main->PreferencesBtnClick();
        windows->optionsWindow->ExitBtnClick();
        main->StatisticsBtnClick();
        windows->historyWindow->ExitBtnClick();
        main->HighScoresBtnClick();
        windows->localHighScores->ExitBtnClick();
        main->CustomBtnClick();
        windows->customBoard->hide();
        main->AboutBtnClick();
        windows->aboutBox->hide();
        main->ShowDebugProtocol1Click();
        windows->debugWindow->CommandBtnClick();
        windows->debugCommandBox->hide();
        windows->debugWindow->hide();
        // The multiplayer and formula windows are reached through their UI hooks, and the progress
        // bar through the main window.
        UiHooks.ShowMultiplayerWindow();
        windows->multiplayerWindow->hide();
        main->ShowProgressBarWindow();
        windows->progressBar->hide();
        UiHooks.ShowFormulaWindow();
        windows->formulaEditor->hide();
        // The counters window is left open.
        ShowCountersWindow();
        // Pending events are processed so that work queued while the windows opened is handled
        // before the checks.
        QApplication::processEvents();
    }
    // Puts each fault on its own indented line for the failure message.
    static std::string Listed(const std::vector<std::string>& faults) {
        std::string text;
        for (const std::string& f : faults)
            text += "\n  " + f;
        return text;
    }
    // Holds every program window; TearDown releases it.
    std::unique_ptr<TProgramWindows> windows;
};

// Checks every expected binding twice: after start-up with the file named in the settings, and
// after another file is chosen and applied in the options dialog.
TEST_F(ApplyTextsProgramTest, EveryNamedControlOfEveryWindowTakesTheLanguageFileAtCreationAndAtAChange) {
    // Two files, marked '!' and '?', so each control's text tells which file it came from.
    WriteLanguageFile("marked.lng", '!');
    WriteLanguageFile("second.lng", '?');
    Options.langFileName = "marked.lng";
    SaveSettings();
    // Defaults are restored after saving, so the file name comes only from the settings file.
    Options = tOptionsSet{};
    windows = std::make_unique<TProgramWindows>();
    ASSERT_TRUE(windows->StartedUp());
    // Entry 0056 is a sample showing the marked file was loaded before any window is checked.
    ASSERT_EQ(UIText("0056"), "0056!");
    windows->mainWindow->ExpertBtnClick(); // a wide board: no menu shortening
    OpenEveryWindow();
    const std::vector<std::string> atCreation = Unreached();
    EXPECT_TRUE(atCreation.empty()) << atCreation.size()
                                    << " controls kept another text:" << Listed(atCreation);

    // The other file chosen on the Language page and applied.
    TOptions_window* options = windows->optionsWindow.get();
    // The language button opens the options window on its Language page, where the file list is.
    windows->mainWindow->LanguageBtnClick();
    const QList<QListWidgetItem*> second =
        options->LangFLB->findItems(QStringLiteral("second.lng"), Qt::MatchExactly);
    // The second file must be listed exactly once under its own name.
    ASSERT_EQ(second.size(), 1);
    options->LangFLB->setCurrentItem(second.first());
    // The apply button is clicked with a real mouse event, so the dialog's own click handling
    // loads the file.
    QTest::mouseClick(options->ApplyBtn, Qt::LeftButton);
    ASSERT_EQ(UIText("0056"), "0056?");
    // The board is widened again before the windows are reopened and checked.
    windows->mainWindow->ExpertBtnClick();
    OpenEveryWindow();

    // The speed target is 50 ms for all windows; printed, not asserted.
    constexpr int kRounds = 20;
    // The time is averaged over the rounds; for example, 20 calls taking 400 ms in all print 20 ms
    // per call.
    QElapsedTimer clock;
    clock.start();
    // Every window exists at this point, so each call goes over all kTextBindingCount bindings,
    // the number printed.
    for (int i = 0; i < kRounds; ++i)
        ApplyTexts();
    std::printf("[ ApplyTexts ] %zu bindings over the program's windows: %.3f ms per call\n",
                kTextBindingCount, static_cast<double>(clock.nsecsElapsed()) / 1e6 / kRounds);
    const std::vector<std::string> afterChange = Unreached();
    EXPECT_TRUE(afterChange.empty()) << afterChange.size()
                                     << " controls kept another text:" << Listed(afterChange);
    // The setup and search pages are captioned by their outline items.
    THistory* history = windows->historyWindow.get();
    windows->mainWindow->StatisticsBtnClick();
    // Outline item 26 opens the setup page, whose name label takes that item's text, entry 0074
    // from the second file.
    history->SelectItem(26);
    EXPECT_EQ(history->lSetupName->text().toStdString(), "0074?");
    history->SelectItem(27);
    // The search page label shows item 27's text, entry 0275, followed by five spaces.
    EXPECT_EQ(history->lSearchName->text().toStdString(), "0275?     ");
    // The grid label still shows the Expert summary the window opened on, entry 0089 from the
    // second file.
    EXPECT_EQ(history->lGridName->text().toStdString(), "0089?") << "the Expert summary it opened on";
}

} // namespace
} // namespace quorlet
