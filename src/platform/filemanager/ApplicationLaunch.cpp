#include "ApplicationLaunch.h"

#include <QFile>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace ApplicationLaunch {

bool launchDesktopFile(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(encoded.constData());
    if (!info)
        return false;
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
    g_object_unref(info);
    return ok;
}

} // namespace ApplicationLaunch
