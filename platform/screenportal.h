// A picture of the whole screen from the desktop's screenshot portal
// (org.freedesktop.portal.Screenshot on the session bus): where a Wayland compositor keeps the
// screen from programs, the desktop takes the picture and hands over its file.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QObject;

namespace quorlet {

enum class TPortalOutcome {
    Picture,     // the picture is there
    Cancelled,   // the player said no in the desktop's dialog
    Failed,      // the portal answered, but with no picture
    Unavailable, // no session bus, or nothing on it answers for the portal
};

using TPortalDone = std::function<void(TPortalOutcome outcome, const QImage& picture, const QString& detail)>;

// Asks the portal for a picture of the whole screen, for the window `parentWindow` names in the
// portal's own form ("x11:<hex id>", or empty). Returns at once; `done` runs once, later, on this
// thread, from its event loop, unless `context` is gone by then. The desktop may show a dialog
// first, so no time limit is set on the answer. The portal's file is read, and left where the
// desktop put it.
void RequestScreenPicture(QObject* context, const QString& parentWindow, TPortalDone done);

} // namespace quorlet
