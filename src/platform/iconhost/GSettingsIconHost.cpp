/*
 * Switches a desktop's icons through one gsettings key, read and written by running the gsettings
 * tool. cinnamon and mate supply the key, its hidden and shown values and the test for showing.
 * write reads the key back, and a value that did not stick makes the host unavailable, with the
 * reason kept under a mutex. write also remembers its setting for reload, which may then have to
 * start the program that draws the icons, so reload belongs after write.
 */
#include "GSettingsIconHost.h"

#include "HostProgram.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <memory>

namespace {
const QString tool = QStringLiteral("gsettings");

/// A GVariant string as gsettings prints it, without its quotes.
QString unquoted(QString text)
{
    // Only a matching pair is taken off; the size check keeps a lone quote from counting as both
    // ends.
    text = text.trimmed();
    if (text.size() >= 2 &&
        (text.front() == QLatin1Char('\'') || text.front() == QLatin1Char('"')) &&
        text.back() == text.front())
        return text.mid(1, text.size() - 2);
    return text;
}
} // namespace

std::unique_ptr<GSettingsIconHost> GSettingsIconHost::cinnamon()
{
    return std::make_unique<GSettingsIconHost>(
        QStringLiteral("cinnamon"), QStringLiteral("org.nemo.desktop"),
        QStringLiteral("desktop-layout"), QStringLiteral("'false::false'"),
        QStringLiteral("'true::false'"), [](const QString& value) {
            // Icons show while either screen group has them; a layout we do not know is
            // taken as showing, so it is never claimed hidden.
            const QStringList parts = unquoted(value).split(QStringLiteral("::"));
            // 'true::false' has two parts, one of them "true": showing. 'false::false' has two and
            // no "true": hidden. A plain 'true' has one part, so it counts as showing.
            return parts.size() != 2 || parts.contains(QLatin1String("true"));
        });
}

std::unique_ptr<GSettingsIconHost> GSettingsIconHost::mate()
{
    auto host = std::make_unique<GSettingsIconHost>(
        QStringLiteral("mate"), QStringLiteral("org.mate.background"),
        QStringLiteral("show-desktop-icons"), QStringLiteral("false"), QStringLiteral("true"),
        [](const QString& value) { return value.trimmed() != QLatin1String("false"); });
    // A Caja started for the desktop alone quits when its icons are switched off, and the
    // session does not always start it again.
    host->setDrawer({QStringLiteral("org.mate.Caja"), QStringLiteral("caja"),
                     {QStringLiteral("-n"), QStringLiteral("--force-desktop")}});
    return host;
}

GSettingsIconHost::GSettingsIconHost(QString id, QString schema, QString key, QString hidden,
                                     QString shown, std::function<bool(const QString&)> showsIcons)
    : m_id(std::move(id)), m_schema(std::move(schema)), m_key(std::move(key)),
      m_hidden(std::move(hidden)), m_shown(std::move(shown)), m_showsIcons(std::move(showsIcons))
{
}

Result<DesktopIconHost::Setting> GSettingsIconHost::read(double timeout)
{
    const Result<QString> value =
        HostProgram::output(tool, {QStringLiteral("get"), m_schema, m_key}, timeout);
    if (!value)
        return Error{value.error()};
    if (value->isEmpty())
        return Error{QStringLiteral("gsettings printed nothing for %1 %2").arg(m_schema, m_key)};
    // Kept as printed, quotes included, because write passes it to "gsettings set" unchanged. A
    // key that was never set also gives a value here, since "gsettings get" prints the default.
    return Setting(value.value());
}

bool GSettingsIconHost::showsIcons(const Setting& setting) const
{
    // No setting means the desktop's default, which is taken as showing.
    return !setting || m_showsIcons(*setting);
}

Result<void> GSettingsIconHost::write(const Setting& setting, double timeout)
{
    m_written = setting;
    // Tells a written reset from no write at all, as both leave m_written empty.
    m_wrote = true;
    const QStringList arguments =
        setting ? QStringList{QStringLiteral("set"), m_schema, m_key, *setting}
                : QStringList{QStringLiteral("reset"), m_schema, m_key};
    const Result<QString> done = HostProgram::output(tool, arguments, timeout);
    if (!done)
        return Error{done.error()};
    if (!setting)
        return {}; // the default is the schema's; nothing to compare with
    // A successful exit does not prove the value was stored: with GSettings' memory backend it is
    // gone once the tool ends.
    const Result<QString> now =
        HostProgram::output(tool, {QStringLiteral("get"), m_schema, m_key}, timeout);
    if (!now)
        return Error{now.error()};
    // The comparison is textual, so the setting must be spelled as gsettings prints it:
    // true::false without quotes would not equal 'true::false'.
    if (now->trimmed() == setting->trimmed())
        return {};
    const QString reason =
        QStringLiteral("Not available: gsettings accepted %1 %2 = %3 but the desktop still reads "
                       "%4 (no dconf settings backend, or no session bus to reach it).")
            .arg(m_schema, m_key, setting->trimmed(), now->trimmed());
    {
        // unavailableReason may be asked from another thread meanwhile. A later successful write
        // does not clear the reason, so canSwitch() stays false for this object.
        const std::lock_guard lock(m_mutex);
        m_unavailable = reason;
    }
    return Error{reason};
}

QString GSettingsIconHost::unavailableReason() const
{
    const std::lock_guard lock(m_mutex);
    return m_unavailable;
}

Result<void> GSettingsIconHost::reload(double)
{
    // Hiding needs no program started. A reset does go on from here, since showsIcons takes an
    // empty setting as showing.
    if (!m_drawer || !m_wrote || !showsIcons(m_written))
        return {};
    const QDBusConnection session = QDBusConnection::sessionBus();
    QDBusConnectionInterface* bus = session.interface();
    if (!session.isConnected() || !bus || bus->isServiceRegistered(m_drawer->busName))
        return {}; // the running one follows the key live
    const QString program = HostProgram::path(m_drawer->program);
    if (program.isEmpty())
        return {}; // nothing on this machine draws the icons to begin with
    // Detached, so the program outlives this process and reload does not wait for it.
    if (!QProcess::startDetached(program, m_drawer->arguments))
        return Error{QStringLiteral("%1 could not start the desktop's icons").arg(program)};
    return {};
}
