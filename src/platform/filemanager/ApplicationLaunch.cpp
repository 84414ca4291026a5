#include "ApplicationLaunch.h"

#include "GioLibrary.h"

#include <QFile>

namespace ApplicationLaunch {

bool launchDesktopFile(const QString& path)
{
    const GioLibrary* gio = GioLibrary::get();
    if (!gio)
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    GDesktopAppInfo* info = gio->desktopAppInfoNewFromFilename(encoded.constData());
    if (!info)
        return false;
    GError* error = nullptr;
    // A desktop entry's info is an application info (an interface of the same object).
    const gboolean ok =
        gio->appInfoLaunch(reinterpret_cast<GAppInfo*>(info), nullptr, nullptr, &error);
    if (error)
        gio->errorFree(error);
    gio->objectUnref(info);
    return ok;
}

} // namespace ApplicationLaunch
