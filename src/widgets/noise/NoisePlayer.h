#pragma once

#include "NoiseGenerator.h"

#include <QObject>

#include <functional>
#include <memory>

class NoiseOutput;
class NoiseSource;

/// The one ambient sound of the application, shared by every noise widget: generated noise
/// pulled by the system's audio output as 32-bit float samples, mono where the output takes
/// it. Neither the kind nor the volume is stored; they last as long as the process. The sound
/// keeps playing when widgets leave the screen; only `toggle` (or a lost output) stops it. A
/// change of the output devices restarts a playing sound on the new default output. The output
/// comes from the sound plugin, loaded the first time the sound starts.
class NoisePlayer final : public QObject {
    Q_OBJECT
public:
    using OutputMaker = std::function<std::unique_ptr<NoiseOutput>()>;
    /// `makeOutput` gives what the sound plays through, asked when the sound first starts
    /// (the sound plugin's output unless given); nullptr means there is none.
    explicit NoisePlayer(OutputMaker makeOutput = {}, QObject* parent = nullptr);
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
    void outputFailed();

    OutputMaker m_makeOutput;
    NoiseSource* m_source; // child
    std::unique_ptr<NoiseOutput> m_output; // made at the first start; open while playing
    QString m_kind = QStringLiteral("pink");
    float m_volume = 0.4f;
    bool m_playing = false;
    bool m_noOutput = false;
    /// Started and not stopped by the user: a change of outputs opens the sound again.
    bool m_wanted = false;
};
