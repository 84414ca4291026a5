#pragma once

#include "HotKeyGrabber.h"
#include "KeyRepeatFilter.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMap>

/// Hot keys on X11: a passive key grab on the root window of the display Qt uses, taken once
/// for every combination of the lock keys (Caps Lock, Num Lock, Scroll Lock), so a shortcut
/// works whatever lights are on.
class X11HotKeyGrabber final : public HotKeyGrabber, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11HotKeyGrabber(QObject* parent = nullptr);
    ~X11HotKeyGrabber() override;

    bool grab(quint32 id, Qt::Key key, Qt::KeyboardModifiers modifiers) override;
    void ungrab(quint32 id) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        quint8 keycode = 0;
        quint16 modifiers = 0;
        QList<quint16> lockVariants; ///< the lock masks grabbed along with the combination
    };
    bool ensureKeyboardFacts();

    QMap<quint32, Grab> m_grabs;
    bool m_factsKnown = false;
    quint16 m_altMask = 0;
    quint16 m_metaMask = 0;
    quint16 m_numLockMask = 0;
    quint16 m_scrollLockMask = 0;
    QMap<quint32, quint8> m_keycodeOfKeysym;
    KeyRepeatFilter m_repeats;
};
