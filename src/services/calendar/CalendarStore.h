#pragma once

#include "CalendarAccess.h"
#include "InotifyWatch.h"

#include <QObject>
#include <QString>

/// The user's calendar files as one store shared by the calendar and reminders services: the
/// root folder the user chose (remembered in the user defaults under "calendarRoot"), whether
/// it can be read, and a watch on it and its calendar folders.
class CalendarStore final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* rootKey = "calendarRoot";

    /// Reads the remembered root.
    explicit CalendarStore(QObject* parent = nullptr);
    static CalendarStore& shared();

    QString root() const { return m_root; }
    /// Remembers `root` as the user's choice and follows it.
    void setRoot(const QString& root);
    /// Full access means a chosen root that is a readable folder.
    CalendarAccess access() const;

Q_SIGNALS:
    /// Something under the root changed, or the root itself did.
    void changed();

private:
    void rewatch();

    QString m_root;
    InotifyWatch m_watch;
};
