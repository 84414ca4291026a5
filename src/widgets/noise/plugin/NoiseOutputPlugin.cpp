/*
 * Hands out a new Qt Multimedia output on each call, owned by the caller.
 */
#include "NoiseOutputPlugin.h"

#include "QtNoiseOutput.h"

std::unique_ptr<NoiseOutput> NoiseOutputPlugin::createOutput()
{
    return std::make_unique<QtNoiseOutput>();
}
