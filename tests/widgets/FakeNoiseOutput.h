#pragma once

#include "noise/NoiseOutput.h"

#include <QIODevice>

#include <memory>

/// An output for the player's logic: it plays whenever it is given a device, records what the
/// player asked of it, and lets a test fail it or change the list of outputs. The state is shared
/// with the test, as the player owns the output.
class FakeNoiseOutput final : public NoiseOutput {
public:
    struct State {
        bool hasDevice = true;
        int deviceChannels = 1; // the channels the device is opened with
        int opens = 0;
        bool open = false;
        float volume = -1;
        int configuredChannels = 0;
        QIODevice* source = nullptr;
        std::function<void()> failed;
        std::function<void()> outputsChanged;

        /// The device fails under the sound: closed, then the player is told.
        void fail()
        {
            open = false;
            source = nullptr;
            failed();
        }
    };

    explicit FakeNoiseOutput(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    ~FakeNoiseOutput() override { m_state->failed = m_state->outputsChanged = nullptr; }

    bool open(QIODevice* source, float volume,
              const std::function<void(int)>& configure) override
    {
        close();
        ++m_state->opens;
        if (!m_state->hasDevice)
            return false;
        configure(m_state->deviceChannels);
        m_state->configuredChannels = m_state->deviceChannels;
        m_state->open = true;
        m_state->volume = volume;
        m_state->source = source;
        return true;
    }
    void close() override
    {
        m_state->open = false;
        m_state->source = nullptr;
    }
    void setVolume(float volume) override { m_state->volume = volume; }
    int channels() const override { return m_state->open ? m_state->deviceChannels : 0; }
    int sampleRate() const override { return m_state->open ? 44100 : 0; }
    void onFailed(std::function<void()> callback) override { m_state->failed = callback; }
    void onOutputsChanged(std::function<void()> callback) override
    {
        m_state->outputsChanged = callback;
    }

    /// A player whose output is a fake on `state`, made when the sound first starts.
    static auto maker(std::shared_ptr<State> state, int* made = nullptr)
    {
        return [state, made]() -> std::unique_ptr<NoiseOutput> {
            if (made)
                ++*made;
            return std::make_unique<FakeNoiseOutput>(state);
        };
    }

private:
    std::shared_ptr<State> m_state;
};
