#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

/// What one MPRIS player says about itself (its org.mpris.MediaPlayer2.Player properties),
/// with every value of the wrong D-Bus type treated as missing.
struct PlayerReport final {
    /// "Playing", "Paused", "Stopped", or empty when absent or not text.
    QString status;
    std::optional<QString> title;
    /// The artists joined with ", ".
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> artUrl;

    bool operator==(const PlayerReport&) const = default;

    /// Reads a GetAll answer; `properties` as QtDBus delivers it (Metadata still marshalled).
    static PlayerReport fromProperties(const QVariantMap& properties);
};
