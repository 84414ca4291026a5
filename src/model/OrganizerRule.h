#pragma once

#include "FileMatch.h"

#include <QString>
#include <QUuid>

/// Moves settled files that match from a source folder into a destination folder.
struct OrganizerRule final {
    QUuid id = QUuid::createUuid();
    QString name;
    bool enabled = true;
    QString sourcePath;
    FileMatch match;
    QString destinationPath;

    bool operator==(const OrganizerRule&) const = default;
};
