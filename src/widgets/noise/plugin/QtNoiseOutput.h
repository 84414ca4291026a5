#pragma once

#include "NoiseOutput.h"

#include <QObject>

class QAudioSink;
class QMediaDevices;

/// The ambient sound's output through Qt Multimedia: an audio sink on the system's default
/// output, pulling 32-bit float samples.
class QtNoiseOutput final : public QObject, public NoiseOutput {
    Q_OBJECT
public:
    QtNoiseOutput();
    ~QtNoiseOutput() override;

    bool open(QIODevice* source, float volume,
              const std::function<void(int channels)>& configure) override;
    void close() override;
    void setVolume(float volume) override;
    int channels() const override;
    int sampleRate() const override;
    void onFailed(std::function<void()> callback) override { m_failed = std::move(callback); }
    void onOutputsChanged(std::function<void()> callback) override
    {
        m_outputsChanged = std::move(callback);
    }

private:
    void sinkStateChanged();
    void discardSink();

    QMediaDevices* m_devices;     // child: the outputs' change notice
    QAudioSink* m_sink = nullptr; // child while open
    std::function<void()> m_failed;
    std::function<void()> m_outputsChanged;
};
