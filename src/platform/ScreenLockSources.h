#pragma once

#include <QSet>
#include <QString>

/// Whether the screen is locked, combined from every source that tells (the login session's
/// lock hint, each screen saver): locked while any says locked, unlocked once all say unlocked.
/// A source that goes away no longer holds the lock.
class ScreenLockSources final {
public:
    /// Records what `source` says now; true when the combined state changed.
    bool set(const QString& source, bool locked);
    bool locked() const { return !m_locked.isEmpty(); }

private:
    QSet<QString> m_locked;
};
