#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

/// Desktop-wide shortcuts registered as one set with a service of the desktop (on Wayland the
/// compositor owns the keyboard, so only it can hand out such keys). The desktop decides the
/// keys in the end and the user may rebind them, so what it reports is what to show.
class GlobalShortcutService : public QObject {
    Q_OBJECT
public:
    struct Shortcut {
        QString id;
        QString description;
        /// The keys asked for, in the portal's words ("LOGO+ALT+e").
        QString preferredTrigger;
        bool operator==(const Shortcut&) const = default;
    };
    enum class Availability { Unknown, Absent, Present };

    using QObject::QObject;

    /// Asks whether the desktop offers the service; availabilityKnown() follows.
    virtual void probe() = 0;
    virtual Availability availability() const = 0;
    /// Registers the set, replacing any registered before; registered() or failed() follows.
    virtual void registerShortcuts(const QList<Shortcut>& shortcuts) = 0;
    /// Lets go of the set; nothing is activated after this.
    virtual void unregisterShortcuts() = 0;
    /// The keys the desktop assigned, by shortcut id, as the desktop words them ("Meta+Alt+E");
    /// empty for a shortcut it gave no keys (another program holds them), missing for one it
    /// did not report on.
    virtual QMap<QString, QString> triggers() const = 0;

Q_SIGNALS:
    void availabilityKnown();
    void registered();
    /// The desktop refused the set or could not be asked; the reason in words.
    void failed(const QString& reason);
    void triggersChanged();
    void activated(const QString& id);
};
