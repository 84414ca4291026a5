/*
 * Turns pseudo-random numbers into white, pink or brown noise: `fillNoise` draws one number per
 * sample and filters it. Generator and filter belong to the caller and carry their state from one
 * buffer to the next, so consecutive buffers join without a break.
 */
#include "NoiseGenerator.h"

NoiseKind noiseKindFromText(const QString& text)
{
    if (text == QLatin1String("brown"))
        return NoiseKind::brown;
    if (text == QLatin1String("white"))
        return NoiseKind::white;
    // Unrecognised text, such as "Brown" with a capital, gives pink.
    return NoiseKind::pink;
}

QString noiseKindText(NoiseKind kind)
{
    switch (kind) {
    case NoiseKind::brown:
        return QStringLiteral("brown");
    case NoiseKind::white:
        return QStringLiteral("white");
    case NoiseKind::pink:
        break;
    }
    return QStringLiteral("pink");
}

// The state must not be zero: shifts and exclusive-ors would keep it there.
std::uint32_t NoiseRandom::nextBits()
{
    std::uint32_t x = m_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_state = x;
    return x;
}

// Zero bits give -1 and the largest value, 16777215, falls just short of 1.
float NoiseRandom::next()
{
    // 24 bits fit a float's mantissa exactly, so the mapping is exact too.
    return float(nextBits() >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float NoiseFilter::next(NoiseKind kind, float w)
{
    switch (kind) {
    case NoiseKind::white:
        return w * 0.3f;
    case NoiseKind::brown:
        brown = (brown + 0.02f * w) / 1.02f;
        return brown * 3.5f;
    case NoiseKind::pink:
        break;
    }
    // Three running sums that decay at different speeds, mixed with some of the raw input.
    b0 = 0.99765f * b0 + 0.0990460f * w;
    b1 = 0.96300f * b1 + 0.2965164f * w;
    b2 = 0.57000f * b2 + 1.0526913f * w;
    return (b0 + b1 + b2 + 0.1848f * w) * 0.11f;
}

void fillNoise(float* out, long count, NoiseKind kind, NoiseFilter& filter, NoiseRandom& random)
{
    for (long i = 0; i < count; ++i)
        out[i] = filter.next(kind, random.next());
}
