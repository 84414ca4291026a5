/*
 * Plays a source through a Qt audio sink on the current default output. Each successful open
 * builds a fresh sink, and closing or a failure discards it, so a non-null m_sink stands for an
 * open output. Device list changes and failures under the sound are passed on through two stored
 * callbacks, where set.
 */
#include "QtNoiseOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

QtNoiseOutput::QtNoiseOutput() : m_devices(new QMediaDevices(this))
{
    connect(m_devices, &QMediaDevices::audioOutputsChanged, this, [this] {
        if (m_outputsChanged)
            m_outputsChanged();
    });
}

QtNoiseOutput::~QtNoiseOutput()
{
    // Stopped and gone at once: the source it pulls from goes right after this.
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        delete m_sink;
    }
}

bool QtNoiseOutput::open(QIODevice* source, float volume,
                         const std::function<void(int channels)>& configure)
{
    close();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    const int rate = device.preferredFormat().sampleRate();
    format.setSampleRate(rate > 0 ? rate : 48000);
    format.setSampleFormat(QAudioFormat::Float);
    format.setChannelCount(1);
    // An output that takes no mono stream gets the mono signal on each of its channels.
    if (!device.isFormatSupported(format))
        format.setChannelCount(std::max(1, device.preferredFormat().channelCount()));
    // The source must know its channel count before start(), which may read from it at once.
    configure(format.channelCount());

    m_sink = new QAudioSink(device, format, this);
    m_sink->setVolume(volume);
    connect(m_sink, &QAudioSink::stateChanged, this, &QtNoiseOutput::sinkStateChanged);
    m_sink->start(source);
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        discardSink();
        return false;
    }
    return true;
}

void QtNoiseOutput::close()
{
    if (!m_sink)
        return;
    m_sink->stop();
    discardSink();
}

void QtNoiseOutput::discardSink()
{
    m_sink->disconnect(this);
    // Deleted later, as this can run inside the sink's own stateChanged signal.
    m_sink->deleteLater();
    m_sink = nullptr;
}

void QtNoiseOutput::setVolume(float volume)
{
    if (m_sink)
        m_sink->setVolume(volume);
}

int QtNoiseOutput::channels() const
{
    return m_sink ? m_sink->format().channelCount() : 0;
}

int QtNoiseOutput::sampleRate() const
{
    return m_sink ? m_sink->format().sampleRate() : 0;
}

void QtNoiseOutput::sinkStateChanged()
{
    // A stop without an error is an ordinary one and is not reported.
    if (!m_sink || m_sink->state() != QAudio::StoppedState || m_sink->error() == QAudio::NoError)
        return;
    // The sink goes before the callback runs, so the callback finds the output closed and can open
    // it again.
    discardSink();
    if (m_failed)
        m_failed();
}
