/*
 * Drives the main window TMain through MainWindowTest. Each test opens a window and changes engine
 * globals such as VisibleBoard, GameClock and Options, either directly or through clicks and menu
 * actions. It then compares what the window paints with the skin pictures, pixel by pixel, through
 * GrabCell, GrabGlyph and SamePixels. Further tests cover the start-up argument, the
 * single-instance check under different spellings of the program folder, how TEnvironment restores
 * variables after a failed check, and the cursor picture taken from the program folder. Message
 * boxes are collected in the fixture's messages list instead of being shown.
 */
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplyTexts.h"
#include "app/BoardView.h"
#include "app/FMain.h"
#include "app/skins.h"
#include "core/FData.h"
#include "core/layout.h"
#include "kit/KitTimer.h"
#include "settings/settingsfile.h"
#include "testutil.h"
#include "ui/test_fmain_fixture.h"

namespace quorlet {
namespace {

// A fresh window shows the program title and an 8 x 8 board of covered cells, with Beginner
// checked, and waits for the first click.
TEST_F(MainWindowTest, OpensWithTheProgramTitleOnACoveredBeginnerBoard) {
    TMain& w = Open();
    EXPECT_TRUE(w.StartedUp());
    EXPECT_EQ(w.windowTitle().toStdString(), "Minesweeper Quorlet");
    EXPECT_EQ(w.box->size(), QSize(128, 128));
    EXPECT_TRUE(w.BeginnerBtn->isChecked());
    EXPECT_EQ(WaitingFirstClick, 1);
    // The loop samples two opposite corners and one inner cell.
    for (auto [c, r] : {std::pair{0, 0}, {7, 7}, {3, 5}})
        EXPECT_TRUE(SamePixels(GrabCell(c, r), Skins().cells[0][csCovered])) << c << "," << r;
    // The mine counter shows 010.
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iBombs, 0), Skins().leds[0][LedGlyphIndex('0')]));
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iBombs, 1), Skins().leds[0][LedGlyphIndex('1')]));
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iBombs, 2), Skins().leds[0][LedGlyphIndex('0')]));
    EXPECT_TRUE(SamePixels(w.bNewGame->grab().toImage(), Skins().faces[imf1]));
}

TEST_F(MainWindowTest, OnlyChangedCellsArePaintedFromTheVisibleBoard) {
    TMain& w = Open();
    // RedrawChangedCells paints only the cells where VisibleBoard differs from DrawnBoard, and it
    // records in DrawnBoard what it painted. RedrawBoard paints every cell whatever DrawnBoard
    // holds.
    VisibleBoard[1][0] = 3;
    VisibleBoard[2][2] = csFlag;
    w.RedrawChangedCells();
    EXPECT_TRUE(SamePixels(GrabCell(1, 0), Skins().cells[0][3]));
    EXPECT_TRUE(SamePixels(GrabCell(2, 2), Skins().cells[0][csFlag]));
    EXPECT_EQ(DrawnBoard[1][0], 3);
    // A cell changed behind DrawnBoard's back is not repainted by the partial redraw.
    DrawnBoard[4][4] = VisibleBoard[4][4] = 5;
    w.RedrawChangedCells();
    EXPECT_TRUE(SamePixels(GrabCell(4, 4), Skins().cells[0][csCovered]));
    w.RedrawBoard();
    EXPECT_TRUE(SamePixels(GrabCell(4, 4), Skins().cells[0][5]));
}

// The skin is taken from Options.skinNumber when painting. The second check rules out a pass
// caused by the two skins having identical covered cells.
TEST_F(MainWindowTest, SecondSkinPaintsItsOwnPictures) {
    TMain& w = Open();
    Options.skinNumber = 1;
    w.RedrawBoard();
    EXPECT_TRUE(SamePixels(GrabCell(0, 0), Skins().cells[1][csCovered]));
    EXPECT_FALSE(SamePixels(Skins().cells[0][csCovered], Skins().cells[1][csCovered]));
}

