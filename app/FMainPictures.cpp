// The main window's board files, board pictures, screenshots and the mouse path chart. The
// bytes, names and chart primitives come from core/boardfile, core/screenshot and
// core/mousechart; this file captures, asks and paints.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <array>
#include <optional>

#include "app/BoardView.h"
#include "app/FMain.h"
#include "app/skins.h"
#include "core/FData.h"
#include "core/boardfile.h"
#include "core/debuglog.h"
#include "core/mousechart.h"
#include "core/playback.h"
#include "core/screenshot.h"
#include "platform/screenportal.h"
#include "platform/session.h"
#include "platform/x11.h"
#include "settings/FCap.h"

namespace quorlet {

namespace {

const char* const kBitmapFilter = "Bitmap Files (BMP) (*.BMP *.bmp)";
const char* const kTextFilter = "Text File (TXT) (*.TXT *.txt);;Any File (*)";

// The darkened cell pictures of one skin: imdn0 for cells whose column + row is odd, imdn1
// for the even ones, indexed by cell state like the skin.
using TDarkCells = std::array<std::array<QImage, kCellPictures>, 2>;

QImage Darkened(const QImage& source, int percent) {
    // Converting to RGB32 gives every pixel one 32-bit QRgb, so each scan line can be walked as a
    // QRgb array. Alpha is dropped by qRgb, which writes it as opaque.
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Each channel is scaled with integer division. For example, (200, 100, 50) at 45 percent
        // becomes (90, 45, 22).
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(qRed(line[x]) * percent / 100, qGreen(line[x]) * percent / 100,
                           qBlue(line[x]) * percent / 100);
    }
    return image;
}

// Builds the two darkened picture sets of a skin once, on first use, and keeps them for the life
// of the program. The skin must be 0 or 1, since only two caches exist; DrawMousePath checks this
// before calling. The odd cells get 45 percent of their brightness and the even ones 60 percent.
const TDarkCells& DarkCells(int skin) {
    static std::array<TDarkCells, 2> cells;
    static std::array<bool, 2> made{};
    if (!made[skin]) {
        for (int state = 0; state < kCellPictures; ++state) {
            cells[skin][0][state] = Darkened(Skins().cells[skin][state], 45);
            cells[skin][1][state] = Darkened(Skins().cells[skin][state], 60);
        }
        made[skin] = true;
    }
    return cells[skin];
}

QColor ChartQColor(uint32_t rgb) {
    // Reads the chart colour as 0xRRGGBB and ignores the top byte. For example, 0xFF8000 becomes
    // (255, 128, 0).
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QPolygon ChartPolygon(const std::vector<TChartPoint>& points) {
    QPolygon polygon(static_cast<int>(points.size()));
    for (int i = 0; i < polygon.size(); ++i)
        polygon[i] = QPoint(points[i].x, points[i].y);
    return polygon;
}

std::string ImageBytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Returns an empty string when the image is null, the buffer won't open or encoding fails. The
    // writers then treat the empty string as a failed save.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) return {};
    return bytes.toStdString();
}

// The rectangle of the window that has the focus: the window manager's active window, else
// this program's active window, else the main window.
QRect ForegroundWindowRect(const QWidget* main) {
    if (const std::optional<QRect> active = X11ActiveWindowRect()) return *active;
    if (const QWidget* active = QApplication::activeWindow()) return active->frameGeometry();
    return main->frameGeometry();
}

QRect WholeScreenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The screen's origin is taken as 0,0 and its size is kept. With no screen the rectangle is
    // empty, and CaptureScreenRect returns a null image for it.
    return screen ? QRect(QPoint(0, 0), screen->geometry().size()) : QRect();
}

} // namespace

