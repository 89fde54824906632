// The pictures of the main window, drawn once at start-up: two cell skins (one picture per
// cell state), two LED digit sets and the faces of the new-game button.
#pragma once

#include <QImage>
#include <QRect>

#include <array>

namespace quorlet {

constexpr int kCellSize = 16;
constexpr int kCellPictures = 18;
constexpr int kLedWidth = 13;
constexpr int kLedHeight = 23;
constexpr int kLedGlyphs = 12;
constexpr int kFacePicture = 26;

struct TSkins {
    // im0 and im2: indexed by the skin number, then the cell state.
    std::array<std::array<QImage, kCellPictures>, 2> cells;
    // imN0 and ImN1: indexed by the LED skin, then LedGlyphIndex.
    std::array<std::array<QImage, kLedGlyphs>, 2> leds;
    // imf0 (pressed) .. imf4 (lost).
    std::array<QImage, 5> faces;
};

// Built on first use; needs a QGuiApplication.
const TSkins& Skins();

// The timer's decimal dot after glyph 1 or 2 of the three: 3 x 3 pixels at the bottom of the
// gap between two digits, clear of their segments, so that 2.50 reads as 2.50 at 1x.
QRect LedDotRect(int afterGlyph);

} // namespace quorlet
