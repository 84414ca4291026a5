/*
 * Turns a player's report into what the widget shows, limiting text length and filtering artwork
 * addresses. handle() takes an unasked change and first decides whether that player may take over
 * the display; apply() takes a report the caller has already chosen.
 */
#include "NowPlayingState.h"

#include "Net.h"

QString NowPlayingState::cut(const QString& text)
{
    // A text's UTF-16 length is never less than its character count, so a short one needs no walk.
    if (text.size() <= textLimit)
        return text;
    QString out;
    int characters = 0;
    for (qsizetype i = 0; i < text.size() && characters < textLimit; ++i, ++characters) {
        out.append(text.at(i));
        // A surrogate pair counts as one character and is not split. With a limit of 3, "a", a
        // pair, "b", "c" keeps "a", the pair and "b": four units.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            out.append(text.at(++i));
    }
    return out;
}

std::optional<QUrl> NowPlayingState::artwork(const std::optional<QString>& artUrl,
                                             bool allowNetwork)
{
    if (!artUrl)
        return std::nullopt;
    const QUrl url(*artUrl, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // Local files pass whatever the network switch says. A file URL naming a host is not accepted
    // here.
    if (url.isLocalFile() && url.host().isEmpty())
        return url;
    if (allowNetwork && Net::isAllowedArtworkURL(url))
        return url;
    return std::nullopt;
}

void NowPlayingState::handle(const PlayerReport& report, const QString& source, bool allowNetwork)
{
    const bool playing = report.status == QLatin1String("Playing");
    // With A shown as playing, a paused B is ignored, a playing B takes over, and a paused A
    // updates its own state.
    if (!playing && player && *player != source && isPlaying)
        return; // another player is playing and keeps the widget
    player = source;
    // A report without a title leaves the shown one, whereas a missing artist or album is blanked.
    if (report.title)
        title = cut(*report.title);
    artist = cut(report.artist.value_or(QString()));
    album = cut(report.album.value_or(QString()));
    isPlaying = playing;
    artworkURL = artwork(report.artUrl, allowNetwork);
    // The player itself stays set, so the next command still goes to it.
    if (report.status == QLatin1String("Stopped")) {
        title.clear();
        artist.clear();
        album.clear();
        artworkURL.reset();
    }
}

void NowPlayingState::apply(const PlayerReport& report, const QString& source, bool allowNetwork)
{
    player = source;
    title = cut(report.title.value_or(QString()));
    artist = cut(report.artist.value_or(QString()));
    album = cut(report.album.value_or(QString()));
    isPlaying = report.status == QLatin1String("Playing");
    artworkURL = artwork(report.artUrl, allowNetwork);
}