TEST_F(MainWindowTest, MineCounterShowsOverFlaggingWithAMinus) {
    TMain& w = Open();
    for (int c = 0; c < 8; ++c)
        VisibleBoard[c][0] = VisibleBoard[c][1] = csFlag; // 16 flags, 10 mines
    // Sixteen flags against 10 mines give 10 - 16 = -6, shown as a minus sign followed by "06".
    w.RedrawChangedCells();
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iBombs, 0), Skins().leds[0][LedGlyphIndex('-')]));
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iBombs, 1), Skins().leds[0][LedGlyphIndex('0')]));
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iBombs, 2), Skins().leds[0][LedGlyphIndex('6')]));
}

TEST_F(MainWindowTest, TimerLedShowsTheClockWithItsDot) {
    TMain& w = Open();
    // With tenths on, 9.99 seconds puts the dot over the second glyph, so that glyph no longer
    // equals a plain digit, and the two pure red pixels are part of that dot.
    Options.doShowTenths = true;
    GameClock = {9, 99};
    w.DrawTimer();
    const QImage led = w.iTimer->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iTimer, 1), Skins().leds[0][LedGlyphIndex('9')]) ==
                false); // dot drawn over it
    EXPECT_EQ(led.pixelColor(12, 21), QColor(0xFF, 0, 0));
    EXPECT_EQ(led.pixelColor(13, 22), QColor(0xFF, 0, 0));
    // With tenths off, 41 seconds and 50 hundredths are shown as "042".
    Options.doShowTenths = false;
    GameClock = {41, 50};
    w.DrawTimer();
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iTimer, 0), Skins().leds[0][LedGlyphIndex('0')]));
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iTimer, 1), Skins().leds[0][LedGlyphIndex('4')]));
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iTimer, 2), Skins().leds[0][LedGlyphIndex('2')]));
}

