#pragma once

#include "FileEntry.h"

#include "FileKind.h"
#include "FileMatch.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

/// The kind tests, titles and symbols of file kinds, and the match test that zones and
/// organizer rules use to decide whether a file belongs to them.
namespace FileClassification {

/// The text after the last dot of a file name, lower-cased; empty when there is none (a name
/// whose only dot is its first character has no extension).
QString pathExtension(QStringView name);

/// The kind test of one kind.
bool matches(FileKind kind, const FileEntry& entry);
/// The single kind a file is filed under in type tabs: the first kind in declaration order
/// (screenshots skipped) whose test passes, else screenshots when its name test passes.
std::optional<FileKind> primaryKind(const FileEntry& entry);

QString title(FileKind kind);
/// The symbol name drawn beside a kind.
QString symbol(FileKind kind);
/// The constant extension list of a kind (empty for screenshots and folders).
QStringList extensions(FileKind kind);

/// The extra extensions of a match: split on commas, trimmed of spaces (not line breaks),
/// lower-cased, dots removed, empties dropped.
QSet<QString> extensionSet(const FileMatch& match);
/// Kinds and extra extensions are alternatives; the name filter narrows them; an empty match
/// matches nothing.
bool matches(const FileMatch& match, const FileEntry& entry);

/// Text trimmed of white space at both ends, but not of line breaks.
QString trimSpaces(const QString& text);

} // namespace FileClassification

/// A match prepared once for testing many entries (a listing of a busy folder).
class FileMatcher final {
public:
    explicit FileMatcher(const FileMatch& match);
    bool matches(const FileEntry& entry) const;

private:
    quint32 m_kinds = 0;
    QSet<QString> m_extensions;
    QString m_needle;
};
