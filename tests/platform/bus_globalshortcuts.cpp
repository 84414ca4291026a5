// The desktop portal's global shortcuts, against a portal of the test's own on a private session
// bus: what CreateSession carries, every answer the portal may give, the keys it reports (and
// changes later), Activated heard only for our own session, and no portal without a version.
#include "GlobalShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// One shortcut as it travels on D-Bus: a structure of an id and a map of named properties. A QList
// of these is the array that both the request and the answers carry. The two stream operators
// below give QtDBus the wire form, so they must handle the same fields in the same order.
struct Entry {
    QString id;
    QVariantMap properties;
};
QDBusArgument& operator<<(QDBusArgument& a, const Entry& e)
{
    a.beginStructure();
    a << e.id << e.properties;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Entry& e)
{
    a.beginStructure();
    a >> e.id >> e.properties;
    a.endStructure();
    return a;
}

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// connectToBus hands back the existing connection when the name is already in use, so each call
// here speaks as the same peer. That peer has a unique bus name different from sessionBus(), on
// which the client under test listens.
QDBusConnection portalPeer()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                         QStringLiteral("portal-peer"));
}

// Turns id → key text into the portal's list, in the map's key order: {"edit": "F9"} becomes one
// entry "edit" with description "d" and trigger_description "F9". An empty key text still gives an
// entry, which stands for a shortcut that has no key.
QList<Entry> withTriggers(const QMap<QString, QString>& triggers)
{
    QList<Entry> out;
    for (auto it = triggers.cbegin(); it != triggers.cend(); ++it)
        out.append({it.key(), {{QStringLiteral("description"), QStringLiteral("d")},
                               {QStringLiteral("trigger_description"), it.value()}}});
    return out;
}
} // namespace

/// The portal's GlobalShortcuts as xdg-desktop-portal offers it, answering each request with a
/// Response signal on the request's path.
class FakeShortcutsPortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    // Readable on the bus only when the object is registered with ExportAllProperties; publish()
    // can leave it out to play a portal without a version.
    uint version() const { return 1; }

    // The code sent with the answer to CreateSession: 0 is success, anything else goes out with no
    // results. ListShortcuts does not look at it.
    uint response = 0;
    // The keys told in CreateSession's answer and those told by ListShortcuts are kept apart, so a
    // test can make them differ and see which one the client ends up with.
    QMap<QString, QString> createTriggers;
    QMap<QString, QString> listTriggers;
    QVariantMap createOptions;
    QList<Entry> asked;
    int bindCalls = 0;
    QString caller;
    // Handed out as it stands, not built from the client's session_handle_token, so the token has
    // to be checked separately in createOptions.
    const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/1_9/tessaly");

    void respond(const QString& path, uint code, const QVariantMap& results)
    {
        // The signal waits for the event loop, so the method call has returned its request path
        // first. Everything is captured by value because the caller's path and results are gone by
        // the time the timer fires.
        QTimer::singleShot(0, this, [path, code, results] {
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            signal << code << results;
            portalPeer().send(signal);
        });
    }
    // Sent from the peer that owns the portal's name. The arguments must have the order and the
    // exact D-Bus types of the named signal, since nothing converts them here.
    void emitSignal(const char* name, const QVariantList& arguments)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(portalPath, shortcutsInterface, QString::fromLatin1(name));
        signal.setArguments(arguments);
        portalPeer().send(signal);
    }
    // Works out the path on which the client expects its Response: sender ":1.42" loses the colon
    // and turns its dot into an underscore, so with token "t7" the path ends in
    // "/request/1_42/t7". The options must hold a handle_token, or the last element is empty.
    static QString requestPath(const QDBusMessage& message, const QVariantMap& options)
    {
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        return portalPath + QStringLiteral("/request/") + sender + u'/' +
               options.value(QStringLiteral("handle_token")).toString();
    }

public Q_SLOTS:
    // QtDBus fills in the trailing QDBusMessage itself; it is not part of the method's D-Bus
    // signature. It is needed here for the caller's unique name, from which the request path is
    // made.
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message)
    {
        createOptions = options;
        caller = message.service();
        asked.clear();
        // An array of structures inside a variant arrives still marshalled, as a QDBusArgument,
        // and has to be streamed out by hand.
        options.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> asked;
        const QString path = requestPath(message, options);
        QVariantMap results;
        if (response == 0) {
            results.insert(QStringLiteral("session_handle"), session);
            results.insert(QStringLiteral("shortcuts"),
                           QVariant::fromValue(withTriggers(createTriggers)));
        }
        respond(path, response, results);
        return QDBusObjectPath(path);
    }
    // Succeeds whatever `response` says, and takes any session handle.
    QDBusObjectPath ListShortcuts(const QDBusObjectPath&, const QVariantMap& options,
                                  const QDBusMessage& message)
    {
        const QString path = requestPath(message, options);
        respond(path, 0,
                {{QStringLiteral("shortcuts"), QVariant::fromValue(withTriggers(listTriggers))}});
        return QDBusObjectPath(path);
    }
    // Counts the call and sends no Response: a client that waited for one would wait in vain.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath&, const QVariantMap&, const QString&,
                                  const QVariantMap&)
    {
        ++bindCalls;
        return QDBusObjectPath(portalPath + QStringLiteral("/request/x/bind"));
    }
};

