// A secondary window disables the main window until it hides, whichever way it hides.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "app/FProgressBar.h"
#include "app/secondary.h"
#include "test_fmain_fixture.h"

namespace quorlet {
namespace {

TEST_F(MainWindowTest, SecondaryWindowDisablesTheMainWindowUntilItHides) {
    TMain& main = Open();
    QDialog dialog;
    dialog.resize(200, 100);
    for (int way = 0; way < 3; ++way) {
        ShowSecondaryWindow(&dialog);
        ASSERT_FALSE(main.isEnabled());
        if (way == 0) dialog.hide();
        if (way == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
        if (way == 2) dialog.close();
        EXPECT_TRUE(main.isEnabled()) << "way " << way;
    }
    // Placed centred over the main window, on the screen.
    CenterFormOnMain(&dialog);
    EXPECT_GE(dialog.pos().x(), 0);
    EXPECT_GE(dialog.pos().y(), 0);
}

// The window the keyboard goes to while the main window is disabled is the one in front of it,
// never one that shows beside it without taking the keyboard (the playback bar of a video).
TEST_F(MainWindowTest, TheWindowInFrontOfTheMainWindowIsNeverThePlaybackBar) {
    TMain& main = Open();
    TProgressBar bar(&main);
    KeepInFrontOf(&bar, &main);
    bar.show();
    EXPECT_EQ(FrontWindowOf(&main), nullptr);
    QDialog options;
    options.resize(300, 200);
    ShowSecondaryWindow(&options);
    EXPECT_EQ(FrontWindowOf(&main), &options);
    options.hide();
}

// A window never resized before its first show took its size only as it showed: it was centred
// by the size it had before (Qt's default), its frame far from the main window's middle.
TEST_F(MainWindowTest, AWindowNeverResizedIsCentredAtTheSizeItShowsWith) {
    TMain& main = Open();
    main.move(300, 200);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(QStringLiteral("A text of some length, on a line of its own"));
    text->setMinimumSize(420, 90);
    layout->addWidget(text);
    ASSERT_FALSE(dialog.testAttribute(Qt::WA_Resized));
    CenterFormOnMain(&dialog);
    dialog.show();
    const QPoint off = WindowFrame(&dialog).center() - WindowFrame(&main).center();
    EXPECT_LE(std::abs(off.x()), 1) << off.x();
    EXPECT_LE(std::abs(off.y()), 1) << off.y();
}

} // namespace
} // namespace quorlet
