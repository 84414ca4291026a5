// Stands in for a running PCManFM-Qt desktop: owns its bus name under the command line it was
// given, and quits once the fake pcmanfm-qt's "--desktop-off" leaves the file desktop-quit in
// $FAKEHOST_STATE.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!QDBusConnection::sessionBus().registerService(QStringLiteral("org.pcmanfm.PCManFM")))
        return 1;
    const QString quit = qEnvironmentVariable("FAKEHOST_STATE") + QStringLiteral("/desktop-quit");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&quit] {
        if (QFile::exists(quit))
            QCoreApplication::quit();
    });
    poll.start(20);
    return QCoreApplication::exec();
}
