#pragma once

#include <QObject>

/// When nobody can see the desktop: displays asleep, the login session switched away, the
/// screen locked. Each sleep, resign or lock is followed by its wake, become-active or unlock
/// (they report changes of state, never the same state twice). Tests emit the signals of a
/// plain instance; the Linux source is LogindSessionSignals.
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
