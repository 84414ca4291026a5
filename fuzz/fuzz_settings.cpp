// The settings document as the program reads it at start and at import: decoded with widget
// repair, migrated, written back, each widget's configuration read the way its widget reads
// it, and the organizer rules matched against a few files.

#include "FuzzCheck.h"

#include "Colour.h"
#include "ConfigSchema.h"
#include "FileClassification.h"
#include "Migration.h"
#include "SettingsCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QStandardPaths>
#include <QTimeZone>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Reading a zone's default folder asks for standard paths: never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("TESSALY_TEST_MODE", "1");
    return 0;
}

namespace {

FileEntry entry(const QString& name, bool directory)
{
    FileEntry e;
    e.name = name;
    e.url = QUrl::fromLocalFile(QStringLiteral("/fuzz/") + name);
    e.isDirectory = directory;
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<AppSettings> decoded = SettingsCodec::decode(bytes);
    if (!decoded) {
        FUZZ_CHECK(!decoded.error().isEmpty());
        return 0;
    }
    const AppSettings settings = migrate(decoded.value());
    FUZZ_CHECK(settings.migrationVersion >= currentMigrationVersion);

    // What is saved reads back as itself: loading and saving never drifts the document.
    const QByteArray written = SettingsCodec::encode(settings);
    const Result<AppSettings> again = SettingsCodec::decode(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(SettingsCodec::encode(again.value()) == written);
    FUZZ_CHECK(SettingsCodec::encode(migrate(again.value())) == written);

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, QTimeZone::utc());
    for (const Profile& profile : settings.profiles) {
        for (const WidgetItem& item : profile.widgets) {
            const MinimumSize minimum = minimumSize(item.kind);
            FUZZ_CHECK(item.frame.isFinite());
            FUZZ_CHECK(item.frame.w >= minimum.width && item.frame.w <= 4000);
            FUZZ_CHECK(item.frame.h >= minimum.height && item.frame.h <= 4000);
            FUZZ_CHECK(item.displayFrames.size() <= 16);
            for (const ConfigKey& key : ConfigSchema::kindKeys(item.kind)) {
                const auto value = ConfigSchema::read(item.kind, item.config, key.key, now);
                if (!value)
                    continue;
                FUZZ_CHECK(value->type() == key.type);
                if (const auto number = value->toNumber(); number && std::isfinite(*number)) {
                    FUZZ_CHECK(!key.lowest || *number >= *key.lowest);
                    FUZZ_CHECK(!key.highest || *number <= *key.highest);
                }
            }
            for (auto it = item.config.cbegin(); it != item.config.cend(); ++it)
                ConfigSchema::read(item.kind, item.config, it.key(), now);
        }
    }

    const Theme& theme = settings.theme;
    for (const QString& hex :
         {theme.tintHex, theme.solidHex, theme.gradientA, theme.gradientB, theme.accentHex}) {
        // Whatever the text, the colour it reads as writes as text that reads the same again.
        const QString text = formatColour(parseColour(hex));
        FUZZ_CHECK(formatColour(parseColour(text)) == text);
    }

    const FileEntry files[] = {entry(QStringLiteral("Report.PDF"), false),
                               entry(QStringLiteral("Screenshot 2026-01-01.png"), false),
                               entry(QStringLiteral("archive.tar.gz"), false),
                               entry(QStringLiteral("Projects"), true)};
    for (const OrganizerRule& rule : settings.rules) {
        const FileMatcher matcher(rule.match);
        for (const FileEntry& file : files)
            FUZZ_CHECK(matcher.matches(file) == FileClassification::matches(rule.match, file));
    }
    return 0;
}
