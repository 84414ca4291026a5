#pragma once

#include "GlobalShortcutService.h"

#include <QDBusConnection>
#include <QSet>

class QDBusMessage;

/// The desktop portal's GlobalShortcuts interface on the session bus. Found by reading the
/// interface's version (a portal without a backend for it does not export it). The shortcuts go
/// with CreateSession, under a fixed session token so the desktop keeps the user's keys for them
/// from one run to the next; BindShortcuts is never called (some backends open their settings
/// page for it and bind nothing). Activated reaches every listener of the bus: only those for
/// this object's own session count.
class GlobalShortcutsPortal final : public GlobalShortcutService {
    Q_OBJECT
public:
    explicit GlobalShortcutsPortal(QDBusConnection bus, QObject* parent = nullptr);
    ~GlobalShortcutsPortal() override;

    void probe() override;
    Availability availability() const override { return m_availability; }
    void registerShortcuts(const QList<Shortcut>& shortcuts) override;
    void unregisterShortcuts() override;
    QMap<QString, QString> triggers() const override { return m_triggers; }

    /// The session, once the portal made it; empty before.
    QString sessionHandle() const { return m_session; }

    /// The portal's words for a letter with modifiers: Meta+Alt+E is "LOGO+ALT+e".
    static QString preferredTrigger(Qt::Key key, Qt::KeyboardModifiers modifiers);
    /// Where the portal answers a request made with `token` by the client named `uniqueName`.
    static QString requestPath(const QString& uniqueName, const QString& token);
    /// The session token: fixed, so the desktop finds the user's keys again next time.
    static QString sessionToken();

private Q_SLOTS:
    void onResponse(const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);
    void onShortcutsChanged(const QDBusMessage& message);

private:
    enum class Ask { CreateSession, ListShortcuts };
    /// Listens for the Response at the request path first, so no answer can come too soon.
    QString expectResponse(Ask ask);
    void dropRequest(const QString& path);
    void closeSession();
    void takeTriggers(const QVariant& shortcuts);
    void fail(const QString& reason);

    QDBusConnection m_bus;
    Availability m_availability = Availability::Unknown;
    QString m_session;
    QMap<QString, Ask> m_requests; ///< request path → what was asked
    QMap<QString, QString> m_triggers;
    QSet<QString> m_ids; ///< the ids registered
    int m_nextToken = 0;
    bool m_listening = false;
};
