#pragma once

#include "DBusMenuTypes.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

/// One flat QMenu on the bus as com.canonical.dbusmenu, so a StatusNotifier host draws it
/// itself: item n is the menu's n-th action (1-based; 0 is the root). The host is told of a new
/// layout whenever an action's text or state changes; `aboutToShow` runs when it is about to
/// open the menu. The menu is asked for with the host's first call, not before: most sessions
/// never open it.
class MenuExporter final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    static constexpr const char* path = "/MenuBar";

    MenuExporter(QDBusConnection bus, std::function<QMenu&()> menu,
                 std::function<void()> aboutToShow, QObject* parent = nullptr);
    ~MenuExporter() override;

    bool isExported() const { return m_exported; }
    /// The menu's layout as the bus sends it: the root and an item per action.
    DBusMenuLayout layout();

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   DBusMenuLayout& layout);
    DBusMenuItemPropertiesList GetGroupProperties(const QList<int>& ids,
                                                  const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const DBusMenuEventList& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    void LayoutUpdated(uint revision, int parent);

private:
    /// The menu, asked for on first use.
    QMenu* menu();
    QAction* action(int id);
    QVariantMap properties(int id);
    void changed();

    QDBusConnection m_bus;
    std::function<QMenu&()> m_menuSource;
    QPointer<QMenu> m_menu;
    std::function<void()> m_aboutToShow;
    uint m_revision = 1;
    bool m_exported = false;
};
