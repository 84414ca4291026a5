#pragma once

#include "NoiseOutputFactory.h"

#include <QObject>

/// The sound plugin's entry: outputs through Qt Multimedia.
class NoiseOutputPlugin final : public QObject, public NoiseOutputFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TessalyNoiseOutputFactory_iid)
    Q_INTERFACES(NoiseOutputFactory)
public:
    NoiseOutputPlugin() = default;

    std::unique_ptr<NoiseOutput> createOutput() override;
};
