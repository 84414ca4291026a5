/*
 * Brings a player to the front through one of two routes. With a known bus name it sends a D-Bus
 * message and is done; otherwise it asks xdg-mime for the default handler of audio/mpeg and passes
 * the desktop file found for that answer to gio. The second route continues in process callbacks,
 * so `open` returns before anything has started.
 */
#include "PlayerLauncher.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace PlayerLauncher {

QString desktopFile(const QString& desktopId)
{
    // A slash would let the id name a path, so only a plain file name ending in .desktop is looked
    // up.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')) ||
        !desktopId.endsWith(QLatin1String(".desktop")))
        return {};
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
}

void open(const QDBusConnection& bus, const std::optional<QString>& player)
{
    if (player) {
        QDBusMessage raise = QDBusMessage::createMethodCall(
            *player, QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"));
        QDBusConnection(bus).asyncCall(raise);
        return;
    }
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (xdgMime.isEmpty() || gio.isEmpty())
        return;
    auto* query = new QProcess(); // deletes itself when done
    QObject::connect(query, &QProcess::finished, query,
                     [query, gio](int code, QProcess::ExitStatus status) {
                         const QString id =
                             QString::fromUtf8(query->readAllStandardOutput().left(1024)).trimmed();
                         query->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             return;
                         const QString file = desktopFile(id);
                         if (!file.isEmpty())
                             QProcess::startDetached(gio, {QStringLiteral("launch"), file});
                     });
    // A process that fails to start emits no `finished`, so it is deleted here; after a crash
    // `finished` still follows and does the deleting.
    QObject::connect(query, &QProcess::errorOccurred, query, [query](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            query->deleteLater();
    });
    query->start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                           QStringLiteral("audio/mpeg")});
}

} // namespace PlayerLauncher