class TestGlobalShortcutsPortal final : public QObject {
    Q_OBJECT
    FakeShortcutsPortal m_portal;

    // Id, description and preferred trigger. The order matters: the tests look at the received
    // list by index, "edit" at 0 and "hide" at 1.
    static QList<GlobalShortcutService::Shortcut> ours()
    {
        return {{"edit", "Edit layout", "LOGO+ALT+e"}, {"hide", "Hide / show all widgets", "LOGO+ALT+w"}};
    }

    // Puts the fake on the bus with the chosen parts exported. The object stays registered from
    // one test to the next, and a path already taken cannot be registered again, so the old
    // registration goes first.
    void publish(QDBusConnection::RegisterOptions what)
    {
        QDBusConnection peer = portalPeer();
        peer.unregisterObject(portalPath);
        QVERIFY(peer.registerObject(portalPath, &m_portal, what));
        QVERIFY(peer.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "needs a session bus (run under dbus-run-session)");
        // Must come before any message with entries is sent: QtDBus cannot marshal a type it has
        // not been told of. The element type is registered before the list made of it.
        qDBusRegisterMetaType<Entry>();
        qDBusRegisterMetaType<QList<Entry>>();
    }
    // Runs before each test and each data row, as they share one portal. What CreateSession
    // records is not reset here; the next call overwrites it.
    void init()
    {
        m_portal.response = 0;
        m_portal.createTriggers = {{"edit", "Meta+Alt+E"}, {"hide", ""}};
        m_portal.listTriggers = m_portal.createTriggers;
        m_portal.bindCalls = 0;
    }

