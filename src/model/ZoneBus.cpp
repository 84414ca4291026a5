/*
 * Counts revisions in one shared object and signals each increase.
 */
#include "ZoneBus.h"

ZoneBus& ZoneBus::shared()
{
    static ZoneBus bus;
    return bus;
}

void ZoneBus::bump()
{
    ++m_revision;
    Q_EMIT revisionChanged(m_revision);
}
