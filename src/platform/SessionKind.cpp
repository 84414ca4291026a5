/*
 * Works out whether the session is Wayland and which compositor runs it, from environment
 * variables alone. detect() settles the two independently and depends only on the environment
 * passed in, while current() runs it once on the process environment and keeps the answer.
 * fromDesktopNames() is the fallback when neither the sway nor the Hyprland variable is set.
 */
#include "SessionKind.h"

namespace {

using Compositor = SessionKind::Compositor;

// Returns the first name it knows, compared trimmed and in lower case: "ubuntu:GNOME" skips
// "ubuntu" and yields Gnome. An empty or wholly unfamiliar list yields Unknown.
Compositor fromDesktopNames(const QString& names)
{
    // Colon-separated, most specific first ("ubuntu:GNOME", "KDE", "sway").
    for (const QString& raw : names.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed().toLower();
        if (name == QLatin1String("gnome") || name == QLatin1String("gnome-classic"))
            return Compositor::Gnome;
        if (name == QLatin1String("kde"))
            return Compositor::Kde;
        if (name == QLatin1String("sway"))
            return Compositor::Sway;
        if (name == QLatin1String("hyprland"))
            return Compositor::Hyprland;
        if (name == QLatin1String("weston"))
            return Compositor::Weston;
        if (name == QLatin1String("wayfire"))
            return Compositor::Wayfire;
        if (name == QLatin1String("labwc"))
            return Compositor::Labwc;
        if (name == QLatin1String("river"))
            return Compositor::River;
    }
    return Compositor::Unknown;
}

} // namespace

SessionKind SessionKind::detect(const QProcessEnvironment& environment)
{
    SessionKind kind;
    const QString type = environment.value(QStringLiteral("XDG_SESSION_TYPE")).toLower();
    // An explicit type wins: "x11" gives false even with WAYLAND_DISPLAY set. Other values, such
    // as "tty" or none, leave it to whether WAYLAND_DISPLAY is non-empty.
    kind.wayland = type == QLatin1String("wayland")
                   || (type != QLatin1String("x11")
                       && !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty());
    // The compositors' own variables win: XDG_CURRENT_DESKTOP is often left over from the
    // desktop the user started them from.
    if (!environment.value(QStringLiteral("SWAYSOCK")).isEmpty())
        kind.compositor = Compositor::Sway;
    else if (!environment.value(QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE")).isEmpty())
        kind.compositor = Compositor::Hyprland;
    else
        kind.compositor = fromDesktopNames(environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")));
    return kind;
}

const SessionKind& SessionKind::current()
{
    // Initialized on the first call, thread-safely; later changes to the environment aren't seen.
    static const SessionKind kind = detect(QProcessEnvironment::systemEnvironment());
    return kind;
}

QString SessionKind::compositorName(Compositor compositor)
{
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added compositor.
    switch (compositor) {
    case Compositor::Gnome: return QStringLiteral("GNOME");
    case Compositor::Kde: return QStringLiteral("KDE Plasma");
    case Compositor::Sway: return QStringLiteral("sway");
    case Compositor::Hyprland: return QStringLiteral("Hyprland");
    case Compositor::Weston: return QStringLiteral("weston");
    case Compositor::Wayfire: return QStringLiteral("Wayfire");
    case Compositor::Labwc: return QStringLiteral("labwc");
    case Compositor::River: return QStringLiteral("river");
    case Compositor::Unknown: break;
    }
    return QString();
}
