#pragma once

#include <QHash>
#include <QtGlobal>

/// Tells a physical key press from the presses the X server makes up while a key is held.
/// Without detectable auto-repeat a held key arrives as release/press pairs sharing one time
/// stamp; with it (some other part of the process may turn it on for the whole connection) as
/// presses with no release between. Either way only the first press counts.
class KeyRepeatFilter final {
public:
    /// Whether a press of `keycode` at `time` (server milliseconds) is a new physical press.
    bool press(quint8 keycode, quint32 time);
    void release(quint8 keycode, quint32 time);
    /// Forgets every key, as when the grabs are given up.
    void clear() { m_keys.clear(); }

private:
    struct Key {
        bool down = false;
        quint32 releasedAt = 0;
        bool released = false;
    };
    QHash<quint8, Key> m_keys;
};
