/*
 * Subscribes to a list of D-Bus signals and folds them into one Qt signal without passing on their
 * contents. The destructor ends the subscriptions that the constructor obtained.
 */
#include "IconHostChangeWatch.h"

#include <QDBusMessage>

IconHostChangeWatch::IconHostChangeWatch(const QList<DesktopIconHost::ChangeSignal>& signals_,
                                         QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus))
{
    // Without a connection the object still exists, but watched() stays 0 and nothing is reported.
    if (!m_bus.isConnected())
        return;
    for (const DesktopIconHost::ChangeSignal& s : signals_) {
        // Any sender: the daemons start on demand and their unique names change.
        if (m_bus.connect(QString(), s.path, s.interface, s.name, s.arguments, QString(), this,
                          SLOT(onSignal(QDBusMessage))))
            m_watched.append(s);
    }
}

IconHostChangeWatch::~IconHostChangeWatch()
{
    // Disconnecting takes the same match values as connecting, hence the stored copies.
    for (const DesktopIconHost::ChangeSignal& s : std::as_const(m_watched))
        m_bus.disconnect(QString(), s.path, s.interface, s.name, s.arguments, QString(), this,
                         SLOT(onSignal(QDBusMessage)));
}

void IconHostChangeWatch::onSignal(const QDBusMessage&)
{
    Q_EMIT changed();
}
