// The desktop's light or dark preference read from a portal of the test's own on a private
// session bus: both forms of the Read answer, changes as they are signalled, and no portal.
#include "ColorScheme.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

class FakePortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint scheme = 1;
    bool wrapTwice = true;
    int reads = 0;

public Q_SLOTS:
    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        ++reads;
        if (nameSpace != QLatin1String("org.freedesktop.appearance") ||
            key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant(QString()));
        const QVariant value = QVariant::fromValue(scheme);
        return wrapTwice ? QDBusVariant(QVariant::fromValue(QDBusVariant(value)))
                         : QDBusVariant(value);
    }
};

class TestColorScheme final : public QObject {
    Q_OBJECT
    FakePortal m_portal;

private Q_SLOTS:
    /// The portal is another peer on the bus, as it is on a desktop.
    static QDBusConnection portalPeer()
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("portal-peer"));
    }

    static QDBusMessage settingChanged(const char* key, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QString::fromLatin1(key)
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
        return signal;
    }

    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "needs a session bus (run under dbus-run-session)");
        QDBusConnection peer = portalPeer();
        QVERIFY(peer.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal,
                                   QDBusConnection::ExportAllSlots));
    }

    void meaningOfTheValues_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<bool>("paletteDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("no preference, light palette") << 0u << false << false;
        QTest::newRow("no preference, dark palette") << 0u << true << true;
        QTest::newRow("prefer dark") << 1u << false << true;
        QTest::newRow("prefer light over a dark palette") << 2u << true << false;
        QTest::newRow("unknown value") << 7u << false << false;
    }
    void meaningOfTheValues()
    {
        QFETCH(uint, value);
        QFETCH(bool, paletteDark);
        QFETCH(bool, dark);
        QCOMPARE(ColorScheme::isDark(value, paletteDark), dark);
    }

    void readsAndFollowsThePortal_data()
    {
        QTest::addColumn<bool>("wrapTwice");
        QTest::newRow("value in one variant") << false;
        QTest::newRow("value in a variant in a variant") << true;
    }
    void readsAndFollowsThePortal()
    {
        QFETCH(bool, wrapTwice);
        QDBusConnection peer = portalPeer();
        QVERIFY(peer.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        m_portal.scheme = 1;
        m_portal.wrapTwice = wrapTwice;
        ColorScheme scheme(QDBusConnection::sessionBus());
        QVERIFY(!scheme.prefersDark()); // the offscreen palette is light until the portal answers
        QSignalSpy changed(&scheme, &ColorScheme::prefersDarkChanged);
        QVERIFY(changed.wait(5000));
        QVERIFY(scheme.prefersDark());
        QVERIFY(scheme.fromPortal());

        // Going light. The bus learns who owns the portal's name a moment after the watch
        // starts, and signals before that are not ours to trust: say it until it is heard.
        const auto say = [&peer](const char* key, uint value) {
            peer.send(settingChanged(key, value));
        };
        QTRY_VERIFY_WITH_TIMEOUT((say("color-scheme", 2), !scheme.prefersDark()), 5000);
        // Another setting says nothing about light or dark: only the last of these is a change.
        const qsizetype heard = changed.size();
        say("accent-color", 1);
        say("color-scheme", 2);
        say("color-scheme", 1);
        QTRY_COMPARE(changed.size(), heard + 1);
        QVERIFY(scheme.prefersDark());

        // Another client of the bus posing as the portal is not heard: had it been, the light
        // it asks for and the portal's answers after it would make three changes, not one.
        QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                 QStringLiteral("stranger"));
        QVERIFY(stranger.send(settingChanged("color-scheme", 2)));
        // A round trip on the stranger's connection: the bus has passed its signal on.
        QVERIFY(stranger.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")));
        const qsizetype before = changed.size();
        say("color-scheme", 1);
        say("color-scheme", 2);
        QTRY_COMPARE(changed.size(), before + 1);
        QVERIFY(!scheme.prefersDark());
        QVERIFY(peer.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void withoutAPortalThePaletteDecides()
    {
        const int before = m_portal.reads;
        ColorScheme scheme(QDBusConnection::sessionBus());
        // The question goes out and finds no one; a later answer would be a fault.
        QSignalSpy changed(&scheme, &ColorScheme::prefersDarkChanged);
        QVERIFY(!changed.wait(500));
        QVERIFY(!scheme.fromPortal());
        QVERIFY(!scheme.prefersDark());
        QCOMPARE(m_portal.reads, before);
    }
};

QTEST_MAIN(TestColorScheme)
#include "bus_colorscheme.moc"
