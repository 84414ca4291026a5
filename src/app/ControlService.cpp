/*
 * Turns each bus call into a call on the ControlActions and splits the ControlReply into the
 * slot's two results, the returned bool and the message. Slots without an argument go through
 * forward with a member pointer; OpenStudio and AddWidget carry a string, so they make the same
 * null check themselves. registerOnBus does not need the actions, which lets the name be held
 * while m_actions is still null. ControlClient reads the results by position, so the slots'
 * signatures cannot change on this side alone.
 */
#include "ControlService.h"

#include "ControlActions.h"
#include "ControlBus.h"
#include "control_adaptor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace {
bool answer(const ControlReply& reply, QString& message)
{
    message = reply.message;
    return reply.ok;
}

// A failed reply, so a client that calls too early prints this text and exits with 1.
ControlReply starting() { return {false, QStringLiteral("Tessaly is still starting.")}; }
} // namespace

ControlService::ControlService(QObject* parent) : QObject(parent)
{
    new ControlAdaptor(this); // owned by this object, as QtDBus adaptors are
}

// `otherInstanceRuns` is written at once and has to point to a bool. It stays false when the bus
// is missing or the path cannot be registered.
bool ControlService::registerOnBus(bool* otherInstanceRuns)
{
    *otherInstanceRuns = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The object first, so nobody who sees the name finds nothing behind it.
    if (!bus.registerObject(ControlBus::path, this))
        return false;
    // Queueing is off, so a second instance learns at once that the name is taken.
    const auto reply = bus.interface()->registerService(
        ControlBus::service, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    // An invalid reply means the request itself failed; a valid one with another result means the
    // name is taken, and only then is the flag set. The object is withdrawn in both cases, so a
    // failed attempt leaves nothing exported.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(ControlBus::path);
        *otherInstanceRuns = reply.isValid();
        return false;
    }
    // This class does not give the name back; it goes when the bus connection closes, which is
    // what ControlClient waits for after a quit.
    return true;
}

// The pointer is tested on each call, since setActions(nullptr) can take the actions away again
// while the object stays exported.
bool ControlService::forward(ControlReply (ControlActions::*action)(), QString& message)
{
    return answer(m_actions ? (m_actions->*action)() : starting(), message);
}

bool ControlService::Quit(QString& message) { return forward(&ControlActions::quit, message); }
bool ControlService::OpenStudio(const QString& section, QString& message)
{
    return answer(m_actions ? m_actions->openStudio(section) : starting(), message);
}
bool ControlService::ToggleEdit(QString& message)
{
    return forward(&ControlActions::toggleEdit, message);
}
bool ControlService::ToggleHideAll(QString& message)
{
    return forward(&ControlActions::toggleHideAll, message);
}
bool ControlService::Tidy(QString& message) { return forward(&ControlActions::tidy, message); }
bool ControlService::EnterWidgets(QString& message)
{
    return forward(&ControlActions::enterWidgets, message);
}
bool ControlService::AddWidget(const QString& presetId, QString& message)
{
    return answer(m_actions ? m_actions->addWidget(presetId) : starting(), message);
}
bool ControlService::Widgets(QString& message) { return forward(&ControlActions::widgets, message); }
bool ControlService::Zones(QString& message) { return forward(&ControlActions::zones, message); }
