#pragma once

#include "NowPlayingState.h"

#include <QString>

/// The texts and symbols of the now playing widget for what the service reports.
namespace NowPlayingText {

/// The track's title, or "Not Playing".
QString title(const NowPlayingState& state);
/// The artist; without one the player's name; without a player "Any media player".
QString subtitle(const NowPlayingState& state);
/// A player's name from its bus name: "org.mpris.MediaPlayer2.spotify" gives "Spotify", an
/// instance suffix ("vlc.instance42") is dropped.
QString playerName(const QString& busName);
/// "pause.fill" while playing, else "play.fill".
QString playPauseSymbol(bool playing);
/// The artwork stand-in's symbol: "waveform" while playing, else "music.note".
QString placeholderSymbol(bool playing);

} // namespace NowPlayingText
