#include "ProcessEntry.h"

#include "Application.h"
#include "CommandLine.h"
#include "ControlClient.h"
#include "ControlService.h"
#include "Shortcuts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

namespace {

QStringList argumentsAfterProgram(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

int runShortcuts(const Command& command)
{
    const QString folder = Shortcuts::folder();
    if (command.kind == Command::Kind::ShortcutsList) {
        for (const QString& name : Shortcuts::list(folder))
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    const auto path = Shortcuts::resolve(folder, command.argument);
    if (!path) {
        std::fprintf(stderr, "tessaly: no shortcut named “%s” in %s\n",
                     qPrintable(command.argument), qPrintable(folder));
        return 1;
    }
    return Shortcuts::run(*path);
}

int runInstance(int argc, char** argv)
{
    // Panels need X11; on a Wayland session the program runs through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessaly"));
    QApplication::setApplicationVersion(QStringLiteral(TESSALY_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    Application tessaly;
    ControlService control(tessaly);
    bool otherInstance = false;
    const bool controlOn = control.registerOnBus(&otherInstance);
    if (otherInstance) {
        // A second launch: the running instance opens Studio.
        return ControlClient::reopen() ? 0 : 1;
    }
    if (!controlOn) {
        std::fprintf(stderr, "tessaly: no D-Bus session bus: running without single instance "
                             "and control commands.\n");
    }
    tessaly.launch(controlOn);
    return QApplication::exec();
}

} // namespace

int runTessaly(int argc, char** argv)
{
    // The toolkit reads its own options (-display, -platform …) when the application starts.
    const auto command =
        CommandLine::parse(CommandLine::withoutToolkitOptions(argumentsAfterProgram(argc, argv)));
    if (!command) {
        std::fprintf(stderr, "%s", qPrintable(CommandLine::usage()));
        return 2;
    }
    using K = Command::Kind;
    switch (command->kind) {
    case K::Version:
        std::printf("tessaly %s\n", TESSALY_VERSION);
        return 0;
    case K::Help:
        std::printf("%s", qPrintable(CommandLine::usage()));
        return 0;
    case K::Start:
        return runInstance(argc, argv);
    default:
        break;
    }
    QCoreApplication app(argc, argv);
    if (CommandLine::needsInstance(command->kind))
        return ControlClient::send(*command);
    return runShortcuts(*command);
}
