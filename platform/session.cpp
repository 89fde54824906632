#include "platform/session.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace quorlet {

TDisplayKind ClassifyDisplay(const QString& platformName, const QString& waylandDisplay,
                             const QString& sessionType) {
    // Qt names its Wayland platforms "wayland", "wayland-egl", "wayland-xcomposite-glx" ...
    if (platformName.startsWith(QLatin1String("wayland"))) return TDisplayKind::Wayland;
    if (platformName == QLatin1String("xcb")) {
        const bool waylandAround = !waylandDisplay.isEmpty() ||
                                   sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
        return waylandAround ? TDisplayKind::XWayland : TDisplayKind::X11;
    }
    if (platformName == QLatin1String("offscreen")) return TDisplayKind::Offscreen;
    return TDisplayKind::Other;
}

TDisplayKind DisplayKind() {
    // Read each time: cheap, and right for a test that sets the environment.
    return ClassifyDisplay(QGuiApplication::platformName(), qEnvironmentVariable("WAYLAND_DISPLAY"),
                           qEnvironmentVariable("XDG_SESSION_TYPE"));
}

QString DisplayKindText() {
    if (DisplayKind() == TDisplayKind::XWayland) return QStringLiteral("xcb in a Wayland session");
    return QGuiApplication::platformName();
}

bool WaylandSession() {
    const TDisplayKind kind = DisplayKind();
    return kind == TDisplayKind::Wayland || kind == TDisplayKind::XWayland;
}

bool GlobalKeysAvailable() {
    return DisplayKind() == TDisplayKind::X11;
}

bool ScreenReadable() {
    const TDisplayKind kind = DisplayKind();
    return kind == TDisplayKind::X11 || kind == TDisplayKind::Offscreen;
}

bool WindowsPlaceable() {
    return DisplayKind() != TDisplayKind::Wayland;
}

bool PointerMovable() {
    const TDisplayKind kind = DisplayKind();
    return kind == TDisplayKind::X11 || kind == TDisplayKind::Offscreen;
}

bool MinimisedStateReported() {
    return DisplayKind() != TDisplayKind::Wayland;
}

bool QtDrawsTitleBars() {
    return DisplayKind() == TDisplayKind::Wayland &&
           !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION");
}

int QtTitleBarClientWidth(const QString& title) {
    if (!QtDrawsTitleBars() || title.isEmpty()) return 0;
    // Qt's Wayland title bar centres the title across the whole bar by its width in the
    // application's font, but draws it 14 pixels high, clipped between the window's icon and
    // its three buttons; the borders are 3 pixels wide.
    constexpr qreal kLeftOfTitle = 35, kRightOfTitle = 76, kBorders = 6, kSlack = 4;
    const QFont font = QGuiApplication::font();
    QFont drawn = font;
    drawn.setPixelSize(14);
    const qreal centred = QFontMetricsF(font).horizontalAdvance(title);
    const qreal drawnWidth = QFontMetricsF(drawn).horizontalAdvance(title);
    const qreal outer = std::max(centred + 2 * kLeftOfTitle, 2 * (drawnWidth + kRightOfTitle) - centred);
    return static_cast<int>(std::ceil(outer + kSlack - kBorders));
}

} // namespace quorlet
