/*
 * Picks the display name from platform options or the environment, and tests a name by opening and
 * closing a real connection.
 */
#include "DisplayProbe.h"

#include <QList>

#include <xcb/xcb.h>

namespace DisplayProbe {

bool canConnect(const QByteArray& display)
{
    if (display.isEmpty())
        return false;
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    // xcb_connect returns an object even on failure, and it must still be released.
    xcb_disconnect(connection);
    return ok;
}

QByteArray displayFor(const QByteArray& platform, const QByteArray& environmentDisplay)
{
    // "xcb:display=:1,foo=bar": Qt's own spelling of platform options.
    const qsizetype colon = platform.indexOf(':');
    if (colon >= 0) {
        const QList<QByteArray> options = platform.mid(colon + 1).split(',');
        for (const QByteArray& option : options) {
            // In the example above, "display=:1" loses its 8-character prefix and leaves ":1".
            if (option.startsWith("display="))
                return option.mid(8);
        }
    }
    return environmentDisplay;
}

} // namespace DisplayProbe
