// Prints where a program installed in the folder given looks first for its web engine plugin,
// then the interface that file declares (empty when it is missing or no plugin). The install
// check compares both with the staged tree.
#include "web/WebEngineLoader.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPluginLoader>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: install_probe PROGRAM_FOLDER\n");
        return 2;
    }
    const QStringList candidates =
        WebEngineLoader::standardCandidates(QString::fromLocal8Bit(argv[1]));
    if (candidates.isEmpty())
        return 1;
    // Reads the plugin's metadata only; nothing of the engine is loaded.
    const QPluginLoader plugin(candidates.first());
    std::printf("%s\n%s\n", qPrintable(candidates.first()),
                qPrintable(plugin.metaData().value(QStringLiteral("IID")).toString()));
    return 0;
}
