#pragma once

#include <QString>

#include <optional>

/// An exclusive lock on a data folder, held for the life of the object, so one process at a
/// time owns a settings document even without a session bus. The holder writes its process id
/// into the lock file, so a process that is refused can say who holds it.
class InstanceLock final {
public:
    explicit InstanceLock(const QString& dataFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Outcome {
        Held,        ///< this object holds the lock
        HeldByOther, ///< another open lock file holds it
        Unavailable, ///< the lock file cannot be opened (a read-only folder): no guard at all
    };
    /// Takes the lock without waiting.
    Outcome acquire();
    bool isHeld() const { return m_fd >= 0; }
    /// The process id the holder recorded, read when acquire() failed.
    std::optional<qint64> holder() const { return m_holder; }
    QString path() const { return m_path; }

    static QString fileName() { return QStringLiteral("tessaly.lock"); }

private:
    QString m_path;
    int m_fd = -1;
    std::optional<qint64> m_holder;
};
