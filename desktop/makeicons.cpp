// Build tool: draws the installed icons from the program's own drawing routines (PNG at every
// size the icon theme asks for, and SVG) and writes the QVF type's mime package, the text the
// program registers too. Usage: makeicons OUTPUT_FOLDER APPLICATION_ID
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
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
                  QStringLiteral("Minesweeper Quorlet Video File"), quorlet::DrawVideoFileIcon) &&
        WriteFile(out + "/" + id + ".xml", QByteArray::fromStdString(package));
    return ok ? 0 : 1;
}
