#pragma once

#include "HotKeyGrabber.h"

#include <QMap>
#include <QSet>

/// A grabber for tests: records what is held and refuses the combinations it is told are taken.
class FakeHotKeyGrabber final : public HotKeyGrabber {
    Q_OBJECT
public:
    struct Grab {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };

    bool grab(quint32 id, Qt::Key key, Qt::KeyboardModifiers modifiers) override
    {
        ++grabCalls;
        if (takenElsewhere.contains(key))
            return false;
        held.insert(id, {key, modifiers});
        return true;
    }
    void ungrab(quint32 id) override { held.remove(id); }
    void press(quint32 id) { Q_EMIT pressed(id); }

    QMap<quint32, Grab> held;
    QSet<Qt::Key> takenElsewhere;
    int grabCalls = 0;
};
