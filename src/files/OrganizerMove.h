#pragma once

#include <QDateTime>
#include <QUrl>
#include <QUuid>

/// One move the organizer made, as its log keeps it.
struct OrganizerMove final {
    QUuid id = QUuid::createUuid();
    QUrl from;
    QUrl to;
    QDateTime date;
    /// The rule's name at the time.
    QString rule;

    bool operator==(const OrganizerMove&) const = default;
};
