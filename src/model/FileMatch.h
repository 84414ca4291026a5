#pragma once

#include "FileKind.h"

#include <QList>
#include <QString>

/// What a rule or a zone selects: kinds, a user-typed list of extensions, a name fragment.
struct FileMatch final {
    QList<FileKind> kinds;
    QString extensions;
    QString nameContains;

    bool operator==(const FileMatch&) const = default;
};
