#include "NoisePlayer.h"

#include "NoiseSource.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

NoisePlayer::NoisePlayer(std::function<QAudioDevice()> defaultOutput, QObject* parent)
    : QObject(parent), m_defaultOutput(std::move(defaultOutput)), m_source(new NoiseSource(this))
{
    if (!m_defaultOutput)
        m_defaultOutput = [] { return QMediaDevices::defaultAudioOutput(); };
    m_source->setKind(noiseKindFromText(m_kind));
}

NoisePlayer::~NoisePlayer()
{
    if (m_sink)
        m_sink->stop();
}

NoisePlayer& NoisePlayer::shared()
{
    static NoisePlayer* player = new NoisePlayer; // lives as long as the process
    return *player;
}

int NoisePlayer::channels() const
{
    return m_sink ? m_sink->format().channelCount() : 0;
}

int NoisePlayer::sampleRate() const
{
    return m_sink ? m_sink->format().sampleRate() : 0;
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
    const QAudioDevice device = m_defaultOutput();
    if (device.isNull()) {
        m_wanted = false;
        setNoOutput(true);
        setPlaying(false);
        return;
    }
    QAudioFormat format;
    const int rate = device.preferredFormat().sampleRate();
    format.setSampleRate(rate > 0 ? rate : 48000);
    format.setSampleFormat(QAudioFormat::Float);
    format.setChannelCount(1);
    // An output that takes no mono stream gets the mono signal on each of its channels.
    if (!device.isFormatSupported(format))
        format.setChannelCount(std::max(1, device.preferredFormat().channelCount()));
    m_source->setChannels(format.channelCount());
    // Unbuffered: the output's reads go straight to the generator, so a new kind is heard at
    // the next buffer, not after a read-ahead.
    if (!m_source->isOpen())
        m_source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);

    m_sink = new QAudioSink(device, format, this);
    m_sink->setVolume(m_volume);
    connect(m_sink, &QAudioSink::stateChanged, this, &NoisePlayer::sinkStateChanged);
    m_sink->start(m_source);
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        m_sink->disconnect(this);
        m_sink->deleteLater();
        m_sink = nullptr;
        m_wanted = false;
        setNoOutput(true);
        setPlaying(false);
        return;
    }
    static QMediaDevices* devices = new QMediaDevices; // for the outputs' change notice
    connect(devices, &QMediaDevices::audioOutputsChanged, this, &NoisePlayer::outputsChanged,
            Qt::UniqueConnection);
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
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink->deleteLater();
        m_sink = nullptr;
    }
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
    if (m_sink)
        m_sink->setVolume(volume);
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

void NoisePlayer::sinkStateChanged()
{
    if (!m_sink || m_sink->state() != QAudio::StoppedState || m_sink->error() == QAudio::NoError)
        return;
    // The output failed under the sound. A device that went away also changes the list of
    // outputs, which starts the sound again on the new default.
    closeOutput();
}
