/*
 * Stands in for the shortcut service by keeping counters and lists that tests can read, while
 * reactions come only when a test calls answer, accept, refuse or activate. Probing and
 * registering emit nothing themselves, so the test controls the order of events.
 */
#pragma once

#include "GlobalShortcutService.h"

/// A shortcut service for tests: answers when told to, and records what is registered.
class FakeGlobalShortcutService final : public GlobalShortcutService {
    Q_OBJECT
public:
    void probe() override { ++probes; }
    Availability availability() const override { return m_availability; }
    void registerShortcuts(const QList<Shortcut>& shortcuts) override
    {
        ++registrations;
        held = shortcuts;
    }
    void unregisterShortcuts() override { held.clear(); }
    QMap<QString, QString> triggers() const override { return m_triggers; }

    /// The probe's answer arrives.
    void answer(bool present)
    {
        m_availability = present ? Availability::Present : Availability::Absent;
        Q_EMIT availabilityKnown();
    }
    // The triggers are stored before either signal, so a slot that calls triggers() sees the new
    // ones.
    void accept(const QMap<QString, QString>& triggers)
    {
        m_triggers = triggers;
        Q_EMIT registered();
        Q_EMIT triggersChanged();
    }
    void refuse() { held.clear(); Q_EMIT failed(QStringLiteral("refused")); }
    void activate(const QString& id) { Q_EMIT activated(id); }

    QList<Shortcut> held;
    int probes = 0;
    int registrations = 0;

private:
    Availability m_availability = Availability::Unknown;
    QMap<QString, QString> m_triggers;
};
