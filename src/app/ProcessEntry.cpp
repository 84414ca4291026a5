#include "ProcessEntry.h"

#include "Application.h"
#include "DataFolder.h"
#include "DisplayProbe.h"
#include "InstanceLock.h"
#include "QtPlatformChoice.h"
#include "CommandLine.h"
#include "ControlClient.h"
#include "ControlService.h"
#include "IconThemeFallback.h"
#include "Shortcuts.h"
#include "StallWatch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>
#include <optional>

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

/// No display to draw on: a running instance can still be asked to open Studio on its own.
int runWithoutDisplay(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (ControlClient::instanceRuns())
        return ControlClient::reopen() ? 0 : 1;
    std::fprintf(stderr, "tessaly: Tessaly needs a graphical session: no X display could be "
                         "opened (is DISPLAY set?).\n");
    return 1;
}

int runInstance(int argc, char** argv)
{
    // Panels need X11; on a Wayland session the program runs through XWayland.
    const std::optional<QByteArray> userPlatform =
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
            ? std::optional<QByteArray>(qgetenv("QT_QPA_PLATFORM"))
            : std::nullopt;
    const QtPlatformChoice::Choice choice = QtPlatformChoice::choose(userPlatform);
    const QByteArray platform = choice.platform;
    QByteArray display = DisplayProbe::displayFor(platform, qgetenv("DISPLAY"));
    if (const auto named = CommandLine::displayOption(argumentsAfterProgram(argc, argv)))
        display = named->toLocal8Bit();
    if (platform.startsWith("xcb") && !DisplayProbe::canConnect(display))
        return runWithoutDisplay(argc, argv);

    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    // The toolkit has read its platform: programs started from here (commands, launchers,
    // file openers, the web engine's helper) see the user's own value again.
    if (userPlatform)
        qputenv("QT_QPA_PLATFORM", *userPlatform);
    else
        qunsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName(QStringLiteral("tessaly"));
    QApplication::setApplicationVersion(QStringLiteral(TESSALY_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    StallWatch::installFromEnvironment();
    IconThemeFallback::apply();

    // Who owns the document is settled before anything that could write it exists.
    ControlService control;
    bool otherInstance = false;
    const bool controlOn = control.registerOnBus(&otherInstance);
    if (otherInstance) {
        // A second launch: the running instance opens Studio.
        return ControlClient::reopen() ? 0 : 1;
    }
    if (choice.overridesWayland)
        std::fprintf(stderr, "%s", qPrintable(QtPlatformChoice::overrideNotice(*userPlatform)));
    if (!controlOn) {
        std::fprintf(stderr, "tessaly: no D-Bus session bus: running without control commands.\n");
    }
    InstanceLock lock(DataFolder::path());
    switch (lock.acquire()) {
    case InstanceLock::Outcome::Held:
        break;
    case InstanceLock::Outcome::HeldByOther: {
        const QString who = lock.holder()
                                ? QStringLiteral("process %1").arg(*lock.holder())
                                : QStringLiteral("another process");
        std::fprintf(stderr, "tessaly: %s already uses %s (see %s); not starting a second "
                             "Tessaly on the same data.\n",
                     qPrintable(who), qPrintable(DataFolder::path()), qPrintable(lock.path()));
        return 1;
    }
    case InstanceLock::Outcome::Unavailable:
        std::fprintf(stderr, "tessaly: %s cannot be created: running without the guard "
                             "against a second instance.\n",
                     qPrintable(lock.path()));
        break;
    }

    Application tessaly;
    control.setActions(&tessaly);
    tessaly.launch(controlOn);
    const int code = QApplication::exec();
    control.setActions(nullptr);
    return code;
}

} // namespace

int runTessaly(int argc, char** argv)
{
    // Without a session bus, run without one: the bus library would otherwise start a bus of
    // its own for the display, one that no other program of the session talks to.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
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
    case K::Add:
        if (command->argument.isEmpty()) {
            std::fprintf(stderr, "tessaly: add needs a catalogue id, one of:\n%s",
                         qPrintable(CommandLine::catalogueList()));
            return 2;
        }
        break;
    default:
        break;
    }
    QCoreApplication app(argc, argv);
    if (CommandLine::needsInstance(command->kind))
        return ControlClient::send(*command);
    return runShortcuts(*command);
}
