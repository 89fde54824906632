/*
 * Checks the debug log window Tdebug against the shared log in DebugLogLines. Creating the window
 * writes a system report into the log and sets DebugWindowOn. The memo shows the lines newest
 * first, and the caption follows each new line. The menu actions clear the log, save it, change
 * the font, open the command box or close back to the opener. The save and font dialogs are
 * replaced through the window's ChooseSaveFile and ChooseFont members, and engine calls are
 * counted through lambdas put into UiHooks. The last tests install the Qt hooks and check the
 * message box, clipboard and picture-size hooks they provide.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Fdebug.h"
#include "app/settings/Fdebug_command.h"
#include "app/uihooks_qt.h"
#include "core/debuglog.h"
#include "core/textutil.h"
#include "platform/session.h"
#include "testutil.h"

namespace quorlet {

// Fixture on top of the engine fixture that pins the system time, so log time stamps and proposed
// file names can be compared as plain text.
class DebugWindowTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With this time every log line starts with "14:07:09:045", and the proposed save name
        // carries "14h07m_05d03m2026y".
        SystemTimeSource = [] { return TSystemTime{2026, 3, 4, 5, 14, 7, 9, 45}; };
    }
    // Text of block i of the memo; block 0 holds the newest line, as the ordering tests show.
    static std::string MemoLine(const Tdebug& w, int i) {
        return w.dm->document()->findBlockByNumber(i).text().toStdString();
    }
};

TEST_F(DebugWindowTest, CreationWritesTheSystemReport) {
    // No window exists at the start of a test, and constructing one Tdebug raises the count to
    // one.
    EXPECT_EQ(DebugWindowOn, 0);
    Tdebug w;
    EXPECT_EQ(DebugWindowOn, 1);
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_TRUE(w.dm->isReadOnly());
    // Construction alone fills the log; the memo holds one block per log line, so the 13 report
    // lines give 13 blocks and a caption starting with "[13".
    ASSERT_EQ(DebugLogLines.size(), 13u);
    EXPECT_EQ(DebugLogLines.back(), "14:07:09:045 path      | " + Home());
    // The window system, after the platform line.
    EXPECT_EQ(DebugLogLines[DebugLogLines.size() - 6],
              "14:07:09:045 display   | " + DisplayKindText().toStdString());
    EXPECT_EQ(w.dm->blockCount(), 13);
    EXPECT_EQ(MemoLine(w, 0), DebugLogLines.front());
    EXPECT_EQ(w.windowTitle().toStdString(), DebugLogCaption());
    // Pins the caption's fixed text and the start of its line count, independently of how
    // DebugLogCaption builds it.
    EXPECT_EQ(w.windowTitle().left(20), QStringLiteral("Debug Protocol * [13"));
}

// Each action is checked for its text, its shortcut and whether it sits directly on the menu bar;
// an empty QKeySequence means Font has no shortcut.
TEST_F(DebugWindowTest, MenuItemsAndShortcuts) {
    Tdebug w;
    struct Item {
        QAction* action;
        const char* text;
        QKeySequence key;
    };
    for (const Item& item : {Item{w.ClearBtn, "Clear", QKeySequence(Qt::CTRL | Qt::Key_N)},
                             Item{w.SaveAsBtn, "Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
                             Item{w.FontBtn, "Font", QKeySequence()},
                             Item{w.CommandBtn, "Command [Enter]", QKeySequence(Qt::Key_Return)},
                             Item{w.CloseBtn, "Close", QKeySequence(Qt::Key_Escape)}}) {
        EXPECT_EQ(item.action->text().toStdString(), item.text);
        EXPECT_EQ(item.action->shortcut(), item.key) << item.text;
        EXPECT_TRUE(w.menuBar()->actions().contains(item.action)) << item.text;
    }
}

// While the window is shown, new lines reach the memo only after the event loop runs, which is why
// processEvents comes before reading. The later line lands in block 0.
TEST_F(DebugWindowTest, ShownLogFollowsNewLinesNewestFirst) {
    Tdebug w;
    w.show();
    DebugLog("first");
    DebugLog("second");
    QCoreApplication::processEvents();
    EXPECT_EQ(MemoLine(w, 0), "14:07:09:045 second");
    EXPECT_EQ(MemoLine(w, 1), "14:07:09:045 first");
    EXPECT_EQ(w.windowTitle().toStdString(), DebugLogCaption());
}

// A line logged while the window is hidden is in block 0 as soon as show() returns, with no event
// processing in between.
TEST_F(DebugWindowTest, HiddenLogCatchesUpWhenShown) {
    Tdebug w;
    DebugLog("while hidden");
    EXPECT_EQ(w.windowTitle().toStdString(), DebugLogCaption()); // the caption follows at once
    w.show();
    EXPECT_EQ(MemoLine(w, 0), "14:07:09:045 while hidden");
}

TEST_F(DebugWindowTest, ClearShortcutEmptiesTheLog) {
    Tdebug w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    // Shortcuts reach only the active window; on a real display that takes a round trip.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    // Clearing drops every earlier line, including the creation report, and then logs a single
    // notice.
    EXPECT_EQ(DebugLogLines, std::vector<std::string>{"14:07:09:045 protocol cleared"});
}

TEST_F(DebugWindowTest, SaveAsUsesTheChosenFile) {
    Tdebug w;
    QString askedFolder, askedName;
    QString answer = QString::fromStdString(Home() + "saved.txt");
    // The dialog is replaced by a lambda that records the folder and proposed name it was given
    // and returns answer; an empty answer acts as a cancelled dialog.
    w.ChooseSaveFile = [&](const QString& folder, const QString& name) {
        askedFolder = folder;
        askedName = name;
        return answer;
    };
    w.SaveAsBtn->trigger();
    EXPECT_EQ(askedFolder.toStdString(), Home());
    EXPECT_EQ(askedName, QStringLiteral("_Debug_MS_Quorlet_14h07m_05d03m2026y.txt"));
    EXPECT_EQ(DebugLogLines.front(), "14:07:09:045 protocol save ok");
    std::ifstream in(Home() + "saved.txt");
    std::stringstream text;
    text << in.rdbuf();
    // The saved file holds the log text, found here through the path line of the creation report.
    EXPECT_NE(text.str().find("path      | "), std::string::npos);

    answer.clear(); // cancelled: nothing logged
    const auto before = DebugLogLines.size();
    w.SaveAsBtn->trigger();
    EXPECT_EQ(DebugLogLines.size(), before);
}

// With no log lines, the save action returns before it asks for a file name.
TEST_F(DebugWindowTest, SaveAsSkipsAnEmptyLog) {
    Tdebug w;
    DebugLogLines.clear();
    bool asked = false;
    w.ChooseSaveFile = [&](const QString&, const QString&) {
        asked = true;
        return QString();
    };
    w.SaveAsBtn->trigger();
    EXPECT_FALSE(asked);
}

// Each chosen size is kept within 7 to 36 points. A choice of 50 becomes 36, 5 becomes 7, and 12
// stays 12. Bold and italic set in the dialog are dropped.
TEST_F(DebugWindowTest, FontKeepsSizeRangeAndNoStyle) {
    Tdebug w;
    struct Case {
        int chosen, used;
    };
    for (const Case& c : {Case{50, 36}, Case{5, 7}, Case{12, 12}}) {
        w.ChooseFont = [&](QFont& font) {
            font.setPointSize(c.chosen);
            font.setBold(true);
            font.setItalic(true);
            return true;
        };
        w.FontBtn->trigger();
        EXPECT_EQ(w.dm->font().pointSize(), c.used);
        EXPECT_FALSE(w.dm->font().bold());
        EXPECT_FALSE(w.dm->font().italic());
    }
    // A dialog that returns false leaves the memo's font as it was, even though the font it was
    // handed was changed.
    const QFont before = w.dm->font();
    w.ChooseFont = [](QFont& font) {
        font.setPointSize(20);
        return false; // cancelled
    };
    w.FontBtn->trigger();
    EXPECT_EQ(w.dm->font(), before);
}

TEST_F(DebugWindowTest, CloseReturnsToTheOpenerWithANewGame) {
    // The test runs once with the counters option on and once with it off. Closing stops the clock
    // through GameOver, enables and shows the opener, hides the log and starts one new game. It
    // then shows or hides the counters window to match the option.
    for (bool counters : {true, false}) {
        SCOPED_TRACE(counters);
        QWidget opener;
        opener.setEnabled(false);
        Tdebug w(&opener);
        w.show();
        Options.doShowCounters = counters;
        WaitingFirstClick = 0;
        // The counters window exists and had its first layout.
        CountersWindowCreated = CountersLaidOutOnce = 1;
        int newGames = 0, shown = 0, hidden = 0;
        UiHooks.NewGame = [&] { ++newGames; };
        UiHooks.ShowCountersWindow = [&] { ++shown; };
        UiHooks.HideCountersWindow = [&] { ++hidden; };
        w.CloseBtn->trigger();
        EXPECT_EQ(GameOver, 1); // the clock was stopped
        EXPECT_TRUE(opener.isEnabled());
        EXPECT_TRUE(opener.isVisible());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(newGames, 1);
        EXPECT_EQ(shown, counters ? 1 : 0);
        EXPECT_EQ(hidden, counters ? 0 : 1);
        // GameOver is put back so that the second pass starts with the clock running again.
        GameOver = 0;
    }
}

TEST_F(DebugWindowTest, ClosingByTheFrameHidesAndKeepsTheWindow) {
    QWidget opener;
    opener.setEnabled(false);
    Tdebug w(&opener);
    w.show();
    int newGames = 0;
    UiHooks.NewGame = [&] { ++newGames; };
    // close() returns false because the close event is ignored. The window is only hidden, the
    // opener is enabled again, no new game starts, and DebugWindowOn stays 1 because the object
    // still exists.
    EXPECT_FALSE(w.close()); // refused: the window lives for the whole run
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(opener.isEnabled());
    EXPECT_EQ(newGames, 0);
    EXPECT_EQ(DebugWindowOn, 1);
}

// A double click and Ctrl+A on the memo leave no selection and do not move focus into it.
TEST_F(DebugWindowTest, MemoRefusesClicksAndKeys) {
    Tdebug w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseDClick(w.dm->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QTest::keyClick(w.dm, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(w.dm->textCursor().hasSelection());
    EXPECT_FALSE(w.dm->hasFocus());
}

TEST_F(DebugWindowTest, ShownLogAfterClearanceHoldsTheNoticeOnly) {
    Tdebug w;
    w.show();
    DebugLogLines.clear();
    // Writing 3001 lines right after clearing sets off the log's automated clearance, which leaves
    // only its notice.
    for (int i = 0; i < 3001; ++i)
        DebugLog("line");
    QCoreApplication::processEvents();
    EXPECT_EQ(DebugLogLines, std::vector<std::string>{"14:07:09:045 debug log automated clearance done"});
    EXPECT_EQ(w.dm->blockCount(), 1);
    EXPECT_EQ(MemoLine(w, 0), "14:07:09:045 debug log automated clearance done");
    // After the clearance the caption is rebuilt from the single remaining line.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Debug Protocol * [1 lines / 48 bytes / 99% free]"));
}

// The box opened from the log is the program's own, centred on the log as the program centres
// every dialog; a second placement written for a stand-in box is gone.
TEST_F(DebugWindowTest, CommandOpensTheBoxCentredOnTheLogAndDisablesTheLog) {
    Tdebug w;
    w.resize(640, 480);
    w.show();
    w.CommandBtn->trigger(); // no box yet: nothing happens
    EXPECT_TRUE(w.isEnabled());

    // Once a TDebug_Command exists with the log as its parent, the command action opens it and
    // disables the log. Focus goes to the box's dc member. The two frame centres may differ by one
    // pixel, to allow for rounding when centring.
    TDebug_Command box(&w);
    w.CommandBtn->trigger();
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(box.focusWidget(), box.dc);
    const QPoint off = box.frameGeometry().center() - w.frameGeometry().center();
    EXPECT_LE(std::abs(off.x()), 1);
    EXPECT_LE(std::abs(off.y()), 1);
}

// ---- Qt hooks ----

TEST_F(DebugWindowTest, MessageBoxIsOneYesButton) {
    InstallQtUiHooks();
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    // ShowMessageBox blocks in a modal box. This zero-delay timer runs inside that box's event
    // loop, records its text, icon and buttons, and clicks Yes so that the call returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        icon = box->icon();
        buttons = box->buttons();
        box->button(QMessageBox::Yes)->click();
    });
    ShowMessageBox("Cannot save file");
    EXPECT_EQ(text, QStringLiteral("Cannot save file"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons.size(), 1);
}

TEST_F(DebugWindowTest, ClipboardGetsThePlainText) {
    InstallQtUiHooks();
    CopyTextToClipboard("3BV/s = 1,23");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("3BV/s = 1,23"));
}

// PictureSize fills width and height from a readable picture and returns false for a file that
// only has a picture's extension.
TEST_F(DebugWindowTest, PictureSizeReadsTheFile) {
    InstallQtUiHooks();
    const std::string png = Home() + "cursor.png";
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString(png)));
    std::ofstream(Home() + "bad.bmp") << "not a picture";
    int32_t width = 0, height = 0;
    EXPECT_TRUE(UiHooks.PictureSize(png, width, height));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 20);
    EXPECT_FALSE(UiHooks.PictureSize(Home() + "bad.bmp", width, height));
}

} // namespace quorlet
