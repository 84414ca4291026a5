#pragma once

#include "FileMatch.h"
#include "WidgetItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

/// What the claim needs to know of one zone, read from its configuration with the schema's
/// defaults: a plain copy, so claims can run away from the live models.
struct ZoneSettings final {
    QUuid id;
    /// "rules", "unsorted", "everything", "shelf" or "tag".
    QString mode;
    /// The "source" folder with "~" expanded, standardized.
    QString sourcePath;
    FileMatch match;
    QStringList pinned;

    bool operator==(const ZoneSettings&) const = default;

    static ZoneSettings of(const QUuid& id, const ConfigMap& config);
    /// The zones among the widgets, in their order.
    static QList<ZoneSettings> zonesIn(const QList<WidgetItem>& widgets);

    /// A zone's "source" value made a standardized path ("~" expanded).
    static QString sourcePathOf(const ConfigMap& config);
    /// A zone's match from its "kinds" (unknown names skipped), "extensions", "nameContains".
    static FileMatch matchOf(const ConfigMap& config);
    /// The zone's "tag" trimmed of white space.
    static QString tagOf(const ConfigMap& config);
};
