#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GlobalShortcutService;
class HotKeyGrabber;

/// The five desktop-wide shortcuts: holds the bindings, takes their combinations while enabled
/// and runs a binding's action on the next turn of the event loop after its press. On X11 the
/// combinations are grabbed on the X server (all, or each one that no other program holds). On
/// Wayland the desktop's shortcut service registers them when it offers one, and nothing is
/// grabbed then (the compositor may pass the same press to X clients as well); without one the X
/// grab stays, and works only while an X11 window has the keyboard.
class HotKeys final : public QObject {
    Q_OBJECT
public:
    struct Binding {
        quint32 id = 0;
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers;
        QString label;
        std::function<void()> action;
        /// The id the desktop's shortcut service knows it by, and the text it shows for it.
        QString name;
        QString description;
    };
    /// How the shortcuts reach Tessaly.
    enum class Route {
        x11,          ///< X grabs in an X11 session
        pending,      ///< waiting for the desktop's shortcut service to answer
        service,      ///< the desktop's shortcut service
        x11FocusOnly, ///< X grabs in a Wayland session: only while an X11 window has focus
    };

    /// In test mode nothing is ever grabbed. The grabber is owned from here on.
    HotKeys(std::unique_ptr<HotKeyGrabber> grabber, bool testMode, QObject* parent = nullptr);
    ~HotKeys() override;

    /// Meta+Alt+E, W, G, T and K, in that order, with the given actions.
    static QList<Binding> standardBindings(std::function<void()> toggleEditing,
                                           std::function<void()> toggleHidden,
                                           std::function<void()> openStudio,
                                           std::function<void()> tidy,
                                           std::function<void()> enterWidgets);

    /// The desktop's shortcut service, asked before anything is grabbed (a Wayland session);
    /// owned from here on. Set before enabling.
    void setService(std::unique_ptr<GlobalShortcutService> service);

    const QList<Binding>& bindings() const { return m_bindings; }
    void setBindings(const QList<Binding>& bindings);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    Route route() const;
    /// The keys of a binding as they stand: the desktop's words for them when its service holds
    /// them (the user may have rebound them there; empty when it gave none), else the binding's
    /// label.
    QString keysOf(quint32 id) const;
    /// The labels of the bindings in force, and of those another program holds.
    QStringList registeredLabels() const;
    QStringList failedLabels() const { return m_failed; }

Q_SIGNALS:
    /// The set of combinations that could not be taken changed.
    void failuresChanged();
    /// route() or keysOf() changed.
    void routeChanged();

private:
    void apply();
    /// The labels of the combinations that could not be taken.
    QStringList grabAll();
    void releaseAll();
    void run(quint32 id);
    void runSoon(quint32 id);

    std::unique_ptr<HotKeyGrabber> m_grabber;
    std::unique_ptr<GlobalShortcutService> m_service;
    const bool m_testMode;
    QList<Binding> m_bindings;
    QList<quint32> m_registered;
    QStringList m_failed;
    bool m_enabled = false;
    bool m_probed = false;
    bool m_serviceFailed = false;
    bool m_serviceHolds = false;
};
