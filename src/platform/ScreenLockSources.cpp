/*
 * Keeps the locked sources in a set, so repeated reports change nothing.
 */
#include "ScreenLockSources.h"

bool ScreenLockSources::set(const QString& source, bool locked)
{
    const bool before = this->locked();
    if (locked)
        m_locked.insert(source);
    else
        m_locked.remove(source);
    return this->locked() != before;
}
