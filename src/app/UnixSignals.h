#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM, SIGINT and SIGHUP into a `quitRequested` signal on the main thread, so they
/// quit exactly as the quit command does (the settings are flushed first).
class UnixSignals final : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);
    ~UnixSignals() override;

Q_SIGNALS:
    void quitRequested(int signal);

private:
    QSocketNotifier* m_notifier = nullptr; // child of this object
};
