#include "Studio.h"

#include "AppStore.h"
#include "StudioWindow.h"

Studio::Studio(AppStore& store, StudioHooks hooks, QObject* parent)
    : QObject(parent), m_store(store), m_hooks(std::move(hooks))
{
}

Studio::~Studio()
{
    // The window refers to this object; it goes first.
    delete m_window.data();
}

void Studio::open(std::optional<StudioSection> section, std::optional<QUuid> widget)
{
    if (section)
        m_state.setSection(*section);
    if (widget)
        m_state.setSelectedWidget(*widget);
    if (!m_window) {
        // Owned by itself: it deletes itself on the next turn after it closes.
        m_window = new StudioWindow(*this);
        m_window->placeOnScreen();
        Q_EMIT windowOpened();
    }
    m_window->show();
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->raise();
    m_window->activateWindow();
}
