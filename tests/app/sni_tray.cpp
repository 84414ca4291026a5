// The tray icon as a StatusNotifierItem: a watcher of the test's own on the private session bus
// reports a registered host, so the real program publishes its icon there; the item's Activate
// and ContextMenu, called over the bus, open the popover and the menu.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

/// The watcher a desktop's panel would run.
class Watcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return m_items; }
    QStringList m_items;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) { m_items << service; }
    void RegisterStatusNotifierHost(const QString&) {}
};

namespace {
int countVisible()
{
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--class", "tessaly"});
    search.waitForFinished(5000);
    const QByteArray out = search.readAllStandardOutput().trimmed();
    return out.isEmpty() ? 0 : int(out.split('\n').size());
}
} // namespace

class SniTrayTest final : public QObject {
    Q_OBJECT
    Watcher m_watcher;
    QProcess m_program;
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerService("org.kde.StatusNotifierWatcher"));
        QVERIFY(bus.registerObject("/StatusNotifierWatcher", &m_watcher,
                                   QDBusConnection::ExportAllContents));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TESSALY_HOME", m_home.path() + "/data");
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.path() + "/.config");
        env.remove("TESSALY_TEST_MODE");
        env.remove("QT_QPA_PLATFORM");
        QDir().mkpath(m_home.path() + "/data");
        QFile layout(m_home.path() + "/data/layout.json");
        QVERIFY(layout.open(QIODevice::WriteOnly));
        layout.write(R"({"onboarded": true})"); // no Welcome of its own
        layout.close();
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(qEnvironmentVariable("TESSALY_PROGRAM"), {});
        QVERIFY2(m_program.waitForStarted(), qPrintable(m_program.errorString()));
    }

    void cleanupTestCase()
    {
        m_program.terminate();
        m_program.waitForFinished(10000);
    }

    void activateAndContextMenu()
    {
        // The item that carries our title: on a loaded machine the toolkit may register once
        // before its properties are up, and again after.
        const auto titled = [this]() -> QString {
            for (const QString& entry : std::as_const(m_watcher.m_items)) {
                const QString service = entry.section('/', 0, 0);
                QDBusInterface candidate(service, "/StatusNotifierItem",
                                         "org.kde.StatusNotifierItem");
                if (candidate.isValid() &&
                    candidate.property("Title").toString() == QLatin1String("tessaly"))
                    return service;
            }
            return {};
        };
        QTRY_VERIFY_WITH_TIMEOUT(!titled().isEmpty(), 20000);
        const QString service = titled();
        QDBusInterface item(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem");
        QVERIFY(item.isValid());
        // The panels are up once the count stops growing; the popover adds one more window.
        QTRY_VERIFY_WITH_TIMEOUT(countVisible() >= 6, 10000);
        const int panels = countVisible();

        item.call("Activate", 900, 20);
        QTRY_COMPARE_WITH_TIMEOUT(countVisible(), panels + 1, 5000);
        QProcess::execute("xdotool", {"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(countVisible(), panels, 5000);

        item.call("ContextMenu", 900, 20);
        QTRY_COMPARE_WITH_TIMEOUT(countVisible(), panels + 1, 5000);
        QProcess::execute("xdotool", {"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(countVisible(), panels, 5000);

        item.call("Activate", 900, 20);
        QTRY_COMPARE_WITH_TIMEOUT(countVisible(), panels + 1, 5000);
    }
};

QTEST_GUILESS_MAIN(SniTrayTest)
#include "sni_tray.moc"
