#pragma once

#include "NoiseGenerator.h"

#include <QAudioDevice>
#include <QObject>

#include <functional>

class NoiseSource;
class QAudioSink;

/// The one ambient sound of the application, shared by every noise widget: generated noise
/// pulled by the system's audio output as 32-bit float samples, mono where the output takes
/// it. Neither the kind nor the volume is stored; they last as long as the process. The sound
/// keeps playing when widgets leave the screen; only `toggle` (or a lost output) stops it. A
/// change of the output devices restarts a playing sound on the new default output.
class NoisePlayer final : public QObject {
    Q_OBJECT
public:
    /// `defaultOutput` names the device to play on (the system's default output unless given).
    explicit NoisePlayer(std::function<QAudioDevice()> defaultOutput = {},
                         QObject* parent = nullptr);
    ~NoisePlayer() override;
    static NoisePlayer& shared();

    bool playing() const { return m_playing; }
    QString kind() const { return m_kind; }
    float volume() const { return m_volume; }
    /// The last start found no output to play on (or the output failed at once).
    bool noOutput() const { return m_noOutput; }
    /// The format the output was opened with, while playing.
    int channels() const;
    int sampleRate() const;

    void toggle();
    void start();
    void stop();
    /// Also restarts the filters from zero.
    void setKind(const QString& kind);
    /// Limited to 0 ... 1; applied to a playing output at once.
    void setVolume(float volume);

Q_SIGNALS:
    void playingChanged(bool playing);
    void kindChanged(const QString& kind);
    void volumeChanged(float volume);
    void noOutputChanged(bool noOutput);

private:
    void openOutput();
    void closeOutput();
    void setPlaying(bool playing);
    void setNoOutput(bool noOutput);
    void outputsChanged();
    void sinkStateChanged();

    std::function<QAudioDevice()> m_defaultOutput;
    NoiseSource* m_source;        // child
    QAudioSink* m_sink = nullptr; // child while playing
    QString m_kind = QStringLiteral("pink");
    float m_volume = 0.4f;
    bool m_playing = false;
    bool m_noOutput = false;
    /// Started and not stopped by the user: a change of outputs opens the sound again.
    bool m_wanted = false;
};
