#pragma once

#include <QString>

#include <cstdint>

/// The three sounds of the ambient noise widget.
enum class NoiseKind { pink, brown, white };

/// "pink", "brown" or "white"; any other text is pink.
NoiseKind noiseKindFromText(const QString& text);
QString noiseKindText(NoiseKind kind);

/// Uniform random numbers in −1 ... 1 for the generator: xorshift32, so a seed gives the same
/// samples on every machine and the render thread never allocates or locks.
class NoiseRandom final {
public:
    explicit NoiseRandom(std::uint32_t seed = 0x9E3779B9u) : m_state(seed ? seed : 1u) {}
    /// The next raw 32-bit state.
    std::uint32_t nextBits();
    /// The next number, from the top 24 bits: −1 ≤ w < 1.
    float next();

private:
    std::uint32_t m_state;
};

/// The filter state of the generator and its formulas, all in 32-bit floats: white noise
/// scaled, a leaky integrator for brown, and the economy pink filter of three poles.
struct NoiseFilter final {
    float b0 = 0;
    float b1 = 0;
    float b2 = 0;
    float brown = 0;

    bool operator==(const NoiseFilter&) const = default;
    void reset() { *this = NoiseFilter{}; }
    /// The sample for the white-noise value `w` (−1 ... 1), advancing the state.
    float next(NoiseKind kind, float w);
};

/// Fills `count` mono samples from `random` through `filter`.
void fillNoise(float* out, long count, NoiseKind kind, NoiseFilter& filter, NoiseRandom& random);
