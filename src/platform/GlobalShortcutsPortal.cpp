/*
 * Registers the shortcut set with the portal over D-Bus and turns its answers into the service's
 * signals. Each request gets two answers: the method reply, used here to notice a failed call, and
 * a Response signal on a request path worked out beforehand, which carries the outcome.
 * registerShortcuts() closes the old session and sends CreateSession; onResponse() then stores the
 * session handle, takes the keys and asks again with ListShortcuts. m_requests ties each awaited
 * path to its question, while m_session and m_ids decide which later signals count. Method calls
 * are asynchronous, so results need a running event loop.
 */
#include "GlobalShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString desktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// The portal's a(sa{sv}): a shortcut id with its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// The fields must go out in this order, string first and then the property map, to match the
// (sa{sv}) structure; the reading operator below mirrors it.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerTypes()
{
    // The static initializer runs once, however many portal objects are made. Qt needs the types
    // registered before it can marshal the list put into the CreateSession options.
    static const bool done = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(done);
}

/// A list of shortcuts as the bus delivers it; nothing when it has another shape.
QList<PortalShortcut> shortcutsFrom(const QVariant& value)
{
    QList<PortalShortcut> out;
    if (!value.canConvert<QDBusArgument>())
        return out;
    const auto argument = value.value<QDBusArgument>();
    // Checked before extraction, because the reading operator takes the structure for granted.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})"))
        return out;
    argument >> out;
    return out;
}

// A handle can come as an object path or as a plain string; both are brought to text here so that
// they can be compared with m_session.
QString pathText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace


GlobalShortcutsPortal::GlobalShortcutsPortal(QDBusConnection bus, QObject* parent)
    : GlobalShortcutService(parent), m_bus(std::move(bus))
{
    registerTypes();
}

GlobalShortcutsPortal::~GlobalShortcutsPortal()
{
    closeSession();
}

QString GlobalShortcutsPortal::preferredTrigger(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QStringList parts;
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    // The key is named by its keysym: lower case for a letter.
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return QString();
    // Ctrl+Shift+B: Key_B - Key_A is 1, so the letter is b and the result "CTRL+SHIFT+b". A key
    // outside A to Z has already returned an empty string, whatever its modifiers.
    parts << QString(QChar(u'a' + (key - Qt::Key_A)));
    return parts.join(u'+');
}

QString GlobalShortcutsPortal::requestPath(const QString& uniqueName, const QString& token)
{
    // The client ":1.42" with the token "tessaly3" gives the sender "1_42" and a path ending in
    // "/request/1_42/tessaly3".
    QString sender = uniqueName;
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return desktopPath + QStringLiteral("/request/") + sender + u'/' + token;
}

QString GlobalShortcutsPortal::sessionToken() { return QStringLiteral("tessaly"); }

void GlobalShortcutsPortal::probe()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, desktopPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << interface << QStringLiteral("version");
    // The portal may be started for this call: give it time.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get, 20000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // An error or a timeout counts as version 0 and so as Absent; availabilityKnown() follows
        // in either case.
        const uint version = reply.isValid() ? reply.value().variant().toUInt() : 0;
        m_availability = version > 0 ? Availability::Present : Availability::Absent;
        Q_EMIT availabilityKnown();
    });
}

QString GlobalShortcutsPortal::expectResponse(Ask ask)
{
    // The counter gives each request its own path, "tessaly1" first, so that answers to different
    // requests can be told apart.
    const QString token = QStringLiteral("tessaly%1").arg(++m_nextToken);
    const QString path = requestPath(m_bus.baseService(), token);
    m_bus.connect(service, path, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(QDBusMessage)));
    m_requests.insert(path, ask);
    return token;
}

void GlobalShortcutsPortal::dropRequest(const QString& path)
{
    // remove() returns how many entries went, so dropping a path a second time does nothing and
    // each subscription is undone once.
    if (m_requests.remove(path))
        m_bus.disconnect(service, path, requestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(QDBusMessage)));
}

void GlobalShortcutsPortal::registerShortcuts(const QList<Shortcut>& shortcuts)
{
    // Comes first because it also clears the pending requests and the ids: a late Response for the
    // earlier set is then no longer recognised. The session token is the same each time, so the
    // old session's Close is sent before the new CreateSession.
    closeSession();
    // These two subscriptions outlive the session, so the flag keeps a second registration from
    // connecting the slots twice and handling each signal twice.
    if (!m_listening) {
        m_bus.connect(service, desktopPath, interface, QStringLiteral("Activated"), this,
                      SLOT(onActivated(QDBusMessage)));
        m_bus.connect(service, desktopPath, interface, QStringLiteral("ShortcutsChanged"), this,
                      SLOT(onShortcutsChanged(QDBusMessage)));
        m_listening = true;
    }
    QList<PortalShortcut> entries;
    m_ids.clear();
    for (const Shortcut& shortcut : shortcuts) {
        QVariantMap properties{{QStringLiteral("description"), shortcut.description}};
        // Without a wish for keys the property is left out rather than sent empty.
        if (!shortcut.preferredTrigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), shortcut.preferredTrigger);
        entries.append({shortcut.id, properties});
        m_ids.insert(shortcut.id);
    }
    // expectResponse() subscribes while the options are being built, which is before the call
    // below is sent.
    const QVariantMap options{
        {QStringLiteral("handle_token"), expectResponse(Ask::CreateSession)},
        {QStringLiteral("session_handle_token"), sessionToken()},
        {QStringLiteral("shortcuts"), QVariant::fromValue(entries)}};
    QDBusMessage create =
        QDBusMessage::createMethodCall(service, desktopPath, interface, QStringLiteral("CreateSession"));
    create << options;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(create), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        // A valid reply needs nothing more here, as the outcome comes to onResponse(). On an error
        // the request is dropped before fail() emits, so that a handler which registers again at
        // once does not lose its new request.
        if (!reply.isValid()) {
            const QList<QString> asked = m_requests.keys(Ask::CreateSession);
            for (const QString& path : asked)
                dropRequest(path);
            fail(reply.error().message());
        }
    });
}

