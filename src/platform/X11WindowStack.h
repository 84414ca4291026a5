#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSet>

struct xcb_connection_t;

/// The top-level windows of the display (the root window's children: window-manager frames,
/// unmanaged windows, menus), bottom to top, with where they are and whether they are shown.
/// Kept from the server's structure events on Qt's own connection: windows that move, restack,
/// map or unmap cost no requests; the stack is read whole at the start and again after a new
/// top-level window appears (a rare event next to moves). Main thread only.
class X11WindowStack final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    struct Window final {
        quint32 id = 0;
        /// Root coordinates in device pixels, borders included.
        QRect geometry;
        bool mapped = false;
        /// False for input-only windows, which show nothing.
        bool drawn = true;
        bool operator==(const Window&) const = default;
    };

    /// The stack of the display Qt uses, started on first use; nullptr when the program does
    /// not run on X11.
    static X11WindowStack* instance();
    ~X11WindowStack() override;

    /// Bottom to top.
    const QList<Window>& windows();
    /// The top-level window that holds `window` (the window itself when it is one); 0 when it
    /// is gone. Asks the server the first time only, and again after the window is reparented.
    quint32 topLevelOf(quint32 window);
    /// Requests sent to the server so far: the start, re-reads after a lost track, look-ups.
    quint64 requestCount() const { return m_requests; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    /// Some top-level window moved, restacked, appeared or went away.
    void changed();

private:
    X11WindowStack(xcb_connection_t* connection, quint32 root);
    void reread();
    int indexOf(quint32 id) const;
    /// Whether this program's own connection created the window.
    bool isOwn(quint32 window) const;
    /// Asks for a top-level window's own structure events (see reread).
    void selectStructure(quint32 window);
    void forgetTopLevel(quint32 window);
    void handle(const void* event);

    xcb_connection_t* m_connection;
    quint32 m_root;
    quint32 m_ownIdBase = 0;
    quint32 m_ownIdMask = 0;
    QList<Window> m_windows;
    QHash<quint32, quint32> m_topOf;
    /// Top-level windows of other programs whose structure events this stack selected.
    QSet<quint32> m_selected;
    /// Events older than the last full read describe a state it already holds.
    quint32 m_readSequence = 0;
    bool m_lost = true;
    quint64 m_requests = 0;
};
