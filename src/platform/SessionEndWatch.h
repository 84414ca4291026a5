#pragma once

#include "SessionEnd.h"

#include <QDBusConnection>
#include <QObject>

/// Feeds a SessionEnd from what the session says: the session manager's save requests and its
/// request to quit (which the toolkit delivers to the application object as a spontaneous Quit
/// event, unlike the program's own quit), and logind's PrepareForShutdown on `logindBus`.
class SessionEndWatch final : public QObject {
    Q_OBJECT
public:
    /// `application` receives the session's Quit event (the application object; a plain object
    /// in tests). Save requests are followed when it is a QGuiApplication.
    SessionEndWatch(QObject* application, QDBusConnection logindBus, QObject* parent = nullptr);
    ~SessionEndWatch() override;

    bool poweringOff() const { return m_state.poweringOff(); }
    /// Whether the subscription to logind's signal was accepted.
    bool watchesLogind() const { return m_logind; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void onPrepareForShutdown(bool starting);

private:
    QObject* m_application; // observed, not owned
    QDBusConnection m_bus;
    bool m_logind = false;
    SessionEnd m_state;
};