void GlobalShortcutsPortal::unregisterShortcuts()
{
    closeSession();
}

void GlobalShortcutsPortal::closeSession()
{
    // A copy of the keys, since dropRequest() changes the map during the loop.
    const QStringList pending = m_requests.keys();
    for (const QString& path : pending)
        dropRequest(path);
    // Cleared even when there is no session yet, as when CreateSession is still unanswered.
    m_ids.clear();
    if (m_session.isEmpty())
        return;
    // Sent without waiting for the reply, which lets the destructor use it too. The handle is
    // cleared only after it has served as the call's path.
    m_bus.asyncCall(QDBusMessage::createMethodCall(service, m_session, sessionInterface,
                                                   QStringLiteral("Close")));
    m_session.clear();
}

void GlobalShortcutsPortal::fail(const QString& reason)
{
    // Before the signal, because a handler may register a new set at once and its ids must
    // survive.
    m_ids.clear();
    Q_EMIT failed(reason);
}

void GlobalShortcutsPortal::onResponse(const QDBusMessage& message)
{
    const auto it = m_requests.constFind(message.path());
    if (it == m_requests.constEnd() || message.arguments().size() < 2)
        return;
    // Copied out first: dropRequest() removes the entry and makes the iterator invalid.
    const Ask ask = *it;
    dropRequest(message.path());
    const uint response = message.arguments().at(0).toUInt();
    const QVariantMap results = qdbus_cast<QVariantMap>(message.arguments().at(1));
    // The set is already registered by now, so a refused listing keeps the keys known so far and
    // does not report failed().
    if (ask == Ask::ListShortcuts) {
        if (response == 0)
            takeTriggers(results.value(QStringLiteral("shortcuts")));
        return;
    }
    // 0 is success and 1 a cancellation; other values are reported as a refusal.
    if (response != 0) {
        fail(response == 1 ? QStringLiteral("The desktop's shortcut service was cancelled.")
                           : QStringLiteral("The desktop's shortcut service refused the shortcuts."));
        return;
    }
    m_session = pathText(results.value(QStringLiteral("session_handle")));
    if (m_session.isEmpty()) {
        fail(QStringLiteral("The desktop's shortcut service made no session."));
        return;
    }
    // Taken before registered() is emitted, so its handlers already see the keys in triggers().
    takeTriggers(results.value(QStringLiteral("shortcuts")));
    Q_EMIT registered();
    // What the desktop holds now, which may differ from what was asked (kept from an earlier
    // run, rebound by the user).
    QDBusMessage list = QDBusMessage::createMethodCall(service, desktopPath, interface,
                                                       QStringLiteral("ListShortcuts"));
    list << QVariant::fromValue(QDBusObjectPath(m_session))
         << QVariantMap{{QStringLiteral("handle_token"), expectResponse(Ask::ListShortcuts)}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(list), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        // Only the wait is given up; the registration stands with the keys from CreateSession.
        if (watcher->isError()) {
            const QList<QString> asked = m_requests.keys(Ask::ListShortcuts);
            for (const QString& path : asked)
                dropRequest(path);
        }
    });
}

void GlobalShortcutsPortal::takeTriggers(const QVariant& shortcuts)
{
    const QList<PortalShortcut> list = shortcutsFrom(shortcuts);
    // Also the case when the answer has no list or one of another shape; the known keys then stay.
    if (list.isEmpty())
        return;
    QMap<QString, QString> triggers;
    for (const PortalShortcut& shortcut : list) {
        const QString text =
            shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        // Ids outside the current set are skipped. One without a trigger_description is kept with
        // an empty text, meaning no keys.
        if (m_ids.contains(shortcut.id))
            triggers.insert(shortcut.id, text);
    }
    // A listing that repeats the keys from CreateSession therefore causes no second
    // triggersChanged().
    if (triggers == m_triggers)
        return;
    m_triggers = triggers;
    Q_EMIT triggersChanged();
}

void GlobalShortcutsPortal::onActivated(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    // The size is checked before at(0) and at(1) are used. The test for an empty session keeps a
    // signal without a usable handle from matching while no session exists.
    if (m_session.isEmpty() || args.size() < 2 || pathText(args.at(0)) != m_session)
        return;
    const QString id = args.at(1).toString();
    if (m_ids.contains(id))
        Q_EMIT activated(id);
}

void GlobalShortcutsPortal::onShortcutsChanged(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    if (m_session.isEmpty() || args.size() < 2 || pathText(args.at(0)) != m_session)
        return;
    // The list replaces the whole map, so an id missing from it loses its entry.
    takeTriggers(args.at(1));
}
