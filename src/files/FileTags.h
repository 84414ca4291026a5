#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// A file's tags, kept in the extended attribute user.xdg.tags as names joined by commas
/// (the form other Linux file managers read and write).
namespace FileTags {

inline constexpr const char* attributeName = "user.xdg.tags";

/// Tag names of an attribute value: split on commas, empty names dropped.
QStringList parse(const QByteArray& value);
QByteArray format(const QStringList& tags);

/// The file's tags; an unreadable attribute counts as no tags.
QStringList read(const QString& path);
/// Writes the whole list (an empty list removes the attribute). False when the file system
/// refused.
bool write(const QString& path, const QStringList& tags);

/// A name that can be stored: not empty and without a comma (which would split it).
bool isStorable(const QString& tag);

} // namespace FileTags