    void portalWords_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("Meta+Alt+E") << int(Qt::Key_E) << int(Qt::MetaModifier | Qt::AltModifier)
                                    << "LOGO+ALT+e";
        QTest::newRow("Ctrl+Shift+K") << int(Qt::Key_K)
                                      << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << "CTRL+SHIFT+k";
        // A key the portal words do not cover gives an empty trigger as a whole, not "ALT+" with
        // the key left out.
        QTest::newRow("not a letter") << int(Qt::Key_F1) << int(Qt::AltModifier) << "";
    }
    void portalWords()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, trigger);
        QCOMPARE(GlobalShortcutsPortal::preferredTrigger(Qt::Key(key),
                                                         Qt::KeyboardModifiers(modifiers)),
                 trigger);
        // The same path the fake computes in its own requestPath. If the two disagreed, the client
        // would listen where no Response is sent.
        QCOMPARE(GlobalShortcutsPortal::requestPath(":1.42", "t7"),
                 QStringLiteral("/org/freedesktop/portal/desktop/request/1_42/t7"));
    }

    void withoutAVersionThereIsNoPortal()
    {
        publish(QDBusConnection::ExportAllSlots); // the interface's methods, but no version
        GlobalShortcutsPortal portal(QDBusConnection::sessionBus());
        QSignalSpy known(&portal, &GlobalShortcutService::availabilityKnown);
        portal.probe();
        QVERIFY(known.wait(5000));
        QCOMPARE(portal.availability(), GlobalShortcutService::Availability::Absent);
    }

    void everyAnswerOfThePortal_data()
    {
        QTest::addColumn<uint>("response");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("success") << 0u << true;
        QTest::newRow("cancelled by the user") << 1u << false;
        QTest::newRow("ended another way") << 2u << false;
    }
    void everyAnswerOfThePortal()
    {
        QFETCH(uint, response);
        QFETCH(bool, accepted);
        // With the properties exported the version can be read, so the probe finds the portal in
        // each row; the response code plays no part until shortcuts are registered.
        publish(QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
        m_portal.response = response;
        GlobalShortcutsPortal portal(QDBusConnection::sessionBus());
        QSignalSpy known(&portal, &GlobalShortcutService::availabilityKnown);
        portal.probe();
        QVERIFY(known.wait(5000));
        QCOMPARE(portal.availability(), GlobalShortcutService::Availability::Present);

        QSignalSpy registered(&portal, &GlobalShortcutService::registered);
        QSignalSpy failed(&portal, &GlobalShortcutService::failed);
        portal.registerShortcuts(ours());
        // Waits for whichever outcome comes, so a wrong one fails at the next line at once instead
        // of running into a timeout.
        QTRY_COMPARE(registered.size() + failed.size(), 1);
        QCOMPARE(registered.size(), accepted ? 1 : 0);
        QCOMPARE(portal.sessionHandle().isEmpty(), !accepted);
        // What went with CreateSession: a fixed session token, and the shortcuts themselves.
        QCOMPARE(m_portal.caller, QDBusConnection::sessionBus().baseService());
        QCOMPARE(m_portal.createOptions.value("session_handle_token").toString(),
                 QStringLiteral("tessaly"));
        QVERIFY(!m_portal.createOptions.value("handle_token").toString().isEmpty());
        QCOMPARE(m_portal.asked.size(), 2);
        QCOMPARE(m_portal.asked[0].id, QStringLiteral("edit"));
        QCOMPARE(m_portal.asked[0].properties.value("description").toString(),
                 QStringLiteral("Edit layout"));
        QCOMPARE(m_portal.asked[1].properties.value("preferred_trigger").toString(),
                 QStringLiteral("LOGO+ALT+w"));
        // The whole map is compared, including "hide" with its empty key. init() made the list's
        // keys equal to these, so an answer from ListShortcuts changes nothing here.
        if (accepted)
            QCOMPARE(portal.triggers(), m_portal.createTriggers);
        else
            QVERIFY(portal.triggers().isEmpty());
        // A call that should not come cannot be waited for, so a late BindShortcuts gets a moment
        // to arrive before the count is read.
        QTest::qWait(100);
        QCOMPARE(m_portal.bindCalls, 0);
    }

    void keysAsTheDesktopHoldsThem()
    {
        publish(QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
        // Rebound by the user in an earlier run: the list tells.
        m_portal.listTriggers = {{"edit", "Meta+Ctrl+E"}, {"hide", "Meta+Alt+W"}};
        GlobalShortcutsPortal portal(QDBusConnection::sessionBus());
        QSignalSpy registered(&portal, &GlobalShortcutService::registered);
        portal.registerShortcuts(ours());
        QVERIFY(registered.wait(5000));
        // CreateSession's answer still says Meta+Alt+E, so this value can only have come from
        // ListShortcuts. It is polled because the list may be answered after registered is
        // emitted.
        QTRY_COMPARE(portal.triggers().value("edit"), QStringLiteral("Meta+Ctrl+E"));
        // Changed while running; a change for another session says nothing about ours.
        QSignalSpy changed(&portal, &GlobalShortcutService::triggersChanged);
        // Sent ahead of our own change by the same sender, so it arrives first. Had it been heard,
        // "edit" would be F9 at the first change, or there would be two changes.
        m_portal.emitSignal("ShortcutsChanged",
                            {QVariant::fromValue(QDBusObjectPath("/org/freedesktop/portal/desktop/session/1_3/other")),
                             QVariant::fromValue(withTriggers({{"edit", "F9"}}))});
        m_portal.emitSignal("ShortcutsChanged",
                            {QVariant::fromValue(QDBusObjectPath(m_portal.session)),
                             QVariant::fromValue(withTriggers({{"edit", "Meta+Shift+E"},
                                                               {"hide", "Meta+Alt+W"}}))});
        QVERIFY(changed.wait(5000));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(portal.triggers().value("edit"), QStringLiteral("Meta+Shift+E"));
    }

    void activatedOnlyForOurSession()
    {
        publish(QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
        GlobalShortcutsPortal portal(QDBusConnection::sessionBus());
        QSignalSpy registered(&portal, &GlobalShortcutService::registered);
        portal.registerShortcuts(ours());
        QVERIFY(registered.wait(5000));
        QSignalSpy activated(&portal, &GlobalShortcutService::activated);
        // The time stamp has to be a qulonglong to go out as the unsigned 64-bit number the signal
        // carries; a plain 1 would be sent as an int.
        const auto activate = [this](const QString& session, const QString& id) {
            m_portal.emitSignal("Activated", {QVariant::fromValue(QDBusObjectPath(session)), id,
                                              QVariant::fromValue(qulonglong(1)), QVariantMap()});
        };
        // Ends in the same token as ours but has another sender part, 1_3 against 1_9, so
        // comparing the last element alone would let it through.
        activate("/org/freedesktop/portal/desktop/session/1_3/tessaly", "hide");
        // The right session with an id that was not among those registered.
        activate(m_portal.session, "somebody-elses");
        activate(m_portal.session, "edit");
        QVERIFY(activated.wait(5000));
        QTest::qWait(100);
        // The three signals arrive in the order sent, so once "edit" is heard the two before it
        // have been dealt with. One activation, and that one "edit", means both were dropped.
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("edit"));
        // Let go: nothing is heard any more.
        portal.unregisterShortcuts();
        activate(m_portal.session, "edit");
        // wait() returns false when the time runs out with no signal, which is the wanted result
        // here.
        QVERIFY(!activated.wait(300));
    }
};

QTEST_MAIN(TestGlobalShortcutsPortal)
#include "bus_globalshortcuts.moc"
