// The five shortcuts: what is registered as they are switched and rebound, per-binding failure,
// and presses run after the event that carried them.
#include "FakeGlobalShortcutService.h"
#include "FakeHotKeyGrabber.h"
#include "HotKeys.h"

#include <QSignalSpy>
#include <QTest>

class TestHotKeys final : public QObject {
    Q_OBJECT
    FakeHotKeyGrabber* m_grabber = nullptr; // owned by m_keys
    std::unique_ptr<HotKeys> m_keys;
    QStringList m_ran;

    QList<HotKeys::Binding> bindings()
    {
        return HotKeys::standardBindings([this] { m_ran << "edit"; }, [this] { m_ran << "hide"; },
                                         [this] { m_ran << "studio"; },
                                         [this] { m_ran << "tidy"; },
                                         [this] { m_ran << "widgets"; });
    }

    void make(bool testMode)
    {
        auto grabber = std::make_unique<FakeHotKeyGrabber>();
        m_grabber = grabber.get();
        m_keys = std::make_unique<HotKeys>(std::move(grabber), testMode);
        m_ran.clear();
    }

private Q_SLOTS:
    void init() { make(false); }

    void theFiveCombinations()
    {
        const auto b = bindings();
        QCOMPARE(b.size(), 5);
        const QList<Qt::Key> keys{Qt::Key_E, Qt::Key_W, Qt::Key_G, Qt::Key_T, Qt::Key_K};
        const QStringList labels{"Meta+Alt+E", "Meta+Alt+W", "Meta+Alt+G", "Meta+Alt+T",
                                 "Meta+Alt+K"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(b[i].id, quint32(i + 1));
            QCOMPARE(b[i].key, keys[i]);
            QCOMPARE(b[i].modifiers, Qt::MetaModifier | Qt::AltModifier);
            QCOMPARE(b[i].label, labels[i]);
        }
    }

    void registrationsFollowTheSwitch()
    {
        // Bindings first while off (the store's flag arrives before them at launch): nothing.
        m_keys->setBindings(bindings());
        QVERIFY(m_grabber->held.isEmpty());
        m_keys->setEnabled(true);
        QCOMPARE(m_grabber->held.keys(), (QList<quint32>{1, 2, 3, 4, 5}));
        // Off and on again: still five, not ten.
        m_keys->setEnabled(false);
        QVERIFY(m_grabber->held.isEmpty());
        m_keys->setEnabled(true);
        m_keys->setEnabled(true);
        QCOMPARE(m_grabber->held.size(), 5);
        QCOMPARE(m_grabber->grabCalls, 10);
        // Rebinding while on leaves only the new list.
        auto two = bindings().mid(2, 2);
        m_keys->setBindings(two);
        QCOMPARE(m_grabber->held.keys(), (QList<quint32>{3, 4}));
        QCOMPARE(m_keys->registeredLabels(), (QStringList{"Meta+Alt+G", "Meta+Alt+T"}));
    }

    void aCombinationHeldElsewhereCostsOnlyItself()
    {
        m_grabber->takenElsewhere = {Qt::Key_T};
        m_keys->setBindings(bindings());
        QSignalSpy failures(m_keys.get(), &HotKeys::failuresChanged);
        m_keys->setEnabled(true);
        QCOMPARE(m_grabber->held.keys(), (QList<quint32>{1, 2, 3, 5}));
        QCOMPARE(m_keys->failedLabels(), QStringList{"Meta+Alt+T"});
        QCOMPARE(failures.count(), 1);
        m_grabber->takenElsewhere.clear();
        m_keys->setEnabled(false);
        QVERIFY(m_keys->failedLabels().isEmpty());
        QCOMPARE(failures.count(), 2);
    }

    void pressesRunOnTheNextTurn()
    {
        m_keys->setBindings(bindings());
        m_keys->setEnabled(true);
        m_grabber->press(1);
        m_grabber->press(4);
        m_grabber->press(99); // no such binding
        QVERIFY(m_ran.isEmpty()); // not inside the press
        QTRY_COMPARE(m_ran, (QStringList{"edit", "tidy"}));
    }

