#pragma once

#include "NotifierPixmap.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>

#include <functional>

/// Tessaly's own StatusNotifier item (org.kde.StatusNotifierItem at /StatusNotifierItem on the
/// connection it is given), for a tray host that appears after the toolkit settled for the
/// embedded tray icon, which it decides once per process. The host draws the icon; a click
/// calls `activate`, a right click `contextMenu`, each with the screen position the host gives.
class NotifierItem final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(quint32 WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(NotifierPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ iconName)
    Q_PROPERTY(QString AttentionIconName READ iconName)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    static constexpr const char* path = "/StatusNotifierItem";

    struct Hooks {
        std::function<void(QPoint)> activate;
        std::function<void(QPoint)> contextMenu;
    };
    NotifierItem(QDBusConnection bus, Hooks hooks, QObject* parent = nullptr);
    ~NotifierItem() override;

    /// Whether the object is on the bus.
    bool isExported() const { return m_exported; }
    /// Tells the StatusNotifier watcher about the item (again: a watcher that restarted forgot
    /// it); false when the request could not be sent.
    bool registerWithWatcher();
    /// The icon at every size, and the text beside it.
    void setIcon(const QList<QImage>& sizes);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("tessaly"); }
    QString title() const { return QStringLiteral("Tessaly"); }
    QString status() const { return QStringLiteral("Active"); }
    quint32 windowId() const { return 0; }
    QString iconName() const { return {}; }
    NotifierPixmaps iconPixmap() const { return m_pixmaps; }
    bool itemIsMenu() const { return false; }
    /// The exported menu the host draws itself; without one the host calls ContextMenu.
    QDBusObjectPath menu() const { return QDBusObjectPath(m_menuPath); }
    void setMenuPath(const QString& path) { m_menuPath = path; }

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

Q_SIGNALS:
    void NewIcon();
    void NewTitle();
    void NewStatus(const QString& status);

private:
    QDBusConnection m_bus;
    Hooks m_hooks;
    NotifierPixmaps m_pixmaps;
    QString m_menuPath = QStringLiteral("/NO_DBUSMENU");
    bool m_exported = false;
};
