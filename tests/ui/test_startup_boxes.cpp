// The boxes the start shows, as the player gets them: their icon, buttons and title.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/FMain.h"
#include "app/uihooks_qt.h"
#include "core/FData.h"
#include "test_fmain_fixture.h"
#include "testutil.h"

namespace quorlet {
namespace {

struct TShownBox {
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QString title, text;
};

// The title the program's entry gives until the main window names the program.
void ProvisionalTitle() {
    QCoreApplication::setApplicationName(QStringLiteral("warning"));
}

// Calls `answer` with every message box that comes up while `start` runs, once it is the active
// window, and records what it showed.
std::vector<TShownBox> BoxesOf(const std::function<void()>& start,
                               const std::function<void(QMessageBox*)>& answer) {
    std::vector<TShownBox> shown;
    QTimer poll;
    QPointer<QMessageBox> seen;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == seen || !box->isActiveWindow()) return;
        seen = box;
        shown.push_back({box->icon(), box->standardButtons(), box->windowTitle(), box->text()});
        answer(box);
    });
    poll.start(20);
    start();
    return shown;
}

class StartupBoxesTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        entryName_ = QCoreApplication::applicationName();
    }
    void TearDown() override {
        QCoreApplication::setApplicationName(entryName_);
        MainWindowTest::TearDown();
    }
    // The player presses the box's button.
    static void Press(QMessageBox* box) {
        QAbstractButton* button = box->buttons().value(0);
        if (button) QTest::mouseClick(button, Qt::LeftButton);
    }

  private:
    QString entryName_;
};

// The refusal of a second start was an information box with a Yes button titled "warning", and
// the message about an unusable program folder was titled "warning" too: both show before the
// main window has named the program.
TEST_F(StartupBoxesTest, TheStartsOwnBoxesCarryTheApplicationsTitle) {
    TMain& first = Open();
    ASSERT_TRUE(first.StartedUp());
    InstallQtUiHooks();
    const std::vector<TShownBox> refusal = BoxesOf(
        [] {
            ProvisionalTitle();
            TMain second;
            EXPECT_FALSE(second.StartedUp());
        },
        Press);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(refusal[0].icon, QMessageBox::Warning);
    EXPECT_EQ(refusal[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(refusal[0].title.toStdString(), "Minesweeper Quorlet");
    EXPECT_TRUE(refusal[0].text.startsWith(QStringLiteral("Minesweeper Quorlet already running.")));
    first.close();

    // A program folder that is a file.
    test::TEnvironment environment;
    const std::string file = Home() + "a-file";
    std::ofstream(file) << "x";
    environment.Set("QUORLET_HOME", file);
    const std::vector<TShownBox> folder = BoxesOf(
        [] {
            ProvisionalTitle();
            TMain alone;
            alone.close();
        },
        Press);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0].icon, QMessageBox::Information);
    EXPECT_EQ(folder[0].title.toStdString(), "Minesweeper Quorlet");
    EXPECT_TRUE(folder[0].text.startsWith(QStringLiteral("The program folder cannot be used")))
        << folder[0].text.toStdString();
}

} // namespace
} // namespace quorlet
