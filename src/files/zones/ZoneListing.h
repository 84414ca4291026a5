#pragma once

#include "FileEntry.h"
#include "WidgetItem.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

/// Every zone of a layout with the files it shows, computed from the widget records and fresh
/// folder reads with the same claims, filters and sorts as a zone on screen (no search, no
/// type tab). For zones that are not on screen as much as for those that are; blocking, so run
/// it on a worker.
namespace ZoneListing {

struct Zone final {
    QUuid id;
    QString title;
    QString mode;
    /// The source folder ("~" expanded, standardized); empty for shelf and tag zones.
    QString source;
    QList<FileEntry> files;

    bool operator==(const Zone&) const = default;
};

/// A folder's listing.
using ListFolder = std::function<QList<FileEntry>(const QString& folder)>;
/// The paths of the files carrying each of the tags.
using FindTagged = std::function<QHash<QString, QStringList>(const QStringList& tags)>;

/// The zones among `widgets`, in their order. By default folders are read with
/// DirectoryListing and tags are found by one scan of the tag index's search root.
QList<Zone> describe(const QList<WidgetItem>& widgets, const ListFolder& listFolder = {},
                     const FindTagged& findTagged = {});

/// The zones as JSON: id, title, mode, source and files, each file with its display name and
/// full path.
QJsonArray toJson(const QList<Zone>& zones);

} // namespace ZoneListing
