#pragma once

#include <QByteArray>

#include <cstdint>

struct xcb_connection_t;

/// Interned X atoms, asked of the server once per connection and name. Interning is a round
/// trip; panels set properties on every resize step, so the answer is kept. Thread-safe.
namespace X11AtomCache {

/// The atom named `name` on `c`, or XCB_ATOM_NONE (0) when the server gives none. A failed
/// lookup is not kept, so it is asked again next time.
std::uint32_t atom(xcb_connection_t* c, const QByteArray& name);

} // namespace X11AtomCache
