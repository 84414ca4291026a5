#pragma once

#include "NoiseGenerator.h"

#include <QIODevice>

#include <atomic>

/// The endless stream of float samples the audio output pulls: the generator's mono signal
/// written to every channel of each frame. The kind may change from another thread; the
/// filter restarts from zero on the next read after a change.
class NoiseSource final : public QIODevice {
    Q_OBJECT
public:
    explicit NoiseSource(QObject* parent = nullptr);

    void setChannels(int channels) { m_channels = channels < 1 ? 1 : channels; }
    int channels() const { return m_channels; }
    void setKind(NoiseKind kind);
    NoiseKind kind() const { return NoiseKind(m_kind.load()); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::atomic<int> m_kind{int(NoiseKind::pink)};
    std::atomic<unsigned> m_generation{0};
    unsigned m_seenGeneration = 0;
    int m_channels = 1;
    NoiseFilter m_filter;
    NoiseRandom m_random;
};
