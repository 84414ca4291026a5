/*
 * Toggles a file preview, asking the desktop's previewer over D-Bus first and falling back to a
 * window of its own. While that window is visible, toggle() goes straight to toggleOwn() and the
 * bus is not asked. Closing the window deletes it, which turns the QPointer null, so a later use
 * makes a new one.
 */
#include "QuickLook.h"

#include "AutomationQueue.h"
#include "PreviewWindow.h"
#include "filemanager/FileManagerPeer.h"

#include <QWidget>

QuickLook& QuickLook::shared()
{
    static QuickLook* instance = new QuickLook; // lives for the rest of the run
    return *instance;
}

QuickLook::~QuickLook()
{
    delete m_window;
}

bool QuickLook::isShowingOwn() const
{
    return m_window && m_window->isVisible();
}

void QuickLook::toggleOwn(const QList<QUrl>& urls)
{
    if (isShowingOwn() && m_window->urls() == urls) {
        m_window->close();
        return;
    }
    // Set before the empty check, so an empty list clears what urls() reports.
    m_urls = urls;
    if (urls.isEmpty())
        return;
    if (!m_window) {
        m_window = new PreviewWindow;
        m_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_window->setUrls(urls);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QuickLook::toggle(const QList<QUrl>& urls, QWidget* window, AutomationQueue& queue)
{
    if (urls.isEmpty())
        return;
    if (isShowingOwn()) {
        toggleOwn(urls);
        return;
    }
    const quint32 windowId = window ? quint32(window->winId()) : 0;
    // The desktop's previewer gets only the first file; toEncoded() yields plain ASCII, so Latin-1
    // loses nothing.
    const QString uri = QString::fromLatin1(urls.first().toEncoded());
    queue.enqueue(
        [uri, windowId]() -> std::optional<QString> {
            if (!FileManagerPeer::isOnBus(FileManagerPeer::previewerService))
                return std::nullopt;
            return AutomationQueue::callDBus(FileManagerPeer::previewFileCall(uri, windowId), 5000);
        },
        this,
        [this, urls](const std::optional<QString>& reply) {
            if (reply)
                m_urls = urls;
            else
                toggleOwn(urls);
        });
}
