/*
 * Picks the settings folder for this environment and makes sure it exists: a throwaway folder in
 * test mode, else the user's named folder, else the default under the data home. The legacy move
 * belongs to the default branch alone and must come before that folder is created, since it is
 * skipped once the new folder exists. The result is kept in a static, so later changes to the
 * environment have no effect.
 */
#include "DataFolder.h"

#include "TestMode.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

namespace DataFolder {
namespace {
const QString markerKey = QStringLiteral("MVDesktopIconsHiddenByUs");

void makePrivate(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);
}
} // namespace

void migrateLegacy(const QString& dataHome)
{
    const QString legacy = dataHome + QStringLiteral("/moravon");
    const QString current = dataHome + QStringLiteral("/tessaly");
    if (QFileInfo(legacy).isDir() && !QFileInfo::exists(current))
        QDir().rename(legacy, current);

    if (!QFileInfo::exists(UserDefaults::legacyPath()))
        return;
    // The old marker is copied only while the new defaults lack it, so repeated calls cannot
    // overwrite a newer value.
    QSettings legacyDefaults(UserDefaults::legacyPath(), QSettings::IniFormat);
    auto defaults = UserDefaults::open();
    if (!defaults->contains(markerKey) && legacyDefaults.contains(markerKey))
        defaults->setValue(markerKey, legacyDefaults.value(markerKey));
}

QString compute(bool testMode, const QString& tessalyHome, const QString& dataHome)
{
    if (testMode) {
        // The random UUID gives each call its own folder, so test runs do not share documents.
        const QString path = QDir::tempPath() + QStringLiteral("/TessalyTests-home-") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDir().mkpath(path);
        makePrivate(path);
        return path;
    }
    if (!tessalyHome.isEmpty()) {
        // The user's own folder keeps its permissions; one we create is private.
        if (!QFileInfo::exists(tessalyHome) && QDir().mkpath(tessalyHome))
            makePrivate(tessalyHome);
        return tessalyHome;
    }
    migrateLegacy(dataHome);
    const QString path = dataHome + QStringLiteral("/tessaly");
    QDir().mkpath(path);
    // This also narrows a folder that already existed with wider permissions.
    makePrivate(path);
    return path;
}

QString path()
{
    static const QString value = compute(
        TestMode::isOn(), qEnvironmentVariable("TESSALY_HOME"),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return value;
}

} // namespace DataFolder
