#include "SessionEnd.h"

void SessionEnd::note(Event event)
{
    switch (event) {
    case Event::saveRequested:
        // A new save means the session carries on: an earlier quit request was not the end.
        m_sessionQuit = false;
        break;
    case Event::sessionQuit:
        m_sessionQuit = true;
        break;
    case Event::shutdownStarting:
        m_shutdown = true;
        break;
    case Event::shutdownCancelled:
        m_shutdown = false;
        break;
    }
}
