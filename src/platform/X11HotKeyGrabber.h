#pragma once

#include "HotKeyGrabber.h"
#include "KeyRepeatFilter.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMap>

/// Hot keys on X11: a passive key grab on the root window of the display Qt uses, taken once
/// for every combination of the lock keys (Caps Lock, Num Lock, Scroll Lock), so a shortcut
/// works whatever lights are on. When the keyboard mapping changes (another layout, a remapped
/// key), the letters are looked up again and taken on their new keys.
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
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers requested;
        quint8 keycode = 0;
        quint16 modifiers = 0;
        QList<quint16> lockVariants; ///< the lock masks grabbed along with the combination
    };
    bool ensureKeyboardFacts();
    /// Whether the event says the keyboard mapping changed.
    bool isMappingChange(const quint8* event) const;
    /// Forgets what was worked out from the old mapping and, once the events of this change are
    /// all in, takes every held combination again on its new key.
    void mappingChanged();
    void regrabAll();

    QMap<quint32, Grab> m_grabs;
    bool m_factsKnown = false;
    bool m_regrabPending = false;
    quint8 m_xkbFirstEvent = 0; ///< 0: the server has no keyboard extension
    quint16 m_altMask = 0;
    quint16 m_metaMask = 0;
    quint16 m_numLockMask = 0;
    quint16 m_scrollLockMask = 0;
    QMap<quint32, quint8> m_keycodeOfKeysym;
    KeyRepeatFilter m_repeats;
};
