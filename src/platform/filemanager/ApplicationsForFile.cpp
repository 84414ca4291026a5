#include "ApplicationsForFile.h"

#include <QFile>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace ApplicationsForFile {

QList<Application> forType(const QString& mimeType, int limit)
{
    QList<Application> out;
    const QByteArray type = mimeType.toUtf8();
    GList* all = g_app_info_get_all_for_type(type.constData());
    for (GList* it = all; it && out.size() < limit; it = it->next) {
        auto* info = static_cast<GAppInfo*>(it->data);
        const char* id = g_app_info_get_id(info);
        if (!id || !g_app_info_should_show(info))
            continue;
        Application app{QString::fromUtf8(id),
                        QString::fromUtf8(g_app_info_get_display_name(info))};
        if (!out.contains(app))
            out << app;
    }
    g_list_free_full(all, g_object_unref);
    return out;
}

bool openWith(const QString& path, const QString& applicationId)
{
    const QByteArray id = applicationId.toUtf8();
    GDesktopAppInfo* info = g_desktop_app_info_new(id.constData());
    if (!info)
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    GFile* file = g_file_new_for_path(encoded.constData());
    GList files{file, nullptr, nullptr};
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch(G_APP_INFO(info), &files, nullptr, &error);
    if (error)
        g_error_free(error);
    g_object_unref(file);
    g_object_unref(info);
    return ok;
}

} // namespace ApplicationsForFile
