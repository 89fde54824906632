// Build tool: draws the installed icons from the program's own drawing routines (PNG at every
// size the icon theme asks for, and SVG) and writes the QVF type's mime package, the text the
// program registers too. Usage: makeicons OUTPUT_FOLDER APPLICATION_ID
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>
#include <string>

#include "app/icondrawing.h"
#include "settings/fileassoc.h"

namespace {

using TDraw = std::function<void(QPainter&, double)>;

const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The size the SVG is drawn at: its view box.
const int kSvgSize = 64;

bool Fail(const QString& what) {
    std::fprintf(stderr, "makeicons: %s\n", qPrintable(what));
    return false;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path())) return Fail("cannot make the folder of " + path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return Fail("cannot write " + path);
    return true;
}

bool WritePng(const QString& path, int size, const TDraw& draw) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        draw(p, size);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return Fail("cannot encode " + path);
    return WriteFile(path, bytes);
}

bool WriteSvg(const QString& path, const QString& title, const TDraw& draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(kSvgSize, kSvgSize));
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setTitle(title);
    svg.setDescription(title);
    {
        QPainter p(&svg);
        draw(p, kSvgSize);
    }
    // The generator gives the size in millimetres (an icon's natural size is in pixels) and a
    // font of size -1 to every group (the icons have no text; a negative size is no valid SVG).
    QString text = QString::fromUtf8(bytes);
    text.replace(QRegularExpression(QStringLiteral(" width=\"[0-9.]+mm\" height=\"[0-9.]+mm\"")),
                 QStringLiteral(" width=\"%1\" height=\"%1\"").arg(kSvgSize));
    text.remove(QRegularExpression(QStringLiteral("\\s*font-family=\"[^\"]*\" font-size=\"-1\" "
                                                  "font-weight=\"[0-9]+\" font-style=\"normal\"\\s*")));
    return WriteFile(path, text.toUtf8());
}

// The icon of the QVF video files: a sheet with a folded corner holding the program's icon and
// a play mark, on the square (0, 0, size, size). Only the installed file type shows it.
void DrawVideoFileIcon(QPainter& p, double size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const qreal line = qMax<qreal>(1, s / 32);
    // The sheet, its top right corner folded down.
    const qreal left = s * 0.12, right = s * 0.88, top = s * 0.03, bottom = s * 0.97, fold = s * 0.22;
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawPolygon(QPolygonF(
        {QPointF(right - fold, top), QPointF(right - fold, top + fold), QPointF(right, top + fold)}));
    // The program's icon in the middle of the sheet, framed: its white edges would melt into it.
    const qreal picture = s * 0.5;
    const QRectF place((s - picture) / 2, s * 0.3, picture, picture);
    p.setBrush(Qt::NoBrush);
    p.drawRect(place.adjusted(-line / 2, -line / 2, line / 2, line / 2));
    p.save();
    p.translate(place.topLeft());
    quorlet::DrawProgramIcon(p, picture);
    p.restore();
    // A play mark on its lower right corner: a round green button with a white triangle.
    const QPointF play(s * 0.68, s * 0.78);
    const qreal radius = s * 0.17;
    p.setPen(QPen(Qt::white, line));
    p.setBrush(QColor(0x1E, 0x8C, 0x32));
    p.drawEllipse(play, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal t = radius * 0.55;
    p.drawPolygon(
        QPolygonF({play + QPointF(-t * 0.6, -t), play + QPointF(-t * 0.6, t), play + QPointF(t, 0)}));
    p.restore();
}

bool WriteIcon(const QString& theme, const QString& context, const QString& name, const QString& title,
               const TDraw& draw) {
    for (const int size : kSizes)
        if (!WritePng(QStringLiteral("%1/%2x%2/%3/%4.png").arg(theme).arg(size).arg(context, name), size,
                      draw))
            return false;
    return WriteSvg(QStringLiteral("%1/scalable/%2/%3.svg").arg(theme, context, name), title, draw);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeicons OUTPUT_FOLDER APPLICATION_ID\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLocal8Bit(argv[2]);
    const QString theme = out + QStringLiteral("/hicolor");
    const std::string package = quorlet::QvfMimePackageText();
    const bool ok =
        WriteIcon(theme, QStringLiteral("apps"), id, QStringLiteral("Minesweeper Quorlet"),
                  quorlet::DrawProgramIcon) &&
        WriteIcon(theme, QStringLiteral("mimetypes"), QString::fromStdString(quorlet::QvfMimeIconName()),
                  QStringLiteral("Minesweeper Quorlet Video File"), DrawVideoFileIcon) &&
        WriteFile(out + "/" + id + ".xml", QByteArray::fromStdString(package));
    return ok ? 0 : 1;
}
