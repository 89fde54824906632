// The main window's drawing: board cells, LED counters, corner labels, the probability hint,
// the name line, and the layout for the board size.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <exception>
#include <string_view>

#include "app/BoardView.h"
#include "app/FMain.h"
#include "app/skins.h"
#include "app/windowplace.h"
#include "core/FData.h"
#include "core/board.h"
#include "core/clock.h"
#include "core/debuglog.h"
#include "core/endgame.h"
#include "core/layout.h"
#include "core/nameline.h"
#include "settings/countries.h"
#include "settings/languageapply.h"
#include "settings/options.h"
#include "stats/countersdock.h"

namespace quorlet {

namespace {

// A 3 x 5 pixel font for the corner labels: small, crisp and the same on every system.
struct TPixelGlyph {
    // The character this glyph draws; DrawPixelText matches it exactly, so a lowercase letter
    // finds no glyph.
    char c;
    // Five rows from top to bottom, each three characters wide: '#' lights a pixel and any other
    // character leaves it untouched.
    std::string_view rows[5];
};
// Holds just the letters of CHEAT and CUSTOM; a character with no entry draws nothing but still
// takes its place.
constexpr TPixelGlyph kPixelFont[] = {
    {'A', {"###", "#.#", "###", "#.#", "#.#"}}, {'C', {"###", "#..", "#..", "#..", "###"}},
    {'E', {"###", "#..", "###", "#..", "###"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'O', {"###", "#.#", "#.#", "#.#", "###"}},
    {'S', {"###", "#..", "###", "..#", "###"}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
};

// Each lit glyph pixel becomes a 1 x 1 rectangle, counted from the top-left corner (x, y); a glyph
// covers 3 x 5 pixels.
void DrawPixelText(QPainter& p, int x, int y, std::string_view text, const QColor& colour) {
    for (char c : text) {
        for (const TPixelGlyph& g : kPixelFont)
            if (g.c == c)
                for (int r = 0; r < 5; ++r)
                    for (int k = 0; k < 3; ++k)
                        if (g.rows[r][k] == '#') p.fillRect(x + k, y + r, 1, 1, colour);
        // Every character advances four pixels (three for the glyph, one blank column), an unknown
        // one too, so "CHEAT" spans x to x + 18.
        x += 4;
    }
}

} // namespace

void TMain::SetFaceImage(int index) {
    // An index outside 0..4 falls back to picture 1, the same one a release on the surrounding
    // panels shows.
    if (index < 0 || index > 4) index = 1;
    bNewGame->SetImage(Skins().faces[index]);
}

void TMain::ShowFace() {
    SetFaceImage(NewGameFace);
}

void TMain::PaintCell(QPainter& painter, int column, int row) {
    // Only skins 0 and 1 are drawn here; a higher skin number leaves the cell's pixels as they
    // were.
    if (Options.skinNumber > 1) return;
    const TCellState state = VisibleBoard[column][row];
    // States from kCellPictures up have no picture, so their square keeps whatever was drawn there
    // before.
    if (state >= kCellPictures) return;
    painter.drawImage(column * kCellSize, row * kCellSize, Skins().cells[Options.skinNumber][state]);
}

QImage& TMain::BoardImage() {
    // The image is asked for as many rows as the board needs, (LastRow + 1) * kCellSize.
    return box->ImageRows((LastRow + 1) * kCellSize);
}

void TMain::RedrawBoard() {
    {
        // One painter for the whole loop: opening one per cell costs more than the cells.
        QPainter p(&BoardImage());
        for (int c = 0; c <= LastColumn; ++c)
            for (int r = 0; r <= LastRow; ++r)
                PaintCell(p, c, r);
    }
    // DrawnBoard records what the image now shows; RedrawChangedCells compares against it to paint
    // only the differences.
    DrawnBoard = VisibleBoard;
    // The full repaint covered any hint square, so none counts as drawn and the next
    // DrawProbabilityHint draws it afresh.
    hintColumn_ = hintRow_ = -1;
    DrawMineCounter();
    DrawTimer();
    if (Options.doShowProbabilities) DrawProbabilityHint();
    // Exactly one set of corner labels is drawn, CUSTOM for a clean game and CHEAT otherwise, each
    // only under DrawCornerLabels' own condition.
    if (IsGameClean())
        DrawCustomLabels();
    else
        DrawCheatLabels();
    box->update();
}

void TMain::RedrawChangedCells() {
    bool changed = false;
    {
        // The painter opens on the first changed cell only, so a call with no change opens none on
        // the board image.
        QPainter p;
        for (int c = 0; c <= LastColumn; ++c)
            for (int r = 0; r <= LastRow; ++r)
                if (VisibleBoard[c][r] != DrawnBoard[c][r]) {
                    if (!p.isActive()) p.begin(&BoardImage());
                    PaintCell(p, c, r);
                    // A changed cell under the hint square has just been painted over, so the hint
                    // is forgotten and drawn again by the overlay step.
                    if (c == hintColumn_ && r == hintRow_) hintColumn_ = hintRow_ = -1;
                    changed = true;
                }
    }
    // The counters, the hint and the labels are drawn on every call, changed cells or not, which
    // also repaints labels a changed cell covered.
    CounterOverlayStep();
    if (changed) {
        DrawnBoard = VisibleBoard;
        box->update();
    }
}

void TMain::CounterOverlayStep() {
    DrawMineCounter();
    // Unlike RedrawBoard, the clock display is only redrawn here while Options.doTimer is set.
    if (Options.doTimer) DrawTimer();
    if (Options.doShowProbabilities) DrawProbabilityHint();
    if (IsGameClean())
        DrawCustomLabels();
    else
        DrawCheatLabels();
}

void TMain::DrawLed(TImageView* view, const std::array<char, 3>& text) {
    // Timer skin 1 is used only when skinTimerNumber is 1; any other value gives skin 0.
    const int skin = Options.skinTimerNumber == 1 ? 1 : 0;
    QPainter p(&view->ImageRows(kLedHeight));
    // Three digits side by side, each kLedWidth wide; LedGlyphIndex maps each character to its
    // picture.
    for (int i = 0; i < 3; ++i)
        p.drawImage(i * kLedWidth, 0, Skins().leds[skin][LedGlyphIndex(text[i])]);
}

void TMain::DrawMineCounter() {
    DrawLed(iBombs, MineCounterText(MinesLeft()));
    iBombs->update();
}

void TMain::DrawTimer() {
    // TimerDisplay gives three characters and the digit a decimal dot follows (dotAfter, 0 for
    // none), by the tenths and recorder-style options.
    const TTimerDisplay d = TimerDisplay(GameClock.seconds, GameClock.hundredths, Options.doShowTenths,
                                         Options.doRecorderStyleTimer);
    DrawLed(iTimer, d.text);
    // The red dot is painted over the digits, so it has to come after DrawLed.
    if (d.dotAfter > 0) {
        QPainter p(&iTimer->ImageRows(kLedHeight));
        p.fillRect(LedDotRect(d.dotAfter), QColor(0xFF, 0, 0));
    }
    // The mine counter is redrawn along with every timer draw.
    DrawMineCounter();
    iTimer->update();
}

void TMain::DrawCornerLabels(const char* word, int rightInset) {
    // Only an unranked game with the clock running carries the labels.
    if (!IsGameUnranked() || !GameTimerEnabled) return;
    // The board's pixel size; the bottom labels start 8 pixels above the bottom edge (h - 10 + 2),
    // the top ones 2 pixels below the top.
    const int w = (LastColumn + 1) * kCellSize;
    const int h = (LastRow + 1) * kCellSize;
    const QColor grey(0x80, 0x80, 0x80);
    QPainter p(&BoardImage());
    // White at top left, grey at top right and bottom left, black at bottom right.
    DrawPixelText(p, 1, 2, word, Qt::white);
    // The right labels start rightInset - 1 pixels before the right edge: CHEAT at w - 25 ends at
    // w - 7, CUSTOM at w - 31 ends at w - 9.
    DrawPixelText(p, w - rightInset + 1, 2, word, grey);
    DrawPixelText(p, 1, h - 10 + 2, word, grey);
    DrawPixelText(p, w - rightInset + 1, h - 10 + 2, word, Qt::black);
    box->update();
}

void TMain::DrawCheatLabels() {
    DrawCornerLabels("CHEAT", 26);
}

void TMain::DrawCustomLabels() {
    DrawCornerLabels("CUSTOM", 32);
}

void TMain::ClearHint() {
    // -1 means no hint square is on the image.
    if (hintColumn_ < 0) return;
    // A hint left over from a larger board lies outside the current one, so it is only forgotten,
    // not repainted.
    if (hintColumn_ <= LastColumn && hintRow_ <= LastRow) {
        QPainter p(&BoardImage());
        PaintCell(p, hintColumn_, hintRow_);
    }
    hintColumn_ = hintRow_ = -1;
    box->update();
}

void TMain::DrawProbabilityHint() {
    // The hint is removed whenever it cannot apply: option off, before the first click, or once
    // the game is over.
    if (!Options.doShowProbabilities || WaitingFirstClick || GameOver) {
        ClearHint();
        return;
    }
    const QPoint p = box->mapFromGlobal(QCursor::pos());
    // A cursor off the board has no cell under it: nothing is drawn.
    const int column = p.x() >= 0 ? p.x() / kCellSize : -1;
    const int row = p.y() >= 0 ? p.y() / kCellSize : -1;
    const THintColour colour = ProbabilityHintColour(column, row);
    // The colour follows the neighbours too, so an unchanged cell may still need a new square.
    if (column == hintColumn_ && row == hintRow_ && static_cast<int>(colour) == hintColour_) return;
    // The old square is repainted from its cell picture before any new one is drawn.
    ClearHint();
    if (colour == THintColour::None) return;
    const QColor fill = colour == THintColour::Green    ? QColor(0x00, 0xFF, 0x00)
                        : colour == THintColour::Yellow ? QColor(0xFF, 0xFF, 0x00)
                                                        : QColor(0xFF, 0x00, 0x00);
    QPainter painter(&BoardImage());
    // A 12 x 12 square inset 2 pixels inside the cell.
    painter.fillRect(column * kCellSize + 2, row * kCellSize + 2, 12, 12, fill);
    hintColumn_ = column;
    hintRow_ = row;
    hintColour_ = static_cast<int>(colour);
    box->update();
}

void TMain::ShowPlayerName() {
    // A loaded video's player name takes over the name line; an empty one means the player's own
    // name shows.
    const bool fromVideo = !ReplayPlayerName.empty();
    const std::string text = NameLineText(fromVideo ? ReplayPlayerName : Options.UserIDText, fromVideo);
    const QString shown = QString::fromStdString(text);
    lnamelabel->setText(shown);
    // Only a name longer than 30 characters gets a tooltip, carrying the whole text.
    NameLabel->setToolTip(shown.size() > 30 ? shown : QString());
    QPalette pal = lnamelabel->palette();
    // Red only when NameLineText returns exactly this prompt text.
    pal.setColor(QPalette::WindowText, text == "Anonymous! Press F5 for Setup" ? Qt::red : Qt::black);
    lnamelabel->setPalette(pal);
    // The flag also sets the name's indent, which a new layout has just reset.
    ShowFlag(fromVideo ? ReplayCountry : Options.CountryNumber);
}

int TMain::NameLineHeight(int lineWidth) const {
    const bool fromVideo = !ReplayPlayerName.empty();
    // The same choice of text as ShowPlayerName, so the height fits the text that will show.
    const QString shown =
        QString::fromStdString(NameLineText(fromVideo ? ReplayPlayerName : Options.UserIDText, fromVideo));
    // A video's flag was set when it loaded; the own one shows for a country.
    const bool flag =
        fromVideo ? !imFlag->isHidden() : Options.CountryNumber != 0 && Options.CountryNumber < kCountryCount;
    // 20 pixels go to the flag when one shows; at least 1 pixel keeps the wrap width positive.
    const int width = std::max(1, lineWidth - (flag ? 20 : 0));
    // The 65536-pixel-tall rectangle leaves word wrap room to measure the full height.
    const int text =
        lnamelabel->fontMetrics().boundingRect(QRect(0, 0, width, 1 << 16), Qt::TextWordWrap, shown).height();
    // Never below kNameLabelHeight, even for a short name.
    return std::max(kNameLabelHeight, text);
}

void TMain::KeepWindowOnScreen() {
    // Falls back to the primary screen while the window has none; with no screen at all the window
    // stays put.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect g = WindowFrame(this);
    TWindowRect r{g.left(), g.top(), g.width(), g.height()};
    KeepOnScreen(r, TScreenSize{s->geometry().width(), s->geometry().height()});
    // The window moves only when KeepOnScreen changed its corner.
    if (r.Left != g.left() || r.Top != g.top()) PlaceWindow(this, QPoint(r.Left, r.Top));
}

void TMain::ReloadInterface() {
    try {
        const QRect frame = WindowFrame(this);
        // The frame before the relayout, so the docked counters window can follow the change.
        const TWindowRect before{frame.left(), frame.top(), frame.width(), frame.height()};
        BeginnerBtn->setChecked(GameLevel == glBeginner);
        IntermediateBtn->setChecked(GameLevel == glIntermediate);
        ExpertBtn->setChecked(GameLevel == glExpert);
        CustomBtn->setChecked(GameLevel == glCustom);
        SetLevelSize(GameLevel);
        SetClock(0, 0);

        // The name line as high as the name needs at the line's width.
        const TMainLayout line = ComputeMainLayout(LastColumn + 1, LastRow + 1, Options.ShowIDText);
        const TMainLayout l = ComputeMainLayout(LastColumn + 1, LastRow + 1, Options.ShowIDText,
                                                NameLineHeight(line.NameLabel.width));
        auto place = [](QWidget* w, const TRectI& r) { w->setGeometry(r.left, r.top, r.width, r.height); };
        // Cells of another board size were never painted at their place: the next redraw,
        // even one of changed cells only, paints them all.
        if (box->size() != QSize(l.box.width, l.box.height))
            for (auto& column : DrawnBoard)
                column.fill(csReserved);
        place(pMain, l.pMain);
        place(pInfo, l.pInfo);
        place(pBox, l.pBox);
        place(box, l.box);
        place(pBombs, l.pBombs);
        place(pTimer, l.pTimer);
        place(bNewGame, l.bNewGame);
        place(NameLabel, l.NameLabel);
        NameLabel->setVisible(Options.ShowIDText);
        // Every relayout resets the new-game button to the imf1 face.
        NewGameFace = imf1;
        ShowFace();
        centralWidget()->setFixedSize(l.clientWidth, l.clientHeight);
        // The width first: the captions are shortened to fit it.
        setFixedSize(l.clientWidth, l.clientHeight + menuBar()->sizeHint().height());
        ApplyMenuCaptions();
        // Sized again because the shortened captions can change the menu bar's height.
        setFixedSize(l.clientWidth, l.clientHeight + menuBar()->sizeHint().height());
        KeepWindowOnScreen();
        KeepCountersDockedToMainWindow(before);
        ShowPlayerName();
    } catch (const std::exception&) {
        // Any std::exception during the relayout ends the program, with the debug log saved first.
        DebugLog("fatal error: can not reload human interface");
        SaveDebugLog();
        ShowMessageBox("Fatal error! Can not reload human interface. Terminating.");
        QCoreApplication::quit();
    }
}

} // namespace quorlet