    /// A Wayland session: the desktop's shortcut service is asked first, and while it holds the
    /// shortcuts nothing is grabbed on the X server.
    void theDesktopsServiceFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("route");
        QTest::addColumn<bool>("grabbed");
        QTest::newRow("service registers them") << "accept" << int(HotKeys::Route::service) << false;
        QTest::newRow("no service") << "absent" << int(HotKeys::Route::x11FocusOnly) << true;
        QTest::newRow("service refuses") << "refuse" << int(HotKeys::Route::x11FocusOnly) << true;
    }
    void theDesktopsServiceFirst()
    {
        QFETCH(QString, answer);
        QFETCH(int, route);
        QFETCH(bool, grabbed);
        auto owned = std::make_unique<FakeGlobalShortcutService>();
        FakeGlobalShortcutService* service = owned.get();
        m_keys->setService(std::move(owned));
        m_keys->setBindings(bindings());
        QCOMPARE(m_keys->route(), HotKeys::Route::pending);
        m_keys->setEnabled(true);
        // Nothing held while the desktop has not answered.
        QCOMPARE(service->probes, 1);
        QVERIFY(m_grabber->held.isEmpty());
        QSignalSpy routeChanged(m_keys.get(), &HotKeys::routeChanged);
        service->answer(answer != "absent");
        if (answer != "absent") {
            QCOMPARE(service->held.size(), 5);
            const auto first = service->held.first();
            QCOMPARE(first.id, QStringLiteral("edit"));
            QCOMPARE(first.description, QStringLiteral("Edit layout"));
            QCOMPARE(first.preferredTrigger, QStringLiteral("LOGO+ALT+e"));
            QCOMPARE(service->held.last().id, QStringLiteral("keyboard"));
        }
        if (answer == "accept")
            service->accept({{"edit", "Meta+Ctrl+E"}, {"keyboard", ""}});
        if (answer == "refuse")
            service->refuse();
        QCOMPARE(int(m_keys->route()), route);
        QVERIFY(!routeChanged.isEmpty());
        QCOMPARE(m_grabber->held.size(), grabbed ? 5 : 0);
        QCOMPARE(service->probes, 1);
        // The keys shown: the desktop's own for those it reported, ours for the rest.
        QCOMPARE(m_keys->keysOf(1), answer == "accept" ? "Meta+Ctrl+E" : "Meta+Alt+E");
        QCOMPARE(m_keys->keysOf(2), QStringLiteral("Meta+Alt+W"));
        // Held by something of the desktop's own: no keys, and no pretending otherwise.
        QCOMPARE(m_keys->keysOf(5), answer == "accept" ? "" : "Meta+Alt+K");

        // Activations count only while the service holds the shortcuts, each once.
        service->activate("hide");
        service->activate("nonsense");
        QTest::qWait(20);
        QCOMPARE(m_ran, answer == "accept" ? QStringList{"hide"} : QStringList{});
        m_keys->setEnabled(false);
        QVERIFY(service->held.isEmpty());
        QVERIFY(m_grabber->held.isEmpty());
        service->activate("hide");
        QTest::qWait(20);
        QCOMPARE(m_ran.size(), answer == "accept" ? 1 : 0);
    }

    void withoutAServiceTheRouteIsX11()
    {
        m_keys->setBindings(bindings());
        m_keys->setEnabled(true);
        QCOMPARE(m_keys->route(), HotKeys::Route::x11);
        QCOMPARE(m_grabber->held.size(), 5);
    }

    void testModeRegistersNothing()
    {
        make(true);
        m_keys->setBindings(bindings());
        m_keys->setEnabled(true);
        QVERIFY(!m_keys->isEnabled());
        QCOMPARE(m_grabber->grabCalls, 0);
    }
};

QTEST_GUILESS_MAIN(TestHotKeys)
#include "tst_hotkeys.moc"
