/*
 * Turns the reported player state into the widget's texts and symbol names, with a fallback where
 * the title, artist or player is missing.
 */
#include "NowPlayingText.h"

namespace NowPlayingText {

QString title(const NowPlayingState& state)
{
    return state.title.isEmpty() ? QStringLiteral("Not Playing") : state.title;
}

QString subtitle(const NowPlayingState& state)
{
    if (!state.artist.isEmpty())
        return state.artist;
    if (state.player) {
        const QString name = playerName(*state.player);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Any media player");
}

QString playerName(const QString& busName)
{
    static const QString prefix = QStringLiteral("org.mpris.MediaPlayer2.");
    QString name = busName.startsWith(prefix) ? busName.mid(prefix.size()) : busName;
    // "org.mpris.MediaPlayer2.vlc.instance42" is "vlc.instance42" by now; the part before the
    // first dot is "vlc", which ends as "Vlc".
    name = name.section(QLatin1Char('.'), 0, 0).left(64);
    // The prefix alone leaves an empty name without a first character; subtitle then uses its
    // general text.
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

QString playPauseSymbol(bool playing)
{
    return playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

QString placeholderSymbol(bool playing)
{
    return playing ? QStringLiteral("waveform") : QStringLiteral("music.note");
}

} // namespace NowPlayingText
