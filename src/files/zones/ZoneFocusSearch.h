#pragma once

#include <QObject>
#include <QUuid>

/// The request "focus the filter field of zone N" (Ctrl+F in a zone): posted by the zone's
/// controller, answered by the view of the zone with that id.
class ZoneFocusSearch final : public QObject {
    Q_OBJECT
public:
    static ZoneFocusSearch& shared();
    void post(const QUuid& zoneId) { Q_EMIT requested(zoneId); }

Q_SIGNALS:
    void requested(const QUuid& zoneId);
};