void TMain::BuildPictureMenus() {
    struct TItem {
        QMenu* menu;
        QAction** action;
        const char* name;
        QKeySequence shortcut;
        void (TMain::*handler)();
    };
    // Each row creates one menu action, stores it in the given TMain member, names it and connects
    // it. The handler is copied into the lambda, so the table may go out of scope.
    const TItem items[] = {
        {ScreenshotMnu, &MakeJPGScreenshotBtn, "MakeJPGScreenshotBtn", QKeySequence(Qt::Key_F12),
         &TMain::MakeJPGScreenshotBtnClick},
        {ScreenshotMnu, &MakeBMPScreenshotBtn, "MakeBMPScreenshotBtn", QKeySequence(Qt::CTRL | Qt::Key_F12),
         &TMain::MakeBMPScreenshotBtnClick},
        {ScreenshotMnu, &saveboarsbmpBtn, "saveboarsbmpBtn", {}, &TMain::saveboarsbmpBtnClick},
        {ScreenshotMnu, &saveboarstxtBtn, "saveboarstxtBtn", {}, &TMain::saveboarstxtBtnClick},
        {ScreenshotMnu, &MakeFULLScreenshotBtn, "MakeFULLScreenshotBtn", QKeySequence(Qt::SHIFT | Qt::Key_F12),
         &TMain::MakeFULLScreenshotBtnClick},
        {OptionsMnu, &showmousepathBtn, "showmousepathBtn", {}, &TMain::showmousepathBtnClick},
    };
    for (const TItem& item : items) {
        *item.action = item.menu->addAction(QString());
        (*item.action)->setShortcut(item.shortcut);
        (*item.action)->setObjectName(QString::fromLatin1(item.name));
        connect(*item.action, &QAction::triggered, this, [this, handler = item.handler] { (this->*handler)(); });
    }
    connect(btnSaveBoard, &QAction::triggered, this, [this] { btnSaveBoardClick(); });

    // A proposed file name takes precedence over the folder as the dialog's starting point.
    // Callers treat an empty returned path as cancelled.
    ChooseBoardSaveFile = [this](const QString& folder, const QString& name, const QString& filter) {
        return QFileDialog::getSaveFileName(this, QString(), name.isEmpty() ? folder : name, filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };
    RequestCellSeparator = [this] {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Request"),
                                                   QStringLiteral("Please, type in a cell separator:"),
                                                   QLineEdit::Normal, QStringLiteral(" "), &ok);
        // Cancelling the dialog still yields a single space, so the text board always has a
        // separator.
        return ok ? text : QStringLiteral(" ");
    };
}

void TMain::ApplyPictureMenuCaptions() {
    const std::pair<QAction*, std::pair<const char*, const char*>> captions[] = {
        {MakeJPGScreenshotBtn, {"0245", "jpg"}},
        {MakeBMPScreenshotBtn, {"0246", "bmp"}},
        {saveboarsbmpBtn, {"0339", "saveboarsbmpBtn"}},
        {saveboarstxtBtn, {"0340", "saveboarstxtBtn"}},
        {MakeFULLScreenshotBtn, {"0247", "fulljpg"}},
        {showmousepathBtn, {"0358", "replaymousepathBtn"}},
    };
    for (const auto& [action, text] : captions) {
        const std::string& caption = UIText(text.first);
        // A caption missing from UIText falls back to the fixed English text in the table.
        action->setText(QString::fromStdString(caption.empty() ? std::string(text.second) : caption));
    }
}

// ---- Board file, picture and text ----

QString TMain::AskBoardSaveFile(const char* extension, const char* filter) {
    // If no chooser is installed, the result is an empty path, which both callers handle as a
    // cancel.
    if (!ChooseBoardSaveFile) return {};
    return ChooseBoardSaveFile(QString::fromStdString(Options.LastPath),
                               QString::fromStdString(ProposedReplayFileName(extension)), QString::fromLatin1(filter));
}

void TMain::btnSaveBoardClick() {
    SaveBoardFile();
}

void TMain::saveboarsbmpBtnClick() {
    const QString path = AskBoardSaveFile(".bmp", kBitmapFilter);
    if (path.isEmpty()) return;
    // Crops the board image to the cells in play. For example, LastColumn 8 and LastRow 8 give a
    // square 9 × kCellSize pixels on each side.
    const QImage picture = box->Image().copy(0, 0, (LastColumn + 1) * kCellSize, (LastRow + 1) * kCellSize);
    // The success line is logged only when WriteFileOrReport succeeds. On failure, reporting is
    // left to that function.
    if (WriteFileOrReport(path.toStdString(), ImageBytes(picture, "BMP"))) DebugLog(UIText("0240") + " bmp");
}

