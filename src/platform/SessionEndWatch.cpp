/*
 * Translates three inputs into SessionEnd events: Qt's save requests, a spontaneous Quit seen by
 * an event filter, and logind's D-Bus signal. The events accumulate in m_state, which
 * poweringOff() reads. The constructor installs the filter and the subscriptions, and the
 * destructor takes back the filter and the D-Bus one.
 */
#include "SessionEndWatch.h"

#include <QEvent>
#include <QGuiApplication>

namespace {
const QString service = QStringLiteral("org.freedesktop.login1");
const QString path = QStringLiteral("/org/freedesktop/login1");
const QString interface = QStringLiteral("org.freedesktop.login1.Manager");
const QString name = QStringLiteral("PrepareForShutdown");
} // namespace

SessionEndWatch::SessionEndWatch(QObject* application, QDBusConnection logindBus,
                                 QObject* parent)
    : QObject(parent), m_application(application), m_bus(std::move(logindBus))
{
    if (m_application)
        m_application->installEventFilter(this);
    if (auto* gui = qobject_cast<QGuiApplication*>(m_application)) {
        const auto saved = [this] { m_state.note(SessionEnd::Event::saveRequested); };
        connect(gui, &QGuiApplication::commitDataRequest, this, saved);
        connect(gui, &QGuiApplication::saveStateRequest, this, saved);
    }
    // When the bus is down or refuses the match, m_logind stays false and the destructor skips the
    // disconnect.
    if (m_bus.isConnected())
        m_logind = m_bus.connect(service, path, interface, name, this,
                                 SLOT(onPrepareForShutdown(bool)));
}

SessionEndWatch::~SessionEndWatch()
{
    // The raw pointer isn't cleared when the application object dies, so that object must outlive
    // this one.
    if (m_application)
        m_application->removeEventFilter(this);
    if (m_logind)
        m_bus.disconnect(service, path, interface, name, this, SLOT(onPrepareForShutdown(bool)));
}

bool SessionEndWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The session manager's "die" reaches the application as a spontaneous Quit; the program's
    // own quit (menu, keys, control bus, SIGTERM) never is one.
    if (watched == m_application && event->type() == QEvent::Quit && event->spontaneous())
        m_state.note(SessionEnd::Event::sessionQuit);
    // Returning false lets the event travel on, so Qt still acts on the Quit.
    return false;
}

void SessionEndWatch::onPrepareForShutdown(bool starting)
{
    m_state.note(starting ? SessionEnd::Event::shutdownStarting
                          : SessionEnd::Event::shutdownCancelled);
}
