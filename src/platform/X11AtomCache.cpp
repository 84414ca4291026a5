/*
 * Looks a name up in a process-wide table and asks the server on a miss.
 */
#include "X11AtomCache.h"

#include "XcbReply.h"

#include <QHash>

#include <xcb/xcb.h>

#include <mutex>
#include <utility>

namespace X11AtomCache {

std::uint32_t atom(xcb_connection_t* c, const QByteArray& name)
{
    static std::mutex mutex;
    static QHash<std::pair<const xcb_connection_t*, QByteArray>, xcb_atom_t> cache;
    const std::pair<const xcb_connection_t*, QByteArray> key{c, name};
    {
        // Held for the table alone, not for the round trip below. Two threads may therefore both
        // ask for a new name; the second insert stores the same atom again.
        std::lock_guard lock(mutex);
        if (auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
    }
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr));
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (found != XCB_ATOM_NONE) {
        std::lock_guard lock(mutex);
        cache.insert(key, found);
    }
    return found;
}

} // namespace X11AtomCache
