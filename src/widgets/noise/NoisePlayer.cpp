#include "NoisePlayer.h"

#include "NoiseOutput.h"
#include "NoiseOutputLoader.h"
#include "NoiseSource.h"

#include <algorithm>

NoisePlayer::NoisePlayer(OutputMaker makeOutput, QObject* parent)
    : QObject(parent), m_makeOutput(std::move(makeOutput)), m_source(new NoiseSource(this))
{
    if (!m_makeOutput)
        m_makeOutput = [] { return NoiseOutputLoader::shared().createOutput(); };
    m_source->setKind(noiseKindFromText(m_kind));
}

NoisePlayer::~NoisePlayer()
{
    // The output goes before the source it pulls from (a child, deleted after this).
    if (m_output)
        m_output->close();
    m_output.reset();
}

NoisePlayer& NoisePlayer::shared()
{
    static NoisePlayer* player = new NoisePlayer; // lives as long as the process
    return *player;
}

int NoisePlayer::channels() const
{
    return m_output ? m_output->channels() : 0;
}

int NoisePlayer::sampleRate() const
{
    return m_output ? m_output->sampleRate() : 0;
}

void NoisePlayer::toggle()
{
    if (m_playing)
        stop();
    else
        start();
}

void NoisePlayer::start()
{
    m_wanted = true;
    openOutput();
}

void NoisePlayer::openOutput()
{
    closeOutput();
    if (!m_output) {
        // The first start: only now are the sound libraries loaded.
        m_output = m_makeOutput();
        if (m_output) {
            m_output->onFailed([this] { outputFailed(); });
            m_output->onOutputsChanged([this] { outputsChanged(); });
        }
    }
    // Unbuffered: the output's reads go straight to the generator, so a new kind is heard at
    // the next buffer, not after a read-ahead.
    if (!m_source->isOpen())
        m_source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const bool opened =
        m_output && m_output->open(m_source, m_volume,
                                   [this](int channels) { m_source->setChannels(channels); });
    if (!opened) {
        m_wanted = false;
        setNoOutput(true);
        setPlaying(false);
        return;
    }
    setNoOutput(false);
    setPlaying(true);
}

void NoisePlayer::stop()
{
    m_wanted = false;
    closeOutput();
}

void NoisePlayer::closeOutput()
{
    if (m_output)
        m_output->close();
    setPlaying(false);
}

void NoisePlayer::setKind(const QString& kind)
{
    // Any other text plays pink, but is kept as given, as the picker shows none of its choices.
    m_source->setKind(noiseKindFromText(kind));
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT kindChanged(kind);
}

void NoisePlayer::setVolume(float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_output && m_playing)
        m_output->setVolume(volume);
    if (volume == m_volume)
        return;
    m_volume = volume;
    Q_EMIT volumeChanged(volume);
}

void NoisePlayer::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged(playing);
}

void NoisePlayer::setNoOutput(bool noOutput)
{
    if (noOutput == m_noOutput)
        return;
    m_noOutput = noOutput;
    Q_EMIT noOutputChanged(noOutput);
}

void NoisePlayer::outputsChanged()
{
    // Headphones plugged in or out: carry on on whatever is the default now.
    if (m_wanted)
        openOutput();
}

void NoisePlayer::outputFailed()
{
    // The output failed under the sound. A device that went away also changes the list of
    // outputs, which starts the sound again on the new default.
    closeOutput();
}
