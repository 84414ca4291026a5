/*
 * Reads and writes one key of PCManFM-Qt's settings file and restarts its desktop so that the
 * change is picked up. The file depends on the profile, which comes from the running process's
 * command line, found through the session bus and /proc. A change takes write first and then
 * reload on the same object, because reload stores the value that write remembered a second time.
 */
#include "LxqtIconHost.h"

#include "HostProgram.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>

namespace {
const QString tool = QStringLiteral("pcmanfm-qt");
const QString key = QStringLiteral("Desktop/HideItems");

bool desktopRuns()
{
    // Qt returns a null interface when the session bus is not connected; that counts as not
    // running.
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QLatin1String(LxqtIconHost::busName));
}

/// The command line of the process owning PCManFM-Qt's bus name; empty when none runs.
QStringList desktopCommandLine()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return {};
    const QDBusReply<uint> pid = bus->servicePid(QLatin1String(LxqtIconHost::busName));
    // The reply is an error when nobody owns the name.
    if (!pid.isValid())
        return {};
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid.value()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    // The kernel ends each argument with a NUL, so splitting leaves an empty last part, which is
    // dropped below.
    for (const QByteArray& part : file.read(64 * 1024).split('\0')) {
        if (!part.isEmpty())
            arguments.append(QString::fromLocal8Bit(part));
    }
    return arguments;
}
} // namespace

LxqtIconHost::LxqtIconHost(QString configHome) : m_configHome(std::move(configHome)) {}

QString LxqtIconHost::profileOf(const QStringList& commandLine)
{
    // Index 0 is the program itself. The first profile option found wins.
    for (qsizetype i = 1; i < commandLine.size(); ++i) {
        const QString& argument = commandLine.at(i);
        // "--profile=" has 10 characters, so "--profile=work" gives "work".
        if (argument.startsWith(QLatin1String("--profile=")))
            return argument.mid(10);
        // An option standing last has no value to take, so it falls through to "default".
        if ((argument == QLatin1String("--profile") || argument == QLatin1String("-p")) &&
            i + 1 < commandLine.size())
            return commandLine.at(i + 1);
    }
    return QStringLiteral("default");
}

QString LxqtIconHost::profile() const
{
    const QStringList commandLine = desktopCommandLine();
    // No running desktop and a desktop started without a profile are different cases: the first
    // gives "lxqt", the second "default".
    return commandLine.isEmpty() ? QString::fromLatin1(sessionProfile) : profileOf(commandLine);
}

QString LxqtIconHost::settingsPathOf(const QString& profile) const
{
    return m_configHome + QStringLiteral("/pcmanfm-qt/") + profile +
           QStringLiteral("/settings.conf");
}

QString LxqtIconHost::settingsPath() const
{
    return settingsPathOf(profile());
}

Result<DesktopIconHost::Setting> LxqtIconHost::read(double)
{
    const QString path = settingsPath();
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return Error{QStringLiteral("Cannot read %1").arg(path)};
    // A missing key is kept apart from "false", so that writing this setting back removes the key
    // again.
    if (!settings.contains(key))
        return Setting();
    return Setting(settings.value(key).toString());
}

bool LxqtIconHost::showsIcons(const Setting& setting) const
{
    // Only "true", in any letter case, hides the icons; a missing key or another text counts as
    // shown.
    return !setting || setting->compare(QLatin1String("true"), Qt::CaseInsensitive) != 0;
}

Result<void> LxqtIconHost::store(const QString& path, const Setting& setting) const
{
    QSettings settings(path, QSettings::IniFormat);
    if (setting)
        settings.setValue(key, *setting);
    else
        settings.remove(key);
    // QSettings delays its writes; syncing here lets status() report whether this one reached the
    // file.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return Error{QStringLiteral("Cannot write %1").arg(path)};
    return {};
}

Result<void> LxqtIconHost::write(const Setting& setting, double)
{
    // Kept for reload, which would remove the key if no write had come before it.
    m_written = setting;
    return store(settingsPath(), setting);
}

Result<void> LxqtIconHost::reload(double timeout)
{
    // Without a running PCManFM-Qt the desktop reads the file when it next starts.
    const QStringList commandLine = desktopCommandLine();
    if (commandLine.isEmpty())
        return {};
    // Taken before the desktop quits, since afterwards its command line is gone and profile()
    // would fall back to "lxqt".
    const QString profile = profileOf(commandLine);
    // Started before the command runs, so both share the time: with a timeout of 5 s and a command
    // taking 2 s, 3 s are left for the wait.
    const QDeadlineTimer deadline(qint64(timeout * 1000));
    const Result<QString> off =
        HostProgram::output(tool, {QStringLiteral("--desktop-off")}, timeout);
    if (!off)
        return Error{off.error()};
    // The desktop saves its own view of the settings as it quits, after the command above has
    // returned: only once its name has left the bus is our setting safe to write again.
    while (desktopRuns() && !deadline.hasExpired())
        QThread::msleep(50);
    if (const Result<void> stored = store(settingsPathOf(profile), m_written); !stored)
        return stored;
    // Detached, so the desktop outlives this program, and started with the profile it had before.
    if (!QProcess::startDetached(HostProgram::path(tool),
                                 {QStringLiteral("--desktop"), QStringLiteral("--profile=") + profile}))
        return Error{QStringLiteral("pcmanfm-qt could not start its desktop again")};
    return {};
}
