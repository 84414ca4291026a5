/*
 * Loads GIO at run time and fills a table of function pointers that callers use in place of
 * linking to the library. The first get() does the loading, and its outcome, good or bad, is kept
 * for the rest of the process. The table is handed out only when every symbol was found, so
 * callers check get() for null and not the single pointers.
 */
#include "GioLibrary.h"

#include <dlfcn.h>

namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function& out)
{
    out = reinterpret_cast<Function>(dlsym(handle, name));
    return out != nullptr;
}

} // namespace

const GioLibrary* GioLibrary::get()
{
    // A static's initialiser runs once even when threads arrive together, so a failed load is not
    // tried again.
    static const GioLibrary* loaded = [] {
        auto* gio = new GioLibrary;
        if (gio->load())
            return static_cast<const GioLibrary*>(gio);
        delete gio;
        return static_cast<const GioLibrary*>(nullptr);
    }();
    return loaded;
}

bool GioLibrary::load()
{
    // Kept for the rest of the run: GIO registers types and cannot be unloaded.
    void* handle = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return false;
    // GObject's and GLib's functions are found through GIO's own dependencies.
    return resolve(handle, "g_desktop_app_info_new_from_filename",
                   desktopAppInfoNewFromFilename) &&
           resolve(handle, "g_desktop_app_info_new", desktopAppInfoNew) &&
           resolve(handle, "g_app_info_launch", appInfoLaunch) &&
           resolve(handle, "g_app_info_get_all_for_type", appInfoGetAllForType) &&
           resolve(handle, "g_app_info_get_id", appInfoGetId) &&
           resolve(handle, "g_app_info_should_show", appInfoShouldShow) &&
           resolve(handle, "g_app_info_get_display_name", appInfoGetDisplayName) &&
           resolve(handle, "g_file_new_for_path", fileNewForPath) &&
           resolve(handle, "g_object_unref", objectUnref) &&
           resolve(handle, "g_error_free", errorFree) &&
           resolve(handle, "g_list_free_full", listFreeFull);
}
