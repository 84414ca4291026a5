/*
 * Locates the preferences files under the generic configuration folder and opens the current one
 * as INI; each open() gives the caller its own QSettings.
 */
#include "UserDefaults.h"

#include <QStandardPaths>

namespace UserDefaults {

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tessaly/tessaly.conf");
}

std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>(path(), QSettings::IniFormat);
}

QString legacyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/moravon/moravon.conf");
}

} // namespace UserDefaults
