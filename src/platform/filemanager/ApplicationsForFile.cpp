/*
 * Lists the desktop's applications for a MIME type and opens a file with a chosen one, both
 * through the functions GioLibrary loads at run time. The id that forType stores in an Application
 * is what openWith takes to find the desktop entry again. Without GIO the list is empty and
 * opening returns false.
 */
#include "ApplicationsForFile.h"

#include "GioLibrary.h"

#include <QFile>

namespace ApplicationsForFile {

QList<Application> forType(const QString& mimeType, int limit)
{
    QList<Application> out;
    const GioLibrary* gio = GioLibrary::get();
    if (!gio)
        return out;
    const QByteArray type = mimeType.toUtf8();
    GList* all = gio->appInfoGetAllForType(type.constData());
    // The limit counts kept entries, so skipped and repeated ones do not use it up.
    for (GList* it = all; it && out.size() < limit; it = it->next) {
        auto* info = static_cast<GAppInfo*>(it->data);
        const char* id = gio->appInfoGetId(info);
        if (!id || !gio->appInfoShouldShow(info))
            continue;
        Application app{QString::fromUtf8(id),
                        QString::fromUtf8(gio->appInfoGetDisplayName(info))};
        if (!out.contains(app))
            out << app;
    }
    gio->listFreeFull(all, gio->objectUnref);
    return out;
}

bool openWith(const QString& path, const QString& applicationId)
{
    const GioLibrary* gio = GioLibrary::get();
    if (!gio)
        return false;
    const QByteArray id = applicationId.toUtf8();
    GDesktopAppInfo* info = gio->desktopAppInfoNew(id.constData());
    if (!info)
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    GFile* file = gio->fileNewForPath(encoded.constData());
    // A one-element list on the stack: only the file in it needs releasing, not the list.
    GList files{file, nullptr, nullptr};
    GError* error = nullptr;
    const gboolean ok =
        gio->appInfoLaunch(reinterpret_cast<GAppInfo*>(info), &files, nullptr, &error);
    if (error)
        gio->errorFree(error);
    gio->objectUnref(file);
    gio->objectUnref(info);
    return ok;
}

} // namespace ApplicationsForFile
