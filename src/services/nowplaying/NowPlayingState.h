#pragma once

#include "PlayerReport.h"

#include <QString>
#include <QUrl>

#include <optional>

/// The published fields of the now playing service and the rules that change them, as plain
/// functions of a player's report.
struct NowPlayingState final {
    static constexpr int textLimit = 300;

    QString title;
    QString artist;
    QString album;
    bool isPlaying = false;
    /// The player's MPRIS bus name; absent until the first report.
    std::optional<QString> player;
    std::optional<QUrl> artworkURL;

    bool operator==(const NowPlayingState&) const = default;

    /// A report that `source` sent on its own: ignored when another player is playing and
    /// this one is not; "Stopped" clears the texts and the artwork.
    void handle(const PlayerReport& report, const QString& source, bool allowNetwork);
    /// An answer to a direct question (at start, after a command): taken as it is.
    void apply(const PlayerReport& report, const QString& source, bool allowNetwork);

    /// The first 300 characters, never splitting a character in two.
    static QString cut(const QString& text);
    /// Artwork that may be shown: HTTPS on the artwork hosts while the network is allowed, or
    /// a local file (which never touches the network).
    static std::optional<QUrl> artwork(const std::optional<QString>& artUrl, bool allowNetwork);
};
