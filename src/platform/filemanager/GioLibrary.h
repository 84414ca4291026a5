#pragma once

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

/// GIO's application registry, loaded the first time an application is launched or listed.
/// Nothing at rest needs it, and linked in, GIO with GObject, libmount, libblkid and libselinux
/// cost about 1 MB of every running program.
class GioLibrary final {
public:
    /// The loaded library, or nullptr when it cannot be loaded (then nothing can be launched).
    static const GioLibrary* get();

    decltype(&g_desktop_app_info_new_from_filename) desktopAppInfoNewFromFilename = nullptr;
    decltype(&g_desktop_app_info_new) desktopAppInfoNew = nullptr;
    decltype(&g_app_info_launch) appInfoLaunch = nullptr;
    decltype(&g_app_info_get_all_for_type) appInfoGetAllForType = nullptr;
    decltype(&g_app_info_get_id) appInfoGetId = nullptr;
    decltype(&g_app_info_should_show) appInfoShouldShow = nullptr;
    decltype(&g_app_info_get_display_name) appInfoGetDisplayName = nullptr;
    decltype(&g_file_new_for_path) fileNewForPath = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_list_free_full) listFreeFull = nullptr;

private:
    GioLibrary() = default;
    bool load();
};