// The 2 x 2 dot sat in line with the bottom stroke: 2.50 read as "250". The dot is what the
// timer shows beyond its three digits: a solid block as thick as a segment (3 x 3), at the
// bottom of the gap after the digit it follows, and every pixel around it dark, also beside
// digits whose side bars are lit.
TEST_F(MainWindowTest, TenthsDotIsASolidBlockClearOfTheDigits) {
    TMain& w = Open();
    Options.doShowTenths = true;
    struct Case {
        TGameClock clock;
        const char* digits;
        int after; // the dot follows this many digits
    };
    const Case cases[] = {
        {{2, 50}, "250", 1}, {{8, 88}, "888", 1}, {{18, 80}, "188", 2}, {{89, 80}, "898", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        GameClock = c.clock;
        w.DrawTimer();
        const QImage shown = w.iTimer->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The three skin digits painted side by side give the timer picture without the dot. Every
        // pixel where the grabbed timer differs from it is taken as part of the dot.
        QImage digits(3 * kLedWidth, kLedHeight, QImage::Format_RGB32);
        QPainter painter(&digits);
        for (int i = 0; i < 3; ++i)
            painter.drawImage(i * kLedWidth, 0, Skins().leds[0][LedGlyphIndex(c.digits[i])]);
        painter.end();
        // A pixel counts as lit when it lies inside the image and its red channel is at least
        // 0x80.
        const auto lit = [](const QImage& image, int x, int y) {
            return image.rect().contains(x, y) && qRed(image.pixel(x, y)) >= 0x80;
        };
        QRect dot;
        int area = 0;
        for (int y = 0; y < kLedHeight; ++y)
            for (int x = 0; x < 3 * kLedWidth; ++x)
                if (shown.pixel(x, y) != digits.pixel(x, y)) {
                    EXPECT_TRUE(lit(shown, x, y)) << x << "," << y;
                    dot |= QRect(x, y, 1, 1);
                    ++area;
                }
        // The bounding rectangle of the changed pixels must be at least 3 x 3, and the pixel count
        // must equal its area, so the dot has no holes.
        EXPECT_GE(dot.width(), 3);
        EXPECT_GE(dot.height(), 3);
        EXPECT_EQ(area, dot.width() * dot.height()) << "a solid block";
        // For "250" the dot follows one digit, so the gap starts one glyph width in. The dot may
        // begin up to three pixels before that point and end at most one pixel past it, and it
        // sits on the bottom row.
        const int gap = c.after * kLedWidth;
        EXPECT_GE(dot.left(), gap - 3);
        EXPECT_LE(dot.right(), gap + 1);
        EXPECT_EQ(dot.bottom(), kLedHeight - 1);
        // The inner loop visits only the column just left of the dot and the column just right of
        // it, by stepping width + 1. Together with the row above, these must stay dark so the dot
        // stays apart from lit segments.
        for (int y = dot.top(); y <= dot.bottom(); ++y)
            for (int x = dot.left() - 1; x <= dot.right() + 1; x += dot.width() + 1)
                EXPECT_FALSE(lit(shown, x, y)) << "lit beside the dot at " << x << "," << y;
        for (int x = dot.left(); x <= dot.right(); ++x)
            EXPECT_FALSE(lit(shown, x, dot.top() - 1)) << "lit above the dot at " << x;
    }
}

// Each level item sets the last column and row (0-based: 29 and 15 mean 30 x 16), the mine count
// and the level saved for start-up. The window geometry must then match ComputeMainLayout for that
// board and the name label's actual height. The order Expert, Intermediate, Beginner changes the
// size at every step.
TEST_F(MainWindowTest, LevelItemsSetTheSizeTheLayoutAndTheStartUpLevel) {
    TMain& w = Open();
    struct Case {
        QAction* item;
        int lastColumn, lastRow, mines;
        uint8_t level;
    };
    const Case cases[] = {{w.ExpertBtn, 29, 15, 99, glExpert},
                          {w.IntermediateBtn, 15, 15, 40, glIntermediate},
                          {w.BeginnerBtn, 7, 7, 10, glBeginner}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        c.item->trigger();
        EXPECT_EQ(LastColumn, c.lastColumn);
        EXPECT_EQ(LastRow, c.lastRow);
        EXPECT_EQ(MineCount, c.mines);
        EXPECT_EQ(Options.doStartUpMode, c.level);
        EXPECT_TRUE(c.item->isChecked());
        // The name line as high as the name needs on this board (two lines on Beginner).
        const int nameHeight = w.NameLabel->height();
        EXPECT_GE(nameHeight, kNameLabelHeight);
        // The wrapped name must fit in the label's height at its current width, so no line of it
        // is cut off.
        EXPECT_LE(w.lnamelabel->heightForWidth(w.lnamelabel->width()), w.lnamelabel->height());
        const TMainLayout l =
            ComputeMainLayout(c.lastColumn + 1, c.lastRow + 1, Options.ShowIDText, nameHeight);
        EXPECT_EQ(w.box->size(), QSize(l.box.width, l.box.height));
        EXPECT_EQ(w.centralWidget()->size(), QSize(l.clientWidth, l.clientHeight));
        EXPECT_EQ(w.pTimer->x(), l.pTimer.left);
        EXPECT_EQ(w.bNewGame->x(), l.bNewGame.left);
        EXPECT_TRUE(SamePixels(GrabCell(c.lastColumn, c.lastRow), Skins().cells[0][csCovered]));
    }
}

TEST_F(MainWindowTest, NewGameCoversTheBoardAndResetsTheGame) {
    TMain& w = Open();
    // Every game global that NewBtnClick must reset is first set to a non-start value. The face
    // goes back to imf1 whatever face was showing.
    VisibleBoard[0][0] = 2;
    GameOver = 1;
    LeftClicks = 5;
    NewGameFace = imf4;
    GameClock = {12, 34};
    w.NewBtnClick();
    EXPECT_EQ(VisibleBoard[0][0], csCovered);
    EXPECT_EQ(GameOver, 0);
    EXPECT_EQ(WaitingFirstClick, 1);
    EXPECT_EQ(LeftClicks, 0);
    EXPECT_EQ(GameClock.seconds, 0);
    EXPECT_FALSE(w.timer->Enabled());
    EXPECT_TRUE(SamePixels(GrabCell(0, 0), Skins().cells[0][csCovered]));
    EXPECT_TRUE(SamePixels(w.bNewGame->grab().toImage(), Skins().faces[imf1]));
}

TEST_F(MainWindowTest, SmileyClickStartsANewGame) {
    TMain& w = Open();
    VisibleBoard[3][3] = 1;
    // While the left button is held on the face it shows face 0; only the release starts the new
    // game.
    QTest::mousePress(w.bNewGame, Qt::LeftButton, {}, QPoint(13, 13));
    EXPECT_TRUE(SamePixels(w.bNewGame->grab().toImage(), Skins().faces[0]));
    QTest::mouseRelease(w.bNewGame, Qt::LeftButton, {}, QPoint(13, 13));
    EXPECT_EQ(VisibleBoard[3][3], csCovered);
}

TEST_F(MainWindowTest, EngineFaceAndRedrawRequestsReachTheWindow) {
    TMain& w = Open();
    NewGameFace = imf4;
    VisibleBoard[0][0] = csBlasted;
    ASSERT_TRUE(UiHooks.RequestRedraw);
    // A single RequestRedraw repaints both the face taken from NewGameFace and the changed cells.
    UiHooks.RequestRedraw();
    EXPECT_TRUE(SamePixels(w.bNewGame->grab().toImage(), Skins().faces[imf4]));
    EXPECT_TRUE(SamePixels(GrabCell(0, 0), Skins().cells[0][csBlasted]));
    UiHooks.SetGameTimer(true);
    EXPECT_TRUE(w.timer->Enabled());
    // The timer interval is 10, and each tick adds one hundredth to the clock, as the tick test
    // below shows.
    EXPECT_EQ(w.timer->Interval(), 10u);
    UiHooks.SetGameTimer(false);
    EXPECT_FALSE(w.timer->Enabled());
}

TEST_F(MainWindowTest, ClickOnTheBoardReachesTheEngine) {
    TMain& w = Open();
    // The press shows the cell pressed and the face imf2. The release opens the cell with a count
    // from 0 to 8 rather than a mine, starts the clock and restores imf1.
    QTest::mousePress(w.box, Qt::LeftButton, {}, CellCentre(3, 3));
    EXPECT_EQ(VisibleBoard[3][3], csPressedCovered);
    EXPECT_TRUE(SamePixels(w.bNewGame->grab().toImage(), Skins().faces[imf2]));
    QTest::mouseRelease(w.box, Qt::LeftButton, {}, CellCentre(3, 3));
    EXPECT_EQ(WaitingFirstClick, 0);
    EXPECT_TRUE(VisibleBoard[3][3] <= 8);
    EXPECT_TRUE(SamePixels(GrabCell(3, 3), Skins().cells[0][VisibleBoard[3][3]]));
    EXPECT_TRUE(w.timer->Enabled());
    EXPECT_TRUE(SamePixels(w.bNewGame->grab().toImage(), Skins().faces[imf1]));
}

TEST_F(MainWindowTest, RightClickFlagsACellAndTheCounterDrops) {
    TMain& w = Open();
    QTest::mousePress(w.box, Qt::RightButton, {}, CellCentre(2, 1));
    QTest::mouseRelease(w.box, Qt::RightButton, {}, CellCentre(2, 1));
    EXPECT_EQ(VisibleBoard[2][1], csFlag);
    EXPECT_TRUE(SamePixels(GrabCell(2, 1), Skins().cells[0][csFlag]));
    // Flagging one cell drops the counter from 010 to 009, so only the last glyph needs checking.
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iBombs, 2), Skins().leds[0][LedGlyphIndex('9')]));
}

