#pragma once

#include <QObject>

/// Takes key combinations for the whole desktop, whichever window has the keyboard, and reports
/// their presses. One grab per id.
class HotKeyGrabber : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Takes `key` (a letter) with `modifiers` under `id`; false when another program holds the
    /// combination or the windowing system offers no such grab.
    virtual bool grab(quint32 id, Qt::Key key, Qt::KeyboardModifiers modifiers) = 0;
    /// Lets go of the combination taken under `id`, if any.
    virtual void ungrab(quint32 id) = 0;

Q_SIGNALS:
    void pressed(quint32 id);
};