void TMain::saveboarstxtBtnClick() {
    const QString path = AskBoardSaveFile(".txt", kTextFilter);
    if (path.isEmpty()) return;
    // Without a separator prompt installed, a single space is used, the same as a cancelled
    // prompt.
    const QString separator = RequestCellSeparator ? RequestCellSeparator() : QStringLiteral(" ");
    SaveTextBoard(path.toStdString(), separator.toStdString());
}

// ---- Screenshots ----

QImage TMain::CaptureScreenRect(const QRect& rect) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || rect.isEmpty()) return {};
    // Window id 0 grabs the given rectangle of the whole desktop, not of one window.
    QImage image = screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
    // The offscreen platform draws only our exposed windows into its grab and leaves the rest
    // of the pixels unwritten: those are black here.
    if (!image.isNull() && QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QRegion blank(0, 0, image.width(), image.height());
        for (const QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isExposed()) blank -= window->geometry().translated(-rect.topLeft());
        QPainter painter(&image);
        painter.setClipRegion(blank);
        painter.fillRect(image.rect(), Qt::black);
    }
    return image;
}

void TMain::SaveScreenshot(const QImage& capture, bool jpeg) {
    const std::string folder = ScreenshotFolder();
    if (folder.empty()) return;
    std::string bytes;
    if (jpeg && !capture.isNull()) {
        // RGB888 gives EncodeJpeg three bytes per pixel. The stride is passed separately because
        // Qt may pad each row.
        const QImage rgb = capture.convertToFormat(QImage::Format_RGB888);
        std::string error;
        if (!EncodeJpeg(rgb.constBits(), rgb.width(), rgb.height(), static_cast<std::size_t>(rgb.bytesPerLine()),
                        bytes, &error)) {
            // The failure is reported against the name the file would have had, and nothing is
            // written.
            ReportFileSaveFailure(NextScreenshotName(folder, ".jpg"), error);
            return;
        }
    } else if (!jpeg) {
        // For BMP, a null capture also yields empty bytes through ImageBytes.
        bytes = ImageBytes(capture, "BMP");
    }
    // An empty capture (no X11 screen to read) leaves the bytes empty: a failed save.
    SaveScreenshotBytes(folder, jpeg ? ".jpg" : ".bmp", bytes);
}

std::optional<QImage> TMain::ReadScreen(const QRect& rect) {
    const QImage capture = CaptureScreenRect(rect);
    // A null image is still returned as a value, so it reaches SaveScreenshot. A one-colour screen
    // instead returns nullopt and saves nothing.
    if (capture.isNull()) return capture; // nothing to read: a failed save
    const QImage rgb = capture.convertToFormat(QImage::Format_RGB888);
    // A capture of one single colour is taken as a screen that can't be read. It is reported here,
    // and the caller gets nullopt.
    if (OneColour(rgb.constBits(), rgb.width(), rgb.height(), static_cast<std::size_t>(rgb.bytesPerLine()))) {
        ReportScreenUnreadable();
        return std::nullopt;
    }
    return capture;
}

std::optional<QImage> TMain::CaptureForegroundWindow() {
    // When the screen can be read, the focused window's rectangle is cut from the screen, so other
    // programs' windows can be captured too.
    if (ScreenReadable()) return ReadScreen(ForegroundWindowRect(this));
    // The compositor keeps the screen: the game's own active window, as the game draws it.
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->isVisible()) active = this;
    // This path renders only this program's widget. It never fails, so a screenshot is always
    // saved.
    return active->grab().toImage();
}

void TMain::SaveForegroundWindow(bool jpeg) {
    // The folder is checked before capturing to avoid the capture work. SaveScreenshot checks it
    // again.
    if (ScreenshotFolder().empty()) return;
    if (const std::optional<QImage> capture = CaptureForegroundWindow()) SaveScreenshot(*capture, jpeg);
}

void TMain::MakeJPGScreenshotBtnClick() {
    SaveForegroundWindow(true);
}