TEST_F(MainWindowTest, TimerTickAdvancesTheClockAndTheLed) {
    TMain& w = Open();
    Options.doTimer = true;
    // A first click on the board starts the game clock, which the tick below needs.
    QTest::mouseClick(w.box, Qt::LeftButton, {}, CellCentre(0, 0));
    ASSERT_TRUE(w.timer->Enabled());
    // One tick from 41.99 carries into the seconds and gives 42.00, shown as 4 and 2 in the last
    // two glyphs.
    GameClock = {41, 99};
    w.timerTimer();
    EXPECT_EQ(GameClock.seconds, 42);
    EXPECT_EQ(GameClock.hundredths, 0);
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iTimer, 1), Skins().leds[0][LedGlyphIndex('4')]));
    EXPECT_TRUE(SamePixels(GrabGlyph(w.iTimer, 2), Skins().leds[0][LedGlyphIndex('2')]));
}

TEST_F(MainWindowTest, FirstArgumentDebugModeInAnyCase) {
    // The argument turns debug mode on, and it is not kept as a video file or reported in a
    // message.
    Open("debugmode");
    EXPECT_EQ(DebugModeFlag, 1);
    EXPECT_TRUE(StartupVideoFile.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, FirstArgumentFilesByTheirEnding) {
    const std::string video = Home() + "game.QvF";
    const std::string text = Home() + "notes.txt";
    std::ofstream(video) << "x";
    std::ofstream(text) << "x";
    struct Case {
        std::string argument;
        uint8_t replayMode;
        bool kept;
        std::size_t messages;
    };
    // The file ending decides the outcome, whatever its case. The .QvF file is taken as a video
    // and kept. The .txt file is refused with one message. The missing .qvf file is dropped
    // without a message.
    const Case cases[] = {{video, 1, true, 0}, {text, 0, false, 1}, {Home() + "missing.qvf", 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        messages.clear();
        // Resetting the globals and the window between cases keeps each start independent of the
        // previous one.
        ResetGlobals();
        Open(c.argument);
        EXPECT_EQ(ReplayMode, c.replayMode);
        EXPECT_EQ(!StartupVideoFile.empty(), c.kept);
        ASSERT_EQ(messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages[0], "File \"" + text + "\"\r\n\r\nis not a Quorlet Video File (.QVF)");
        }
        window.reset();
    }
}

// The test was a socket in the temporary folder named after the folder's path text: a start
// through a link to the folder, or with another TMPDIR, ran as a second game on it.
TEST_F(MainWindowTest, ASecondInstanceOnTheFolderIsRefusedWhateverItsSpellingAndSavesNothing) {
    namespace fs = std::filesystem;
    const std::string link = BesideHome("-link");
    fs::create_directory_symlink(Home(), link);
    const std::string otherTemp = Home() + "other-tmp";
    fs::create_directories(otherTemp);
    // Each case spells the program folder differently: the same text, a symbolic link to it, and
    // the link with a trailing slash together with another TMPDIR. Every spelling must be found as
    // the running instance.
    const struct {
        const char* what;
        std::string home;
        std::string temp; // empty: as it was
    } cases[] = {
        {"the same spelling", Home(), {}},
        {"a link to the folder", link, {}},
        {"a link and another temporary folder", link + "/", otherTemp},
    };
    TMain& first = Open();
    ASSERT_TRUE(first.StartedUp());
    ASSERT_TRUE(Options.doProhibitMultInstances);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        {
            // TEnvironment sets the variables only for this block; leaving the block puts the
            // earlier values back.
            test::TEnvironment environment;
            environment.Set("QUORLET_HOME", c.home);
            if (!c.temp.empty()) environment.Set("TMPDIR", c.temp);
            // While the first window runs, the second must refuse to start, say so in one message,
            // and write neither the settings file nor the debug log.
            TMain second;
            EXPECT_FALSE(second.StartedUp());
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind("Minesweeper Quorlet already running.", 0), 0u);
            second.close();
        }
        EXPECT_FALSE(fs::exists(Home() + "quorlet.dat"));
        EXPECT_FALSE(fs::exists(Home() + "/_debug_protocol_last.txt"));
    }
    // The first window writes both files when it closes, which shows that their absence above
    // comes from the refused start.
    Options.LastPath = Home();
    first.close();
    EXPECT_TRUE(fs::exists(Home() + "quorlet.dat"));
    EXPECT_TRUE(fs::exists(Home() + "/_debug_protocol_last.txt"));
}

