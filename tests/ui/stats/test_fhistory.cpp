// The history window opened on a fixture history: pages in the model, pies, backup, clear,
// search and closing with the main window enabled again.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/stats/FHistory.h"
#include "app/uihooks_qt.h"
#include "stats/historyfile.h"
#include "stats/test_queries_history.h"
#include "ui/test_fmain_fixture.h"

namespace quorlet {
namespace {

class HistoryWindowTest : public MainWindowTest {
  protected:
    // Opens the main window first, then writes each record's encoded bytes back to back into
    // "stats.dat" in the given order, with nothing before or between them. Two records thus make a
    // file of 2 × kHistoryFileRecordSize bytes, the size a later test checks. The returned window
    // belongs to the fixture and lives until TearDown.
    THistory& OpenHistory(std::vector<TGameRecord> records) {
        Open();
        // The window reloads "stats.dat" when it opens: the fixture goes there.
        std::ofstream out(Home() + "stats.dat", std::ios::binary);
        for (const TGameRecord& r : records) {
            const THistoryFileRecord stored = EncodeHistoryRecord(r);
            out.write(reinterpret_cast<const char*>(stored.data()),
                      static_cast<std::streamsize>(stored.size()));
        }
        // Closing flushes the stream, so the whole fixture is in the file before the window is
        // built.
        out.close();
        history = std::make_unique<THistory>(window.get());
        return *history;
    }
    void TearDown() override {
        // The history window goes first, while the main window passed to its constructor still
        // exists.
        history.reset();
        MainWindowTest::TearDown();
    }
    // Reads the model's display text rather than what is painted; row numbers count the model's
    // own header row, so the first game is row 1.
    static QString Cell(const QTableView* view, int row, int col) {
        return view->model()->data(view->model()->index(row, col), Qt::DisplayRole).toString();
    }
    // The legend's lines, top down.
    static std::vector<std::string> LegendLines(const QWidget* legend) {
        std::vector<std::string> lines;
        // Labels with empty text are skipped, which leaves out the labels that only carry a colour
        // mark.
        for (const QLabel* label : legend->findChildren<QLabel*>())
            if (!label->text().isEmpty()) lines.push_back(label->text().toStdString());
        return lines;
    }
    // The colour marks beside the legend's lines.
    static int Swatches(const QWidget* legend) {
        int marks = 0;
        // A label counts as a mark only when it holds a pixmap; the text labels hold none.
        for (const QLabel* label : legend->findChildren<QLabel*>())
            marks += !label->pixmap().isNull();
        return marks;
    }
    static std::vector<std::pair<QString, int>> Slices(const QPieSeries* series) {
        std::vector<std::pair<QString, int>> slices;
        // Values are cast to int so the test can compare slice sizes exactly; a fractional part
        // would be dropped.
        for (const QPieSlice* s : series->slices())
            slices.emplace_back(s->label(), static_cast<int>(s->value()));
        return slices;
    }
    std::unique_ptr<THistory> history;
};

// Every record gets the same date and a 3BV of 30, and is flagged only when it has a right click.
// DeriveRecordFields runs last so the derived fields follow these values. Day 5 later tells a kept
// record from a cleared one, which reads 0.
TGameRecord Played(uint8_t level, uint16_t sec, uint16_t rightClicks) {
    TGameRecord r = test::Game(level, sec, 0);
    r.day = 5, r.month = 3, r.year = 2024;
    r.bbbv = 30;
    r.rightClicks = rightClicks;
    r.flagging = rightClicks > 0;
    DeriveRecordFields(r);
    return r;
}

TEST_F(HistoryWindowTest, OpensOnTheLevelAndShowsEachPage) {
    // Five games per level with times 10 to 14 s; the first two of each level have a right click,
    // so each level has 2 flagged and 3 NF games.
    std::vector<TGameRecord> games;
    for (uint8_t level = 0; level < 3; ++level)
        for (int i = 0; i < 5; ++i)
            games.push_back(Played(level, static_cast<uint16_t>(10 + i), i < 2 ? 1 : 0));
    THistory& h = OpenHistory(games);
    ASSERT_TRUE(UiHooks.ShowHistoryWindow);
    // With a custom level and item 0, the window opens on item 15, the Expert Review page of 17
    // rows.
    GameLevel = glCustom;
    UiHooks.ShowHistoryWindow(0);
    EXPECT_TRUE(h.isVisible());
    // The main window stays disabled for as long as the history window is open.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(h.CurrentItem(), 15);
    EXPECT_EQ(h.lGridName->text(), "Expert Review");
    EXPECT_EQ(h.sg->model()->rowCount(), 17);
    EXPECT_EQ(Cell(h.sg, 1, 1), "5");
    EXPECT_EQ(h.sg->columnWidth(0), 94);

    // The first child of the first tree node is item 2, Beginner's Top Time page: a header row
    // plus the 5 Beginner games.
    h.PageSeL->setCurrentItem(h.PageSeL->topLevelItem(0)->child(0)); // Beg, Top Time
    EXPECT_EQ(h.CurrentItem(), 2);
    EXPECT_EQ(h.lGridName->text(), "Beginner Top Time");
    EXPECT_EQ(h.sg->model()->rowCount(), 6);
    EXPECT_EQ(Cell(h.sg, 1, 1), "10,00");

    h.SelectItem(7);
    EXPECT_TRUE(h.pChart->isVisible());
    EXPECT_FALSE(h.pGrid->isVisible());
    // A pie page starts the rotation timer.
    EXPECT_TRUE(h.Rotator->isActive());
    EXPECT_EQ(Slices(h.Series1), (std::vector<std::pair<QString, int>>{{"Flag-style", 2}, {"NF-style", 3}}));
    // The counts and shares read in the legend; no slice label is drawn to be cut at the pie.
    EXPECT_EQ(LegendLines(h.Legend1),
              (std::vector<std::string>{"Flag-style: 2 (40,0 %)", "NF-style: 3 (60,0 %)"}));
    EXPECT_EQ(Swatches(h.Legend1), 2);
    for (const QPieSlice* s : h.Series1->slices())
        EXPECT_FALSE(s->isLabelVisible());
    h.SelectItem(23);
    EXPECT_TRUE(h.pChart2->isVisible());
    EXPECT_EQ(Slices(h.PieSeries1),
              (std::vector<std::pair<QString, int>>{{"Beg", 7}, {"Int", 6}, {"Exp", 5}}));
    // The legend reads the game counts, 5 of 15 or 33,3 % each, while the slice values are 7, 6
    // and 5.
    EXPECT_EQ(LegendLines(h.Legend2),
              (std::vector<std::string>{"Beg: 5 (33,3 %)", "Int: 5 (33,3 %)", "Exp: 5 (33,3 %)"}));
    EXPECT_TRUE(h.Legend2->isVisible());
    const qreal angle = h.PieSeries1->pieStartAngle();
    // One tick turns the pie by one degree.
    h.RotatorTimer();
    EXPECT_EQ(h.PieSeries1->pieStartAngle(), angle + 1);
    // Clicking the chart stops the rotation.
    h.Chart1Click();
    EXPECT_FALSE(h.Rotator->isActive());
    h.SelectItem(25);
    EXPECT_EQ(h.sg->model()->rowCount(), 18);
    h.SelectItem(26);
    EXPECT_TRUE(h.pSetup->isVisible());
    EXPECT_EQ(h.lSetupName->text(), "Setup");

    h.move(30, 40);
    // Closing stores the window's geometry, including its width in posHistW, and enables the main
    // window again.
    h.close();
    EXPECT_FALSE(h.isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(Options.posHistW, h.width());
}

// A pie without games says so in its legend, with no colour mark: there is no slice it stands for
// (the level pies still draw one slice, of 1).
TEST_F(HistoryWindowTest, AnEmptyHistorysPiesSayNoGamesYetWithoutAColourMark) {
    THistory& h = OpenHistory({});
    UiHooks.ShowHistoryWindow(0);
    const struct {
        int item;
        const QWidget* legend;
    } pies[] = {{7, h.Legend1}, {22, h.Legend1}, {23, h.Legend2}};
    for (const auto& pie : pies) {
        SCOPED_TRACE(pie.item);
        h.SelectItem(pie.item);
        EXPECT_TRUE(pie.legend->isVisible());
        EXPECT_EQ(LegendLines(pie.legend), std::vector<std::string>{"No games yet"});
        EXPECT_EQ(Swatches(pie.legend), 0);
    }
    h.close();
}

TEST_F(HistoryWindowTest, EscStoresNoPosition) {
    THistory& h = OpenHistory({Played(0, 10, 0)});
    Options.posHistX = 7;
    UiHooks.ShowHistoryWindow(1);
    h.SelectItem(7);
    // Leaving with the exit action (Esc) stops the rotation and enables the main window but keeps
    // the stored position, so posHistX stays 7.
    h.ExitBtn->trigger();
    EXPECT_FALSE(h.isVisible());
    EXPECT_FALSE(h.Rotator->isActive());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(Options.posHistX, 7);
}

TEST_F(HistoryWindowTest, BackupAndClearWithTheQuestionAnswered) {
    THistory& h = OpenHistory({Played(0, 10, 0), Played(1, 20, 0)});
    UiHooks.ShowHistoryWindow(26);
    // The backup names its file in a message; only the start of the name is fixed.
    h.BackupBtn->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Backup file: \"stats_backup_", 0), 0u);
    int asked = 0;
    // Replaces the question box. Answering No must leave the history in memory and the window
    // open.
    h.AskYesNo = [&](const QString& q) {
        ++asked;
        EXPECT_EQ(q, "This will delete ALL history entires. Are you sure?");
        return false;
    };
    h.ClearBtn->click();
    EXPECT_EQ(GameHistory[1].day, 5); // No keeps everything
    EXPECT_TRUE(h.isVisible());
    // Yes this time: `++asked > 0` is always true and brings the count to 2. A Yes clears the
    // records in memory, deletes the file, closes the window and enables the main window.
    h.AskYesNo = [&](const QString&) { return ++asked > 0; };
    h.ClearBtn->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(GameHistory[0].day, 0);
    EXPECT_FALSE(std::filesystem::exists(Home() + "stats.dat"));
    EXPECT_FALSE(h.isVisible());
    EXPECT_TRUE(window->isEnabled());
}

// Marks a file so that not even the administrator may delete it, for as long as it lives.
class TUndeletable {
  public:
    // Opens the file read-only and adds the immutable flag to its inode flags. set_ becomes true
    // only when that succeeds, which needs a Linux file system that supports the flag and the
    // right to set it. The descriptor stays open so the destructor can clear the flag.
    explicit TUndeletable(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~TUndeletable() {
        int flags = 0;
        // Clears only a flag this object set, so the fixture's teardown can remove the file
        // afterwards.
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    bool Set() const { return set_; }

  private:
    // -1 when the open failed; ioctl is then never called.
    int fd_;
    bool set_ = false;
};

// Clear closed the window and said nothing when "stats.dat" stayed: the games came back at
// the next opening; then it said "Cannot save file" of a file it had failed to delete. The real
// question answered Yes as the player does.
TEST_F(HistoryWindowTest, ClearThatCannotDeleteTheFileSaysSoAndKeepsWindowAndTable) {
    THistory& h = OpenHistory({Played(0, 10, 0), Played(1, 20, 0)});
    const TUndeletable locked(Home() + "stats.dat");
    // Without the flag, the delete would succeed and the test would prove nothing.
    if (!locked.Set()) GTEST_SKIP() << "the file system or this user cannot make a file undeletable";
    UiHooks.ShowHistoryWindow(26);
    ASSERT_TRUE(h.pSetup->isVisible());
    bool asked = false;
    // Runs inside the question box's event loop, which the click below starts. It records the
    // question's text and answers Yes. AskYesNo is left as it is, so the box shown is the real
    // one.
    QTimer::singleShot(0, [&] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(question, nullptr);
        asked = question->text() == QStringLiteral("This will delete ALL history entires. Are you sure?");
        QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
    });
    QTest::mouseClick(h.ClearBtn, Qt::LeftButton);
    EXPECT_TRUE(asked);
    // Exactly one message is expected, naming the failed delete; no second message follows it.
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot delete file\r\n" + Home() + "stats.dat"});
    EXPECT_TRUE(h.isVisible());
    // The window stays open and the main window disabled; the records stay in memory, and the file
    // keeps both records.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(GameHistory[1].day, 5);
    EXPECT_EQ(std::filesystem::file_size(Home() + "stats.dat"), 2 * kHistoryFileRecordSize);
    // Closing here enables the main window; the immutable flag is cleared when `locked` leaves
    // scope, before TearDown.
    h.ExitBtn->trigger();
}

TEST_F(HistoryWindowTest, SearchSortAndTheIndexOfSpeed) {
    // Two Expert games of 50 s (NF) and 40 s (flagged), and one Intermediate game of 45 s.
    THistory& h = OpenHistory({Played(2, 50, 0), Played(2, 40, 1), Played(1, 45, 0)});
    UiHooks.ShowHistoryWindow(27);
    EXPECT_TRUE(h.pSearch->isVisible());
    EXPECT_EQ(h.lSearchName->text(), "Search     ");
    EXPECT_EQ(Cell(h.sgs, 1, 0), ""); // only the header row shows
    EXPECT_EQ(h.sgs->model()->rowCount(), 1);
    EXPECT_TRUE(h.cbDate->isChecked());
    EXPECT_FALSE(h.cbTime->isChecked());
    h.cbDate->setChecked(false);
    // With the date filter and Intermediate unticked, the search finds the two Expert games: the
    // header, an Avg row and two game rows make 4 rows. The average time is (50 + 40) / 2 = 45.
    h.cbInt->setChecked(false);
    h.searchBtn->click();
    ASSERT_EQ(h.sgs->model()->rowCount(), 4);
    EXPECT_EQ(Cell(h.sgs, 1, 0), "Avg");
    EXPECT_EQ(Cell(h.sgs, 1, 5), "45,0000");
    EXPECT_EQ(Cell(h.sgs, 2, 5), "50,00");
    // Sort choice 0 puts the 40 s game first, and its row then starts with 1.
    h.cbSort->setCurrentIndex(0);
    h.sortBtn->click();
    EXPECT_EQ(Cell(h.sgs, 2, 5), "40,00");
    EXPECT_EQ(Cell(h.sgs, 2, 0), "1");
    h.seTimeS->setValue(41); // a range edit ticks its box
    EXPECT_TRUE(h.cbTime->isChecked());
    // The hook stands in for the percentage question; "0" excludes nothing, so both games count (2
    // of 2, 100%).
    h.AskExcludePercents = [] { return QString("0"); };
    h.SpeedButton4->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Results for 2 of 2 games (100%) are:", 0), 0u);
    h.hiderBtn->click();
    // The hider button toggles its text; ">>>" is the state after one click.
    EXPECT_EQ(h.hiderBtn->text(), ">>>");
}

TEST_F(HistoryWindowTest, CsvMenuItemWritesBothFiles) {
    Open();
    // The history is only loaded into memory; the menu item needs no history window and writes
    // both files into Home.
    test::LoadHistory({Played(0, 10, 0)});
    window->historyCSV->trigger();
    EXPECT_TRUE(std::filesystem::exists(Home() + "stats_csv.csv"));
    EXPECT_TRUE(std::filesystem::exists(Home() + "stats_csv.html"));
}

} // namespace
} // namespace quorlet

