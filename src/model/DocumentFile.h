#pragma once

#include "Result.h"

#include <QByteArray>
#include <QString>

/// Writing the settings document: atomically (a temporary file renamed over the old one), and
/// readable by the owner only from the moment it appears.
namespace DocumentFile {

Result<void> write(const QString& path, const QByteArray& bytes);

} // namespace DocumentFile
