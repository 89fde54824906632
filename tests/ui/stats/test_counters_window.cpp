// The counters window beside the board: its grid after a game, its popup, docking and its
// start position.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "app/stats/FCounters.h"
#include "core/FData.h"
#include "stats/counters.h"
#include "ui/test_fmain_fixture.h"

namespace quorlet {
namespace {

class CountersWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        UiHooks.CopyTextToClipboard = [this](const std::string& text) { clipboard.push_back(text); };
        CountersTemplateLines = {"Time|TIME", "3BV|BBBV", "Left|LCLK", "Flags|FLAGSUSED"};
    }
    TCounters& OpenAll() {
        Open();
        Options.widthCr1 = 60;
        Options.widthCr2 = 50;
        Options.doIRCtype = 2;
        counters = std::make_unique<TCounters>();
        return *counters;
    }
    void TearDown() override {
        counters.reset();
        MainWindowTest::TearDown();
    }
    // Loses the game at its first mine.
    void PlayAGame() {
        QTest::mouseClick(window->box, Qt::LeftButton, {}, CellCentre(3, 3));
        for (int r = 0; r <= LastRow && !GameOver; ++r)
            for (int c = 0; c <= LastColumn && !GameOver; ++c)
                if (HiddenBoard[c][r] == csMine)
                    QTest::mouseClick(window->box, Qt::LeftButton, {}, CellCentre(c, r));
    }
    std::unique_ptr<TCounters> counters;
    std::vector<std::string> clipboard;
};

TEST_F(CountersWindowTest, GridShowsTheTemplatesValuesAfterAGame) {
    TCounters& w = OpenAll();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    PlayAGame();
    ASSERT_EQ(GameOver, 1);
    ASSERT_EQ(w.RowCount(), 4);
    const char* const labels[] = {"Time", "3BV", "Left", "Flags"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.CellText(i, 0).toStdString(), labels[i]);
        EXPECT_EQ(w.CellText(i, 1).toStdString(), CounterValueText(CountersTemplateLines[i]));
    }
    EXPECT_EQ(w.CellText(3, 0).toStdString(), labels[3]);
    EXPECT_EQ(w.CellText(2, 1).toStdString(), std::to_string(LeftClicks));
    // The window fits its grid: two columns and four rows of 17 px, 2 px around.
    EXPECT_EQ(w.size(), QSize(60 + 50 + 2 + 4, 4 * 17 + 4));
    Options.doShowCounters = false;
    HideCountersWindow();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CountersWindowTest, RightClickOpensThePopupWithoutDraggingAndCopyInfoCopies) {
    TCounters& w = OpenAll();
    PlayAGame();
    QTest::mousePress(w.sg->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w.cntPop->isVisible());
    EXPECT_FALSE(w.Dragging());
    w.cntPop->hide();
    QTest::mouseRelease(w.sg->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    w.cntCopyInfoText->trigger();
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0].rfind("/me blasted beg game --> Time: ", 0), 0u) << clipboard[0];
    EXPECT_NE(clipboard[0].find("3BV: " + CounterValues[1]), std::string::npos);
    EXPECT_EQ(clipboard[0].find("Left"), std::string::npos) << "excluded by the default list";
    // A left press starts a drag.
    QTest::mousePress(w.sg->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w.Dragging());
    QTest::mouseRelease(w.sg->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(w.Dragging());
}

TEST_F(CountersWindowTest, PopupDoesNothingWhileTheMainWindowIsDisabled) {
    TCounters& w = OpenAll();
    PlayAGame();
    UiHooks.SetSaveReplayEnabled(true);
    ASSERT_TRUE(w.cntSaveBoardBtn->isEnabled()) << "the popup follows the main window's save items";
    QSignalSpy board(window->btnSaveBoard, &QAction::triggered);
    QSignalSpy preview(window->btnPreviewReplay, &QAction::triggered);
    window->setEnabled(false);
    w.cntSaveBoardBtn->trigger();
    w.cntPreviewReplayBtn->trigger();
    w.cntCopyInfoText->trigger();
    EXPECT_EQ(board.count(), 0);
    EXPECT_EQ(preview.count(), 0);
    EXPECT_TRUE(clipboard.empty());
    window->setEnabled(true);
    w.cntSaveBoardBtn->trigger();
    EXPECT_EQ(board.count(), 1);
}

TEST_F(CountersWindowTest, ReleaseNearTheMainWindowDocksOnlyWhileItIsEnabled) {
    TCounters& w = OpenAll();
    window->move(100, 100);
    const QRect main = window->frameGeometry();
    const int top = main.top() + 100;
    for (const bool enabled : {false, true}) {
        window->setEnabled(enabled);
        w.move(main.left() + main.width() + 20, top);
        QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(w.frameGeometry().left(), main.left() + main.width() + (enabled ? 0 : 20)) << enabled;
        EXPECT_EQ(w.frameGeometry().top(), top);
    }
}