namespace quorlet {
namespace {

TEST_F(HistoryWindowTest, CancelledIndexOfSpeedShowsNothing) {
    THistory& h = OpenHistory({Played(2, 50, 0), Played(2, 40, 1)});
    UiHooks.ShowHistoryWindow(27);
    h.cbDate->setChecked(false);
    h.searchBtn->click();
    // nullopt stands for a cancelled question; no message follows.
    h.AskExcludePercents = [] { return std::nullopt; };
    messages.clear();
    h.SpeedButton4->click();
    EXPECT_TRUE(messages.empty());
    // After the results are cleared, the index has nothing to compute from and says so.
    h.sClearBtn->click();
    h.SpeedButton4->click();
    EXPECT_EQ(messages, (std::vector<std::string>{"No data for calculations."}));
}

// The box said "copied to clipboard." while the clipboard had no owner: the text arrived only
// once the box was answered. The real box, answered as the player does.
TEST_F(HistoryWindowTest, IndexOfSpeedIsOnTheClipboardWhileItsBoxSaysSo) {
    THistory& h = OpenHistory({Played(2, 50, 0), Played(2, 40, 1)});
    UiHooks.ShowHistoryWindow(27);
    h.cbDate->setChecked(false);
    h.searchBtn->click();
    h.AskExcludePercents = [] { return QString("0"); };
    // The Qt hooks are installed so the message appears in a real QMessageBox and the text goes to
    // the system clipboard.
    InstallQtUiHooks();
    // A known earlier text, so a clipboard left unset cannot pass as the result.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QString shown, onClipboard;
    // Reads the box's text and the clipboard while the box is still open, then answers it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        onClipboard = QGuiApplication::clipboard()->text();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    QTest::mouseClick(h.SpeedButton4, Qt::LeftButton);
    ASSERT_TRUE(shown.startsWith(QStringLiteral("Results for 2 of 2 games (100%) are:")))
        << shown.toStdString();
    ASSERT_TRUE(shown.endsWith(QStringLiteral("\r\n\r\ncopied to clipboard.")));
    // chopped(24) removes "\r\n\r\ncopied to clipboard.", 4 + 20 characters, which leaves the text
    // that must already be on the clipboard.
    EXPECT_EQ(onClipboard.toStdString(), shown.chopped(24).toStdString());
}

} // namespace
} // namespace quorlet
