#include "Studio.h"

#include "ColorScheme.h"
#include "StudioStyle.h"

#include <QApplication>

#include "AppStore.h"
#include "StudioWindow.h"

Studio::Studio(AppStore& store, StudioHooks hooks, QObject* parent)
    : QObject(parent), m_store(store), m_hooks(std::move(hooks))
{
    // Our windows, menus and dialogs follow the desktop's light or dark preference; the style
    // sheets build on this palette.
    const auto applyScheme = [](bool dark) { QApplication::setPalette(StudioStyle::palette(dark)); };
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        applyScheme(ColorScheme::shared().prefersDark());
        connect(&ColorScheme::shared(), &ColorScheme::prefersDarkChanged, this, applyScheme);
    }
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