// Docked at the main window's left edge, the window grew to the right over the board when its
// columns widened (a longer text, wider columns in the options).
TEST_F(CountersWindowTest, ADockedWindowThatWidensStaysBesideTheMainWindow) {
    TCounters& w = OpenAll();
    // Room on both sides of it.
    window->move(300, 100);
    const QRect main = window->frameGeometry();
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "at the left edge" : "at the right edge");
        UiHooks.SetCountersColumnWidths(60, 50);
        const int width = w.frameGeometry().width();
        // Released 10 px off the edge: it docks flush.
        w.move(left ? main.left() - width - 10 : main.left() + main.width() + 10, main.top());
        QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(1, 1));
        ASSERT_EQ(left ? w.frameGeometry().right() + 1 : w.frameGeometry().left(),
                  left ? main.left() : main.left() + main.width());

        UiHooks.SetCountersColumnWidths(120, 90);
        ASSERT_GT(w.frameGeometry().width(), width);
        EXPECT_EQ(left ? w.frameGeometry().right() + 1 : w.frameGeometry().left(),
                  left ? main.left() : main.left() + main.width());
        EXPECT_FALSE(w.frameGeometry().intersects(window->frameGeometry()));
        EXPECT_EQ(w.frameGeometry().top(), main.top());
    }
}

// Switched on, a caption longer than the grid was cut in the title bar until the next refresh
// widened the window.
TEST_F(CountersWindowTest, ACaptionSwitchedOnWidensTheWindowAtOnce) {
    TCounters& w = OpenAll();
    UiHooks.SetCountersBorder(false);
    w.setWindowTitle(QStringLiteral("Counters of the game in hand, with a long caption"));
    const int narrow = w.width();
    UiHooks.SetCountersBorder(true);
    QFont bold = w.font();
    bold.setBold(true);
    EXPECT_GT(w.width(), narrow);
    EXPECT_GE(w.width(), QFontMetrics(bold).horizontalAdvance(w.windowTitle()));
}

TEST_F(CountersWindowTest, OffScreenSavedPositionIsPulledBackOntoTheScreen) {
    Options.posCountersX = 100000;
    Options.posCountersY = -500;
    Open();
    // The start-up reads the settings: place the position after that, as a file names it.
    Options.posCountersX = 100000;
    Options.posCountersY = -500;
    CountersPlaceDefault = 0;
    counters = std::make_unique<TCounters>();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    EXPECT_LE(counters->frameGeometry().right(), screen.width());
    EXPECT_GE(counters->frameGeometry().left(), 0);
    EXPECT_EQ(counters->frameGeometry().top(), 0);
}

// The rows were 18 px high in a window sized for rows of 17: the last row was cut.
TEST_F(CountersWindowTest, LastRowLiesInsideTheWindowAtEightAndTwentyRows) {
    TCounters& w = OpenAll();
    for (const int rows : {8, 20}) {
        SCOPED_TRACE(rows);
        CountersTemplateLines.clear();
        for (int i = 0; i < rows; ++i)
            CountersTemplateLines.push_back("Row " + std::to_string(i) + "|LCLK");
        ShowCountersWindow();
        ASSERT_TRUE(w.isVisible());
        ASSERT_EQ(w.RowCount(), rows);
        const QRect cell = w.sg->visualRect(w.sg->model()->index(rows - 1, 1));
        const QRect last(w.sg->viewport()->mapTo(&w, cell.topLeft()), cell.size());
        EXPECT_TRUE(w.rect().contains(last)) << "last row at y " << last.top() << ".." << last.bottom()
                                             << " in a window " << w.height() << " px high";
        EXPECT_TRUE(w.sg->viewport()->rect().contains(cell));
        EXPECT_EQ(w.sg->rowHeight(rows - 1), 17);
    }
}

// With the default, empty template, C checked the menu item and showed nothing at all.
TEST_F(CountersWindowTest, EmptyTemplateShowsWhereTheRowsAreWritten) {
    CountersTemplateLines.clear();
    TCounters& w = OpenAll();
    ASSERT_TRUE(Options.doShowCounters);
    const std::vector<std::string> note{"The counters template is empty.",
                                        "Add rows in Options > Preferences > Counters."};
    auto shown = [&w] {
        std::vector<std::string> lines;
        for (int row = 0; row < w.RowCount(); ++row)
            lines.push_back(w.CellText(row, 0).toStdString() + w.CellText(row, 1).toStdString());
        return lines;
    };
    // Each line reads whole across both columns, inside the window.
    auto readsWhole = [&w] {
        for (int row = 0; row < w.RowCount(); ++row) {
            const QRect cell = w.sg->visualRect(w.sg->model()->index(row, 0));
            const QRect inWindow(w.sg->viewport()->mapTo(&w, cell.topLeft()), cell.size());
            const int need = w.sg->fontMetrics().horizontalAdvance(w.CellText(row, 0));
            if (!w.rect().contains(inWindow) || cell.width() < need) return false;
        }
        return true;
    };
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(shown(), note);
    EXPECT_TRUE(readsWhole());
    EXPECT_EQ(Options.heightCr3, 0) << "the note is no counter row";
    EXPECT_EQ(CounterRowsShown, 0);

    // C as the player toggles it: off hides the window, on shows the note again.
    window->ShowCountersBtn->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(window->ShowCountersBtn->isChecked());
    window->ShowCountersBtn->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(window->ShowCountersBtn->isChecked());
    EXPECT_EQ(shown(), note);
    window->NewBtnClick();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(shown(), note);

    // A template that gains a row (Apply in the options refreshes the counters) shows it; one
    // that loses its last row says so again.
    CountersTemplateLines = {"Left|LCLK"};
    RefreshCounters();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(shown(), (std::vector<std::string>{"Left0"}));
    EXPECT_EQ(w.sg->columnSpan(0, 0), 1);
    CountersTemplateLines.clear();
    RefreshCounters();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(shown(), note);
    EXPECT_TRUE(readsWhole());

    // A window the player switched off stays hidden whatever the rows.
    Options.doShowCounters = false;
    HideCountersWindow();
    CountersTemplateLines = {"Left|LCLK"};
    RefreshCounters();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace quorlet
