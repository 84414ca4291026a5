/*
 * Switches one GNOME extension by running the gnome-extensions tool through HostProgram, and
 * reports its state as "enabled" or "disabled". Failures to run the tool come back as its error
 * text.
 */
#include "GnomeIconHost.h"

#include "HostProgram.h"

namespace {
const QString tool = QStringLiteral("gnome-extensions");
}

Result<DesktopIconHost::Setting> GnomeIconHost::read(double timeout)
{
    const Result<QString> listed =
        HostProgram::output(tool, {QStringLiteral("list"), QStringLiteral("--enabled")}, timeout);
    if (!listed)
        return Error{listed.error()};
    // Whole lines are compared, so an extension whose name merely contains this one does not
    // match.
    const bool enabled = listed->split(QLatin1Char('\n')).contains(QLatin1String(extension));
    return Setting(enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
}

bool GnomeIconHost::showsIcons(const Setting& setting) const
{
    // An empty setting differs from "disabled", so it counts as shown and write turns it into
    // "enable".
    return setting != hiddenSetting();
}

Result<void> GnomeIconHost::write(const Setting& setting, double timeout)
{
    const QString verb = showsIcons(setting) ? QStringLiteral("enable") : QStringLiteral("disable");
    const Result<QString> done =
        HostProgram::output(tool, {verb, QLatin1String(extension)}, timeout);
    if (!done)
        return Error{done.error()};
    return {};
}
