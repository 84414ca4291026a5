#include "LxqtIconHost.h"

#include "HostProgram.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSettings>

namespace {
const QString tool = QStringLiteral("pcmanfm-qt");
const QString key = QStringLiteral("Desktop/HideItems");
} // namespace

LxqtIconHost::LxqtIconHost(QString configHome) : m_configHome(std::move(configHome)) {}

QString LxqtIconHost::settingsPath() const
{
    return m_configHome + QStringLiteral("/pcmanfm-qt/lxqt/settings.conf");
}

Result<DesktopIconHost::Setting> LxqtIconHost::read(double)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return Error{QStringLiteral("Cannot read %1").arg(settingsPath())};
    if (!settings.contains(key))
        return Setting();
    return Setting(settings.value(key).toString());
}

bool LxqtIconHost::showsIcons(const Setting& setting) const
{
    return !setting || setting->compare(QLatin1String("true"), Qt::CaseInsensitive) != 0;
}

Result<void> LxqtIconHost::store(const Setting& setting) const
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    if (setting)
        settings.setValue(key, *setting);
    else
        settings.remove(key);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return Error{QStringLiteral("Cannot write %1").arg(settingsPath())};
    return {};
}

Result<void> LxqtIconHost::write(const Setting& setting, double)
{
    m_written = setting;
    return store(setting);
}

Result<void> LxqtIconHost::reload(double timeout)
{
    // Without a running PCManFM-Qt the desktop reads the file when it next starts.
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus || !bus->isServiceRegistered(QStringLiteral("org.pcmanfm.PcmanfmQt")))
        return {};
    const Result<QString> off =
        HostProgram::output(tool, {QStringLiteral("--desktop-off")}, timeout);
    if (!off)
        return Error{off.error()};
    // The desktop may save its own view of the settings as it closes: write ours again.
    if (const Result<void> stored = store(m_written); !stored)
        return stored;
    if (!QProcess::startDetached(HostProgram::path(tool),
                                 {QStringLiteral("--desktop"), QStringLiteral("--profile=lxqt")}))
        return Error{QStringLiteral("pcmanfm-qt could not start its desktop again")};
    return {};
}
