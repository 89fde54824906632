// The main window under test: opened on a fresh program folder, message (and warning) boxes
// recorded, and helpers that read what the window shows.
#pragma once

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/BoardView.h"
#include "app/FMain.h"
#include "app/skins.h"
#include "core/FData.h"
#include "testutil.h"

namespace quorlet {

namespace test {

// Left clicks on the board of `main`, as a player makes them, on safe cells until the game is
// won.
inline void WinGameByClicks(TMain& main) {
    const auto click = [&main](int c, int r) {
        QTest::mouseClick(main.box, Qt::LeftButton, {}, QPoint(c * kCellSize + 8, r * kCellSize + 8));
    };
    click(3, 3);
    for (int guard = 0; !GameOver && guard < 100; ++guard) {
        bool clicked = false;
        for (int r = 0; r <= LastRow && !clicked; ++r)
            for (int c = 0; c <= LastColumn && !clicked; ++c)
                if (VisibleBoard[c][r] == csCovered && HiddenBoard[c][r] != csMine) {
                    click(c, r);
                    clicked = true;
                }
        if (!clicked) break;
    }
}

} // namespace test

class MainWindowTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        UiHooks.ShowMessageBox = [this](const std::string& text) { messages.push_back(text); };
        UiHooks.ShowWarningBox = UiHooks.ShowMessageBox;
    }
    void TearDown() override {
        window.reset();
        EngineTest::TearDown();
    }
    TMain& Open(const std::string& argument = {}) {
        window = std::make_unique<TMain>(argument);
        window->show();
        return *window;
    }
    // The board image as shown on screen, cell (c, r).
    QImage GrabCell(int c, int r) {
        return window->box->grab(QRect(c * kCellSize, r * kCellSize, kCellSize, kCellSize))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage GrabGlyph(TImageView* led, int i) {
        return led->grab(QRect(i * kLedWidth, 0, kLedWidth, kLedHeight))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    static bool SamePixels(const QImage& a, const QImage& b) {
        return a.size() == b.size() &&
               a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
    }
    QPoint CellCentre(int c, int r) const { return QPoint(c * kCellSize + 8, r * kCellSize + 8); }
    void WinGameByClicks() { test::WinGameByClicks(*window); }

    std::unique_ptr<TMain> window;
    std::vector<std::string> messages;
};

} // namespace quorlet
