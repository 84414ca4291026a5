/*
 * Creates one thread pool on first use and shares it.
 */
#include "WorkerPool.h"

#include <QThreadPool>

namespace WorkerPool {

QThreadPool& shared()
{
    static QThreadPool pool;
    return pool;
}

} // namespace WorkerPool