// The variables of a second start were put back only when every check passed: a failed one
// left the next tests on another program folder and temporary folder.
TEST(TestEnvironmentTest, AFailedCheckStillGivesTheVariablesBack) {
    // The outer TEnvironment gives back the test run's own values at the end. TMPDIR is then
    // removed, so the inner restore must leave it unset rather than set it to an empty string.
    test::TEnvironment outer;
    outer.Set("QUORLET_HOME", "/home-before");
    outer.Set("TMPDIR", "");
    ::unsetenv("TMPDIR");
    // FAIL() leaves the block early. EXPECT_FATAL_FAILURE catches that failure, and the inner
    // TEnvironment's destructor must still restore both variables on that exit.
    EXPECT_FATAL_FAILURE(
        {
            test::TEnvironment environment;
            environment.Set("QUORLET_HOME", "/elsewhere");
            environment.Set("TMPDIR", "/other-tmp");
            FAIL() << "a check failed";
        },
        "a check failed");
    EXPECT_STREQ(std::getenv("QUORLET_HOME"), "/home-before");
    EXPECT_EQ(std::getenv("TMPDIR"), nullptr);
}

TEST_F(MainWindowTest, AnInstanceThatAllowsCompanyIsNotFoundByTheTest) {
    TMain& first = Open();
    // A window started with the option off shows a trailing space in its title, and the instance
    // check does not find it. A later start with the option on therefore comes up beside it
    // without a message.
    Options.doProhibitMultInstances = false;
    first.close();
    window.reset();
    TMain& company = Open();
    ASSERT_TRUE(company.StartedUp());
    EXPECT_EQ(company.windowTitle().toStdString(), "Minesweeper Quorlet ");
    // A later start that prohibits company still starts beside it.
    Options.doProhibitMultInstances = true;
    // The option is saved so that the next window reads it on at start-up.
    SaveSettings();
    {
        TMain later;
        EXPECT_TRUE(later.StartedUp());
        EXPECT_EQ(later.windowTitle().toStdString(), "Minesweeper Quorlet");
        EXPECT_TRUE(messages.empty());
        later.close();
    }
}

