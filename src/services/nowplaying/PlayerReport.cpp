/*
 * Turns a loosely typed property map into a report by passing each value through a helper that
 * checks its exact type. A missing key gives an invalid variant, which matches no type and so ends
 * up as absent too.
 */
#include "PlayerReport.h"

#include <QDBusArgument>
#include <QStringList>

namespace {

std::optional<QVariantMap> asMap(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return value.toMap();
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    // The signature is checked first because `qdbus_cast` does not report a mismatch to its
    // caller.
    if (argument.currentSignature() != QLatin1String("a{sv}"))
        return std::nullopt;
    return qdbus_cast<QVariantMap>(argument);
}

std::optional<QString> asText(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> asTextList(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return value.toStringList();
    // A player that sends one plain string instead of a list is accepted as a list of one.
    if (value.metaType() == QMetaType::fromType<QString>())
        return QStringList{value.toString()};
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() == QLatin1String("as"))
            return qdbus_cast<QStringList>(argument);
    }
    return std::nullopt;
}

} // namespace

PlayerReport PlayerReport::fromProperties(const QVariantMap& properties)
{
    PlayerReport report;
    report.status = asText(properties.value(QStringLiteral("PlaybackStatus"))).value_or(QString());
    const std::optional<QVariantMap> metadata = asMap(properties.value(QStringLiteral("Metadata")));
    // Without readable metadata the report still carries the status.
    if (!metadata)
        return report;
    report.title = asText(metadata->value(QStringLiteral("xesam:title")));
    // Artists "A" and "B" become "A, B"; an empty list gives an empty text, not an absent one.
    if (const auto artists = asTextList(metadata->value(QStringLiteral("xesam:artist"))))
        report.artist = artists->join(QStringLiteral(", "));
    report.album = asText(metadata->value(QStringLiteral("xesam:album")));
    report.artUrl = asText(metadata->value(QStringLiteral("mpris:artUrl")));
    return report;
}
