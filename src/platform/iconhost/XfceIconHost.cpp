/*
 * Reads and sets one xfconf property by running xfconf-query, and names the D-Bus signals that
 * tell of its changes. A property that is not set is read as an empty setting, and writing an
 * empty setting resets the property, so a value that was read can be put back in both cases.
 */
#include "XfceIconHost.h"

#include "HostProgram.h"

namespace {
const QString tool = QStringLiteral("xfconf-query");

QStringList property()
{
    return {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
            QStringLiteral("/desktop-icons/style")};
}
} // namespace

Result<DesktopIconHost::Setting> XfceIconHost::read(double timeout)
{
    // Uses run rather than output because a non-zero exit may just mean that the property is not
    // set, which the error text has to tell.
    const Result<HostProgram::Output> run = HostProgram::run(tool, property(), timeout);
    if (!run)
        return Error{run.error()};
    if (run->exitCode != 0) {
        // A property never set is how xfdesktop starts out: its default style.
        if (run->standardError.contains(QLatin1String("does not exist")))
            return Setting();
        const QString why = run->standardError.trimmed().section(QLatin1Char('\n'), 0, 0);
        return Error{QStringLiteral("xfconf-query failed: %1").arg(why.left(200))};
    }
    return Setting(run->standardOutput.trimmed());
}

bool XfceIconHost::showsIcons(const Setting& setting) const
{
    // Stays false for an empty setting and for text that is no integer, and both count as shown.
    // "0" parses to 0 and hides the icons; "2" shows them.
    bool number = false;
    const int style = setting ? setting->toInt(&number) : 2;
    return !number || style != 0;
}

Result<void> XfceIconHost::write(const Setting& setting, double timeout)
{
    QStringList arguments = property();
    // The -n option creates the property if it is absent, and creating it needs the type.
    if (setting)
        arguments << QStringLiteral("-n") << QStringLiteral("-t") << QStringLiteral("int")
                  << QStringLiteral("-s") << *setting;
    else
        arguments << QStringLiteral("-r");
    const Result<QString> done = HostProgram::output(tool, arguments, timeout);
    if (!done)
        return Error{done.error()};
    return {};
}

QList<DesktopIconHost::ChangeSignal> XfceIconHost::changeSignals() const
{
    const QString path = QStringLiteral("/org/xfce/Xfconf");
    const QString interface = QStringLiteral("org.xfce.Xfconf");
    // Matched against the signal's leading arguments, channel and then property, so changes to
    // other properties do not arrive.
    const QStringList which = {QStringLiteral("xfce4-desktop"),
                               QStringLiteral("/desktop-icons/style")};
    // Set, or reset to the default.
    return {{path, interface, QStringLiteral("PropertyChanged"), which},
            {path, interface, QStringLiteral("PropertyRemoved"), which}};
}
