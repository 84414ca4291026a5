// Prints where a program installed in the folder given looks first for each of its plugins (the
// web engine's, the sound's, the network client's, then the calendar parser's), each followed by
// the interface that file declares (empty when it is missing or no plugin). The install check
// compares them with the staged tree.
#include "ICalCodecLoader.h"
#include "NetTransportLoader.h"
#include "noise/NoiseOutputLoader.h"
#include "web/WebEngineLoader.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPluginLoader>

#include <cstdio>

namespace {
bool print(const QStringList& candidates)
{
    if (candidates.isEmpty())
        return false;
    // Reads the plugin's metadata only; nothing of what it wraps is loaded.
    const QPluginLoader plugin(candidates.first());
    std::printf("%s\n%s\n", qPrintable(candidates.first()),
                qPrintable(plugin.metaData().value(QStringLiteral("IID")).toString()));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: install_probe PROGRAM_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool web = print(WebEngineLoader::standardCandidates(folder));
    const bool sound = print(NoiseOutputLoader::standardCandidates(folder));
    const bool net = print(NetTransportLoader::standardCandidates(folder));
    const bool ical = print(ICalCodecLoader::standardCandidates(folder));
    return web && sound && net && ical ? 0 : 1;
}
