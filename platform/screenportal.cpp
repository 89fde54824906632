/*
 * Asks the desktop's screenshot portal for a picture over the session bus and turns its
 * asynchronous answer into a single call of `done`. RequestScreenPicture creates a TPortalRequest
 * owned by `context`, subscribes it to the Response signal on the request path the portal is
 * expected to use, and only then sends the Screenshot call asynchronously. When the call's reply
 * names a different path, the request moves its listener there. Response turns the answer code
 * into an outcome, loading the file the returned uri points to. Finish runs at most once per
 * request: it drops the listener, schedules the object's deletion and calls `done` last.
 */
#include "platform/screenportal.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <utility>

namespace quorlet {

namespace {

const char* const kPortalService = "org.freedesktop.portal.Desktop";
const char* const kPortalPath = "/org/freedesktop/portal/desktop";
const char* const kRequestInterface = "org.freedesktop.portal.Request";

// One request: waits for the portal's Response signal on the request's object path.
class TPortalRequest : public QObject {
    Q_OBJECT

  public:
    TPortalRequest(QObject* context, TPortalDone done) : QObject(context), done_(std::move(done)) {}

    // Listens on `path` (before the call, so that no answer is missed); an empty path: on none.
    bool Listen(const QString& path) {
        // Listening again on the current path does nothing, so a reply that confirms the predicted
        // path costs no re-subscription.
        if (path == path_) return true;
        if (!path_.isEmpty())
            QDBusConnection::sessionBus().disconnect(QString(), path_, QLatin1String(kRequestInterface),
                                                     QStringLiteral("Response"), this,
                                                     SLOT(Response(uint, QVariantMap)));
        path_ = path;
        // An empty path only drops the old listener and counts as success.
        return path.isEmpty() || QDBusConnection::sessionBus().connect(
                                     QString(), path, QLatin1String(kRequestInterface),
                                     QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
    }

    void Finish(TPortalOutcome outcome, const QImage& picture, const QString& detail) {
        if (finished_) return;
        finished_ = true;
        Listen(QString());
        // Moved out before the call, so a second Finish (a call error and a late signal) runs
        // nothing; deleteLater defers the deletion, so `this` is still valid while `done` runs.
        const TPortalDone done = std::move(done_);
        deleteLater();
        if (done) done(outcome, picture, detail);
    }

  public slots:
    // The portal's answer: 0 a picture, 1 cancelled by the player, 2 another end.
    void Response(uint response, const QVariantMap& results) {
        if (response == 1) return Finish(TPortalOutcome::Cancelled, {}, QStringLiteral("cancelled"));
        if (response != 0)
            return Finish(TPortalOutcome::Failed, {}, QStringLiteral("the portal answered %1").arg(response));
        // A uri that is not a local file gives an empty path, so the image is null and the outcome
        // is Failed.
        const QUrl uri(results.value(QStringLiteral("uri")).toString());
        const QImage picture(uri.toLocalFile());
        if (picture.isNull())
            return Finish(TPortalOutcome::Failed, {},
                          QStringLiteral("no picture in \"%1\"").arg(uri.toString(QUrl::PreferLocalFile)));
        Finish(TPortalOutcome::Picture, picture, QString());
    }

  private:
    TPortalDone done_;
    QString path_;
    bool finished_ = false;
};

} // namespace

void RequestScreenPicture(QObject* context, const QString& parentWindow, TPortalDone done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (done) done(TPortalOutcome::Unavailable, {}, QStringLiteral("no session bus"));
        return;
    }
    // Owned by `context`: if `context` is destroyed first, the request goes with it and `done`
    // never runs.
    auto* request = new TPortalRequest(context, std::move(done));
    // The portal names the request's object after our bus name and a token of ours.
    static unsigned tokens = 0;
    // A process-wide counter gives each request its own path, e.g. "quorlet2" for the second call.
    const QString token = QStringLiteral("quorlet%1").arg(++tokens);
    // A unique name such as ":1.42" becomes "1_42", giving
    // "/org/freedesktop/portal/desktop/request/1_42/quorlet1".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    if (!request->Listen(QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPortalPath), sender, token))) {
        request->Finish(TPortalOutcome::Unavailable, {}, bus.lastError().message());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kPortalService), QLatin1String(kPortalPath),
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    call << parentWindow
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("modal"), true},
                        {QStringLiteral("interactive"), false}};
    // The watcher is a child of the request, so it is deleted together with an abandoned request.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request,
                     [request, watcher = QPointer<QDBusPendingCallWatcher>(watcher)] {
                         const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
                         watcher->deleteLater();
                         if (reply.isError()) {
                             const QDBusError error = reply.error();
                             request->Finish(TPortalOutcome::Unavailable, {},
                                             error.name() + QStringLiteral(": ") + error.message());
                             return;
                         }
                         // Older portals chose the path themselves.
                         request->Listen(reply.value().path());
                     });
}

} // namespace quorlet

#include "screenportal.moc"
