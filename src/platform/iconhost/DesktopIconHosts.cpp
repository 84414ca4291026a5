/*
 * Chooses the adapter that switches the desktop icons, from the desktop names and tools described
 * in an Environment. detect tries the names in order; forName turns a name into an adapter, into a
 * NoIconHost carrying the reason, or into nullptr, and only nullptr lets the search go on. When no
 * name is known, detect falls back to a NoIconHost, so its callers get an object in each case.
 * thisEnvironment describes the running process.
 */
#include "DesktopIconHosts.h"

#include "GSettingsIconHost.h"
#include "GnomeIconHost.h"
#include "HostProgram.h"
#include "LxqtIconHost.h"
#include "NoIconHost.h"
#include "XfceIconHost.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace DesktopIconHosts {
namespace {
// Not null, so detect stops at this desktop with its reason and does not try the next name.
std::unique_ptr<DesktopIconHost> missingTool(const QString& desktop, const QString& tool)
{
    // The desktop still draws its icons; only switching them is out of reach.
    return std::make_unique<NoIconHost>(
        QStringLiteral("Not available: %1's desktop icons are switched with %2, which is not "
                       "installed.")
            .arg(desktop, tool),
        true);
}

/// The adapter for one desktop name; nothing when the name is not a desktop we know.
std::unique_ptr<DesktopIconHost> forName(const QString& name, const Environment& environment)
{
    // Whole names are compared, whatever their case: "xfce" matches XFCE, but "GNOME-Classic" does
    // not match GNOME.
    const auto is = [&name](const char* known) {
        return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
    };
    if (is("GNOME")) {
        // Tested before the tool: without the extension there are no icons to switch, and naming a
        // missing tool would give the wrong reason.
        if (!environment.gnomeIconsExtension)
            return std::make_unique<NoIconHost>(
                QStringLiteral("Not available: GNOME draws no desktop icons here (the Desktop "
                               "Icons NG extension is not installed)."));
        if (!environment.hasTool(QStringLiteral("gnome-extensions")))
            return missingTool(QStringLiteral("GNOME"), QStringLiteral("gnome-extensions"));
        return std::make_unique<GnomeIconHost>();
    }
    if (is("X-Cinnamon") || is("Cinnamon")) {
        if (!environment.hasTool(QStringLiteral("gsettings")))
            return missingTool(QStringLiteral("Cinnamon"), QStringLiteral("gsettings"));
        return GSettingsIconHost::cinnamon();
    }
    if (is("MATE")) {
        if (!environment.hasTool(QStringLiteral("gsettings")))
            return missingTool(QStringLiteral("MATE"), QStringLiteral("gsettings"));
        return GSettingsIconHost::mate();
    }
    if (is("XFCE")) {
        if (!environment.hasTool(QStringLiteral("xfconf-query")))
            return missingTool(QStringLiteral("XFCE"), QStringLiteral("xfconf-query"));
        return std::make_unique<XfceIconHost>();
    }
    if (is("LXQt")) {
        if (!environment.hasTool(QStringLiteral("pcmanfm-qt")))
            return missingTool(QStringLiteral("LXQt"), QStringLiteral("pcmanfm-qt"));
        return std::make_unique<LxqtIconHost>(environment.configHome);
    }
    // Budgie names GNOME after itself but draws its desktop with a program of its own.
    if (is("Budgie"))
        return std::make_unique<NoIconHost>(
            QStringLiteral("Not available on Budgie: Tessaly cannot switch its desktop icons "
                           "off."));
    if (is("KDE"))
        return std::make_unique<NoIconHost>(
            QStringLiteral("Not available on KDE Plasma: its desktop icons belong to a Plasma "
                           "widget that Tessaly cannot switch off."));
    return nullptr;
}
} // namespace

std::unique_ptr<DesktopIconHost> detect(const Environment& environment)
{
    // With "ubuntu:GNOME" the first name is unknown and GNOME is tried next; with "Budgie:GNOME"
    // Budgie already answers and GNOME is not reached. An empty variable gives no names and leads
    // straight to the fallback.
    for (const QString& name :
         environment.currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (auto host = forName(name.trimmed(), environment))
            return host;
    }
    return std::make_unique<NoIconHost>(
        QStringLiteral("Not available here: this desktop draws no icons of its own, so zones "
                       "are the only desktop icons."));
}

Environment thisEnvironment()
{
    Environment environment;
    environment.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // Looked up when asked, so only the tool of the matched desktop is searched for.
    environment.hasTool = [](const QString& tool) { return !HostProgram::path(tool).isEmpty(); };
    const QString extension =
        QStringLiteral("gnome-shell/extensions/") + QLatin1String(GnomeIconHost::extension);
    // An extension is a folder, which locate finds only with LocateDirectory. It searches the
    // user's data folder and the system's, so either kind of installation counts.
    environment.gnomeIconsExtension =
        !QStandardPaths::locate(QStandardPaths::GenericDataLocation, extension,
                                QStandardPaths::LocateDirectory)
             .isEmpty();
    environment.configHome =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return environment;
}

} // namespace DesktopIconHosts
