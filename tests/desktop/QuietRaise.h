#pragma once

#include <QString>
#include <QtGlobal>

/// The offscreen platform cannot raise windows and says so on every raise; tests drop that
/// one message and keep every other.
inline void silenceRaiseWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains(QLatin1String("does not support raise()")))
                previous(type, context, message);
        });
}
