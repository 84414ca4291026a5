#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

/// One listed item of a folder, with the attributes fetched in the same directory read.
/// Attributes the file system does not report fall back to false, the distant past and 0.
struct FileEntry final {
    QUrl url;
    QString name;
    bool isDirectory = false;
    bool isPackage = false;
    QDateTime modified = distantPast();
    qint64 size = 0;

    /// The date used when the file system reports none.
    static QDateTime distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

    QString path() const { return url.toLocalFile(); }

    bool operator==(const FileEntry&) const = default;
};
