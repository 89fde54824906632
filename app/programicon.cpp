/*
 * Draws the program's icon with DrawProgramIcon into a transparent square image of any size.
 * ProgramIcon builds one QIcon from 16, 32, 48 and 64 pixel images on first use and hands out that
 * same icon afterwards. ProgramIconFile returns the path of a 64-pixel PNG copy in the LastPath
 * folder, writing the file only when it is not already there.
 */
#include "app/programicon.h"

#include <QBuffer>
#include <QPainter>

#include <filesystem>

#include "app/icondrawing.h"
#include "core/FData.h"
#include "core/safewrite.h"

namespace quorlet {

QImage ProgramIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    DrawProgramIcon(p, size);
    return image;
}

QIcon ProgramIcon() {
    // Drawn once: the windows, the application and the tray share it.
    static const QIcon icon = [] {
        QIcon sizes;
        for (const int size : {16, 32, 48, 64})
            sizes.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
        return sizes;
    }();
    return icon;
}

std::string ProgramIconFile() {
    const std::string path = Options.LastPath + "quorlet.png";
    std::error_code ec;
    // An error while checking leaves `ec` set and counts as a missing file, so the PNG is written
    // again.
    if (std::filesystem::exists(path, ec)) return path;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // An empty string means no file is available, because encoding or writing failed.
    if (!buffer.open(QIODevice::WriteOnly) || !ProgramIconImage(64).save(&buffer, "PNG")) return {};
    return SafeWriteFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
               ? path
               : std::string();
}

} // namespace quorlet
