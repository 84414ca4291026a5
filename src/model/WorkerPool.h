#pragma once

class QThreadPool;

/// The pool for the program's own background work (listings, pictures, icons, calendars).
/// The toolkit's global pool is left to the toolkit: its painter splits large fills across
/// that pool and waits for them on the main thread, so work of ours queued there would stall
/// every repaint behind it.
namespace WorkerPool {

QThreadPool& shared();

} // namespace WorkerPool
