#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

/// Whether a file in a watched folder has finished arriving and may be moved.
namespace OrganizerReadiness {

/// What the file system says of a file at one look.
struct Look final {
    /// When it came into its folder (the status-change time); invalid when unknown.
    QDateTime added;
    QDateTime modified;
    /// Allocated bytes on disk (blocks × 512), or the byte size when unknown.
    qint64 allocated = 0;
};

/// Downloads still in progress: never moved.
bool isIncompleteDownload(const QString& name);

/// Ready when the user asked for now, or when the file has been quiet for 3 s since it arrived
/// and since it last changed and its size equals the one seen at the previous look. Every look
/// that gets this far records the size in `lastSize`.
bool isReady(const QString& path, const QString& name, bool immediate, const Look& look,
             const QDateTime& now, QHash<QString, qint64>& lastSize);

/// The look at a file through lstat; fields the call cannot give are left at their defaults.
Look look(const QString& path, const QDateTime& modified, qint64 size);

} // namespace OrganizerReadiness
