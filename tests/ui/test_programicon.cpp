// The program's icon is drawn once: the installed icons (every PNG size and the SVG, made by the
// build) and the picture the program writes for its launchers are the same drawing.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/programicon.h"
#include "testutil.h"

namespace quorlet {
namespace {

const QString kThemeFolder = QStringLiteral(QUORLET_ICON_THEME_DIR);

QImage Installed(int size) {
    return QImage(QStringLiteral("%1/%2x%2/apps/%3.png").arg(kThemeFolder).arg(size).arg(QUORLET_APP_ID))
        .convertToFormat(QImage::Format_ARGB32);
}

class ProgramIconTest : public test::EngineTest {};

TEST_F(ProgramIconTest, TheInstalledIconsAndTheWrittenPictureAreTheProgramsOwnDrawing) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Installed(size), ProgramIconImage(size));
    }
    // The launchers' picture in the program folder.
    const std::string written = ProgramIconFile();
    ASSERT_EQ(written, Home() + "quorlet.png");
    EXPECT_EQ(QImage(QString::fromStdString(written)).convertToFormat(QImage::Format_ARGB32), Installed(64));
    // The SVG rendered at 64 pixels: the same picture but for the edges' smoothing.
    QSvgRenderer svg(QStringLiteral("%1/scalable/apps/%2.svg").arg(kThemeFolder, QUORLET_APP_ID));
    ASSERT_TRUE(svg.isValid());
    QImage rendered(64, 64, QImage::Format_ARGB32);
    rendered.fill(Qt::transparent);
    {
        QPainter p(&rendered);
        svg.render(&p);
    }
    const QImage drawn = ProgramIconImage(64);
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = rendered.pixel(x, y), b = drawn.pixel(x, y);
            differing += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b)) >
                         48;
        }
    EXPECT_LE(differing, 16) << "of 4096 pixels";
}

} // namespace
} // namespace quorlet
