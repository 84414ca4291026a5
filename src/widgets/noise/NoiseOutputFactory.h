#pragma once

#include "NoiseOutput.h"

#include <QtPlugin>

#include <memory>

/// The sound plugin's entry: makes the outputs the ambient sound plays through. Built as a
/// plugin of its own so that a layout without a playing sound maps no sound library.
class NoiseOutputFactory {
public:
    virtual ~NoiseOutputFactory() = default;
    virtual std::unique_ptr<NoiseOutput> createOutput() = 0;
};

#define TessalyNoiseOutputFactory_iid "io.tessaly.NoiseOutputFactory/1"
Q_DECLARE_INTERFACE(NoiseOutputFactory, TessalyNoiseOutputFactory_iid)
