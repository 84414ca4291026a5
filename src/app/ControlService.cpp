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
} // namespace

ControlService::ControlService(ControlActions& actions, QObject* parent)
    : QObject(parent), m_actions(actions)
{
    new ControlAdaptor(this); // owned by this object, as QtDBus adaptors are
}

bool ControlService::registerOnBus(bool* otherInstanceRuns)
{
    *otherInstanceRuns = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Queueing is off, so a second instance learns at once that the name is taken.
    const auto reply = bus.interface()->registerService(
        ControlBus::service, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        *otherInstanceRuns = reply.isValid();
        return false;
    }
    return bus.registerObject(ControlBus::path, this);
}

bool ControlService::Quit(QString& message) { return answer(m_actions.quit(), message); }
bool ControlService::OpenStudio(const QString& section, QString& message)
{
    return answer(m_actions.openStudio(section), message);
}
bool ControlService::ToggleEdit(QString& message) { return answer(m_actions.toggleEdit(), message); }
bool ControlService::ToggleHideAll(QString& message)
{
    return answer(m_actions.toggleHideAll(), message);
}
bool ControlService::Tidy(QString& message) { return answer(m_actions.tidy(), message); }
bool ControlService::AddWidget(const QString& presetId, QString& message)
{
    return answer(m_actions.addWidget(presetId), message);
}
bool ControlService::Widgets(QString& message) { return answer(m_actions.widgets(), message); }
