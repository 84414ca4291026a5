#pragma once

#include <QObject>

/// When nobody can see the desktop: displays asleep, the login session switched away, the
/// screen locked. Each sleep or resign is followed by its wake or become-active. Tests emit the
/// signals of a plain instance; the Linux source is LogindSessionSignals.
class SessionSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void screensDidSleep();
    void screensDidWake();
    void sessionDidResignActive();
    void sessionDidBecomeActive();
    void screenIsLocked();
    void screenIsUnlocked();
};
