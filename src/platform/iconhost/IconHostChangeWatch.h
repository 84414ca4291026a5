#pragma once

#include "DesktopIconHost.h"

#include <QDBusConnection>
#include <QObject>

class QDBusMessage;

/// Listens on a bus for the signals by which a desktop announces that its icon setting may have
/// changed (its adapter's change signals) and reports each as `changed`. Nothing is read here:
/// the listener decides what to do, off the main thread.
class IconHostChangeWatch final : public QObject {
    Q_OBJECT
public:
    IconHostChangeWatch(const QList<DesktopIconHost::ChangeSignal>& signals_,
                        QDBusConnection bus, QObject* parent = nullptr);
    ~IconHostChangeWatch() override;

    /// How many of the signals the bus accepted a subscription for.
    int watched() const { return m_watched.size(); }

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onSignal(const QDBusMessage& message);

private:
    QDBusConnection m_bus;
    QList<DesktopIconHost::ChangeSignal> m_watched;
};
