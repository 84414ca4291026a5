/*
 * Sends commands to the running instance as blocking calls on the session bus and turns the
 * answers into printed text and an exit code. send first makes sure that the bus is there and the
 * name is held, so each failure gets its own message, then maps the command to a bus method and
 * waits for the reply. A quit is followed by polling until the name is free, so that the program
 * can be started again once the command returns. reopen and the public instanceRuns print nothing
 * and leave the decision to their caller.
 */
#include "ControlClient.h"

#include "ControlBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace ControlClient {
namespace {
// Bounds the wait for the reply, which ControlService gives only after the action's method has
// returned.
constexpr int callTimeoutMs = 30000;
// Counted from the reply to the quit call, not from its sending, so a quit can take up to both
// limits, 60 seconds. The error text in send names this limit and has to change with it.
constexpr int quitWaitMs = 30000;

void printErr(const QString& text) { std::fprintf(stderr, "tessaly: %s\n", qPrintable(text)); }

struct Call {
    QString method;
    QVariantList arguments;
};

// The method names have to match the slots of ControlService, letter for letter.
Call callFor(const Command& c)
{
    using K = Command::Kind;
    switch (c.kind) {
    case K::Quit: return {QStringLiteral("Quit"), {}};
    case K::Studio: return {QStringLiteral("OpenStudio"), {c.argument}};
    case K::Edit: return {QStringLiteral("ToggleEdit"), {}};
    case K::Hide: return {QStringLiteral("ToggleHideAll"), {}};
    case K::Tidy: return {QStringLiteral("Tidy"), {}};
    case K::Keyboard: return {QStringLiteral("EnterWidgets"), {}};
    case K::Add: return {QStringLiteral("AddWidget"), {c.argument}};
    case K::Widgets: return {QStringLiteral("Widgets"), {}};
    case K::Zones: return {QStringLiteral("Zones"), {}};
    // Gives an empty method name, which send does not check for; send is meant for kinds for which
    // CommandLine::needsInstance is true.
    default: return {};
    }
}

// Needs a connected bus, which both callers check beforehand. If the query itself fails, value()
// is false and the instance counts as not running.
bool instanceRuns(QDBusConnection& bus)
{
    return bus.interface()->isServiceRegistered(ControlBus::service).value();
}
} // namespace

int send(const Command& command)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        printErr(QStringLiteral("no D-Bus session bus, so Tessaly cannot be reached."));
        return 1;
    }
    if (!instanceRuns(bus)) {
        printErr(QStringLiteral("Tessaly is not running."));
        return 1;
    }
    const Call call = callFor(command);
    QDBusMessage message = QDBusMessage::createMethodCall(ControlBus::service, ControlBus::path,
                                                          ControlBus::interface, call.method);
    message.setArguments(call.arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, callTimeoutMs);
    // An answer is two values, the slot's returned bool and then its message. Errors and timeouts
    // end here too, as they come back as a message of another type.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        printErr(QStringLiteral("Tessaly did not answer: %1").arg(reply.errorMessage()));
        return 1;
    }
    const bool ok = reply.arguments().at(0).toBool();
    const QString text = reply.arguments().at(1).toString();
    if (!ok) {
        printErr(text);
        return 1;
    }
    if (!text.isEmpty())
        std::printf("%s\n", qPrintable(text));
    if (command.kind == Command::Kind::Quit) {
        // The instance lets go of its name only when it exits, after its last write.
        QElapsedTimer waited;
        waited.start();
        while (instanceRuns(bus)) {
            // With 50 ms between checks, this allows about 600 queries before giving up.
            if (waited.elapsed() > quitWaitMs) {
                printErr(QStringLiteral("Tessaly did not quit within 30 seconds."));
                return 1;
            }
            QThread::msleep(50);
        }
    }
    return 0;
}

bool instanceRuns()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && instanceRuns(bus);
}

// Any regular reply counts, even one whose bool is false: an instance that is still starting has
// answered too, and the caller gets true.
bool reopen()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        ControlBus::service, ControlBus::path, ControlBus::interface, QStringLiteral("OpenStudio"));
    // The method takes a section, so an empty one is sent and not left out.
    message.setArguments({QString()});
    const QDBusMessage reply = bus.call(message, QDBus::Block, callTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace ControlClient
