/*
 * Picks the Qt platform for the application's own windows from the user's QT_QPA_PLATFORM, and
 * words the notice for a value that is set aside.
 */
#include "QtPlatformChoice.h"

#include <QByteArrayList>

namespace QtPlatformChoice {

Choice choose(const std::optional<QByteArray>& userValue)
{
    const QByteArray value = userValue.value_or(QByteArray()).trimmed();
    if (value.isEmpty())
        return {"xcb", false};
    // Only the first entry decides: "wayland;xcb" gives xcb with the override flag set, while
    // "xcb;wayland" goes back as the whole list.
    const QByteArray first = value.split(';').first().trimmed();
    // wayland, wayland-egl, wayland-brcm, wayland:option …
    if (first.startsWith("wayland"))
        return {"xcb", true};
    return {value, false};
}

QString overrideNotice(const QByteArray& userValue)
{
    return QStringLiteral(
               "tessaly: QT_QPA_PLATFORM=%1 is not used for Tessaly's own windows: widgets "
               "need X11 (XWayland in a Wayland session) to stay in place, below windows and on "
               "every workspace. Programs started from Tessaly still get QT_QPA_PLATFORM=%1.\n")
        .arg(QString::fromLocal8Bit(userValue));
}

} // namespace QtPlatformChoice
