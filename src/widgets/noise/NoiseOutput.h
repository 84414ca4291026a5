#pragma once

#include <functional>

class QIODevice;

/// One way out to the speakers for the ambient sound: the system's default output, opened for
/// 32-bit float samples that it pulls from a source. The implementation lives in the sound
/// plugin (NoiseOutputFactory), so that the sound libraries are mapped only once a sound plays.
class NoiseOutput {
public:
    virtual ~NoiseOutput() = default;
    /// Opens the default output, in mono where it takes it and else in its own channel count,
    /// and starts pulling samples from the open `source` at `volume` (0 ... 1). `configure` is
    /// told the channel count before the first read. False when there is no output or it failed
    /// at once; an output already open is closed first.
    virtual bool open(QIODevice* source, float volume,
                      const std::function<void(int channels)>& configure) = 0;
    /// Closes the output; nothing is pulled from the source afterwards.
    virtual void close() = 0;
    virtual void setVolume(float volume) = 0;
    /// The format the output was opened with; 0 while closed.
    virtual int channels() const = 0;
    virtual int sampleRate() const = 0;
    /// Called when an open output fails under the sound (it is closed by then).
    virtual void onFailed(std::function<void()> callback) = 0;
    /// Called when the system's list of outputs changes (a device plugged in or out).
    virtual void onOutputsChanged(std::function<void()> callback) = 0;
};