TEST_F(MainWindowTest, CursorPictureOfTheProgramFolderReplacesTheBuiltInOne) {
    // The built-in cursor is captured first. A real 8 x 8 cursor.bmp in the program folder
    // replaces it at its own size, while a file that is not a bitmap leaves the built-in cursor
    // unchanged.
    const QImage builtIn = Open().Cur->pixmap().toImage();
    window.reset();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case {
        const char* content; // null: a real 8 x 8 picture
        QSize size;
    };
    const Case cases[] = {{nullptr, QSize(8, 8)}, {"not a bitmap", builtIn.size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "picture");
        if (c.content)
            std::ofstream(Home() + "cursor.bmp") << c.content;
        else
            ASSERT_TRUE(picture.save(QString::fromStdString(Home() + "cursor.bmp")));
        // As at a real start: the folder is known only once start-up has found it.
        Options.LastPath.clear();
        const QImage shown = Open().Cur->pixmap().toImage();
        EXPECT_EQ(shown.size(), c.size);
        if (c.content) {
            EXPECT_EQ(shown, builtIn);
        }
        window.reset();
    }
}

TEST_F(MainWindowTest, NarrowBoardMenuFitsTheWindow) {
    TMain& w = Open();
    // At Beginner width the menu bar's preferred width must fit the client area. After switching
    // to Expert, the menu captions are read back in full.
    EXPECT_LE(w.menuBar()->sizeHint().width(), w.centralWidget()->width());
    w.ExpertBtn->trigger();
    EXPECT_EQ(MenuCaption(w.HelpMnu).toStdString(), "Help");
    EXPECT_EQ(MenuCaption(w.OptionsMnu).toStdString(), "Options");
}

} // namespace
} // namespace quorlet