void TMain::MakeBMPScreenshotBtnClick() {
    SaveForegroundWindow(false);
}

void TMain::MakeFULLScreenshotBtnClick() {
    if (ScreenshotFolder().empty()) return;
    if (ScreenReadable()) {
        // A nullopt from ReadScreen means the unreadable screen was already reported, so nothing
        // more happens.
        if (const std::optional<QImage> capture = ReadScreen(WholeScreenRect()))
            SaveScreenshot(*capture, true);
        return;
    }
    // The desktop's portal takes the picture, perhaps after asking the player.
    const QString parent =
        X11Connection() ? QStringLiteral("x11:%1").arg(static_cast<qulonglong>(winId()), 0, 16) : QString();
    RequestScreenPicture(this, parent,
                         [this](TPortalOutcome outcome, const QImage& picture, const QString& detail) {
                             switch (outcome) {
                             case TPortalOutcome::Picture:
                                 // The folder is checked again here because this runs when the
                                 // portal answers, and the setting may have changed since the
                                 // click.
                                 if (!ScreenshotFolder().empty()) SaveScreenshot(picture, true);
                                 break;
                             case TPortalOutcome::Cancelled: DebugLog("full-screen picture cancelled"); break;
                             // Failed and Unavailable fall through to the same report, with the
                             // portal's detail text.
                             case TPortalOutcome::Failed:
                             case TPortalOutcome::Unavailable:
                                 ReportFullScreenUnavailable(detail.toStdString());
                                 break;
                             }
                         });
}

// ---- Mouse path chart ----

void TMain::showmousepathBtnClick() {
    // The chart is drawn only when MouseChartAllowed agrees. Otherwise the click does nothing.
    if (MouseChartAllowed()) DrawMousePath();
}

void TMain::DrawMousePath() {
    // Layers are painted in order: black fill, checkerboard, darkened cells, the main path,
    // stretches, then dots. Each later layer covers the earlier ones.
    const TMouseChart chart = BuildMouseChart();
    {
        // The painter lives in this inner block, so it finishes on the image before update asks
        // for a repaint.
        QPainter p(&box->Image());
        // Antialiasing is off so lines and dots keep hard pixel edges on the cell grid.
        p.setRenderHint(QPainter::Antialiasing, false);
        if (chart.fillBlack) p.fillRect(box->Image().rect(), Qt::black);
        if (chart.checkerboard)
            for (int c = 0; c <= LastColumn; ++c)
                for (int r = 0; r <= LastRow; ++r)
                    if ((c + r) % 2 == 1) p.fillRect(c * kCellSize, r * kCellSize, kCellSize, kCellSize, QColor(128, 128, 128));
        // Darkened pictures exist only for skins 0 and 1, so other skins skip this layer and keep
        // whatever is below.
        if (chart.darkenCells && Options.skinNumber <= 1) {
            const TDarkCells& dark = DarkCells(Options.skinNumber);
            for (int c = 0; c <= LastColumn; ++c)
                for (int r = 0; r <= LastRow; ++r)
                    if (const TCellState state = VisibleBoard[c][r]; state < kCellPictures)
                        p.drawImage(c * kCellSize, r * kCellSize, dark[(c + r) % 2 == 1 ? 0 : 1][state]);
        }
        if (!chart.path.points.empty()) {
            p.setPen(ChartQColor(chart.path.colour));
            p.drawPolyline(ChartPolygon(chart.path.points));
        }
        for (const TChartLine& stretch : chart.stretches) {
            p.setPen(ChartQColor(stretch.colour));
            p.drawPolyline(ChartPolygon(stretch.points));
        }
        for (const TChartDot& dot : chart.dots) {
            p.setPen(ChartQColor(dot.colour));
            p.setBrush(ChartQColor(dot.colour));
            // Each dot fills a 3 by 3 rectangle starting two pixels up and left of its point. For
            // example, a point at (10, 10) covers 8 to 10 on both axes.
            p.drawEllipse(QRect(dot.at.x - 2, dot.at.y - 2, 3, 3));
        }
    }
    // The drawing changed only the stored image, so the view must be told to repaint it.
    box->update();
}

} // namespace quorlet
