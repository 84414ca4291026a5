/*
 * Feeds generated noise to whoever reads the device. Kind changes reach the reading side through
 * two atomics, while the filter and random state are touched only in readData.
 */
#include "NoiseSource.h"

#include <cstring>

NoiseSource::NoiseSource(QObject* parent) : QIODevice(parent) {}

void NoiseSource::setKind(NoiseKind kind)
{
    // Kind first, then generation: a read that sees the new generation also gets the new kind.
    m_kind.store(int(kind));
    m_generation.fetch_add(1);
}

qint64 NoiseSource::bytesAvailable() const
{
    // Never runs dry: as much as the output asks for.
    return (qint64(1) << 30) + QIODevice::bytesAvailable();
}

qint64 NoiseSource::readData(char* data, qint64 maxSize)
{
    const qint64 frameBytes = qint64(sizeof(float)) * m_channels;
    // Whole frames only: with 2 channels, a request for 20 bytes gives 2 frames, 16 bytes.
    const qint64 frames = maxSize / frameBytes;
    if (const unsigned generation = m_generation.load(); generation != m_seenGeneration) {
        m_seenGeneration = generation;
        m_filter.reset();
    }
    const NoiseKind kind = NoiseKind(m_kind.load());
    for (qint64 i = 0; i < frames; ++i) {
        const float s = m_filter.next(kind, m_random.next());
        for (int c = 0; c < m_channels; ++c)
            std::memcpy(data + i * frameBytes + c * qint64(sizeof(float)), &s, sizeof(float));
    }
    return frames * frameBytes;
}
