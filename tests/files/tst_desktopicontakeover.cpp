// Hiding and giving back the desktop's icons through the real XFCE adapter and a fake
// xfconf-query that records its calls: the exact restore of the style found before, the
// marker across a crash, the rules at quit, quick toggles, and tools that fail or hang.
#include "../platform/FakeHostTools.h"

#include "DesktopIconTakeover.h"
#include "iconhost/DesktopIconHosts.h"
#include "iconhost/NoIconHost.h"
#include "iconhost/XfceIconHost.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString style = QStringLiteral("xfce4-desktop_desktop-icons_style");
const QStringList setStyle = {"xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style",
                              "-n",           "-t", "int",           "-s"};

/// A quick retry; time-outs long enough for a loaded machine to start the fake tool, short
/// only where a test makes it hang.
DesktopIconTakeover::Timing quickTiming(double callTimeout = 20)
{
    DesktopIconTakeover::Timing timing;
    timing.callTimeout = callTimeout;
    timing.retryDelay = 300;
    timing.quitTimeout = callTimeout;
    return timing;
}
} // namespace

class TestDesktopIconTakeover final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_tools = std::make_unique<FakeHostTools>();
        m_defaults = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_tools.reset();
        m_defaults.reset();
    }

    void hideThenShowRestoresTheStyleFoundBefore_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: never set
        QTest::addColumn<QStringList>("restore");
        QTest::newRow("windows") << QByteArray("1") << (setStyle + QStringList{"1"});
        QTest::newRow("files") << QByteArray("2") << (setStyle + QStringList{"2"});
        QTest::newRow("never set")
            << QByteArray() << QStringList{"xfconf-query",         "-c", "xfce4-desktop", "-p",
                                           "/desktop-icons/style", "-r"};
    }

    void hideThenShowRestoresTheStyleFoundBefore()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, restore);
        if (!before.isEmpty())
            m_tools->set(style, before);
        auto takeover = make();
        QVERIFY(takeover->iconsShown());

        takeover->setDesktopIconsShown(false);
        takeover->waitIdle();
        QVERIFY(takeover->markerSet());
        QCOMPARE(m_tools->value(style), QByteArray("0"));
        QVERIFY(!takeover->iconsShown());
        QCOMPARE(m_tools->writes(), QList<QStringList>{setStyle + QStringList{"0"}});

        takeover->setDesktopIconsShown(false); // no-op: nothing run at all
        takeover->waitIdle();
        QCOMPARE(m_tools->writes().size(), 1);

        m_tools->clearCalls();
        takeover->restoreIfHiddenByUs();
        QVERIFY(!takeover->markerSet());
        takeover->waitIdle();
        QCOMPARE(m_tools->writes(), QList<QStringList>{restore});
        QCOMPARE(m_tools->value(style), before);
        QVERIFY(takeover->iconsShown());
        QVERIFY(takeover->problem().isEmpty());
    }

    void afterACrash_data()
    {
        QTest::addColumn<bool>("featureOn");
        QTest::newRow("zones still replace icons") << true;
        QTest::newRow("feature turned off") << false;
    }

    void afterACrash()
    {
        QFETCH(bool, featureOn);
        m_tools->set(style, "1");
        {
            auto crashed = make();
            crashed->setDesktopIconsShown(false);
            crashed->waitIdle();
            // Never quit: no restore ran; the marker and the style found before stay behind.
        }
        QCOMPARE(m_tools->value(style), QByteArray("0"));
        m_tools->clearCalls();

        auto next = make();
        QVERIFY(next->markerSet());
        if (featureOn)
            next->setDesktopIconsShown(false);
        else
            next->restoreIfHiddenByUs();
        next->waitIdle();
        if (featureOn) {
            QVERIFY(m_tools->writes().isEmpty()); // already hidden: nothing to do
            QVERIFY(next->markerSet());
            QCOMPARE(m_tools->value(style), QByteArray("0"));
        } else {
            QCOMPARE(m_tools->writes(), QList<QStringList>{setStyle + QStringList{"1"}});
            QVERIFY(!next->markerSet());
            QCOMPARE(m_tools->value(style), QByteArray("1"));
        }
    }

    void iconsTheUserHidIsNeverShown()
    {
        m_tools->set(style, "0");
        auto takeover = make();
        takeover->setDesktopIconsShown(false); // already hidden, not by us
        takeover->waitIdle();
        QVERIFY(!takeover->markerSet());
        takeover->restoreIfHiddenByUs();
        takeover->restoreAtQuit(true, false, false);
        takeover->waitIdle();
        QVERIFY(m_tools->writes().isEmpty());
        QCOMPARE(m_tools->value(style), QByteArray("0"));
    }

    void quitRules_data()
    {
        QTest::addColumn<bool>("restoreRequested");
        QTest::addColumn<bool>("loginItem");
        QTest::addColumn<bool>("poweringOff");
        QTest::addColumn<bool>("restored");
        QTest::newRow("ordinary quit") << true << false << false << true;
        QTest::newRow("quit from the menu with the login item") << true << true << false << true;
        QTest::newRow("power off without the login item") << true << false << true << true;
        QTest::newRow("power off with the login item") << true << true << true << false;
        QTest::newRow("restore at quit off") << false << false << false << false;
    }

    void quitRules()
    {
        QFETCH(bool, restoreRequested);
        QFETCH(bool, loginItem);
        QFETCH(bool, poweringOff);
        QFETCH(bool, restored);
        m_tools->set(style, "1");
        auto takeover = make();
        takeover->setDesktopIconsShown(false);
        // Straight to quit: the worker's hide is finished before the restore looks.
        takeover->restoreAtQuit(restoreRequested, loginItem, poweringOff);
        QCOMPARE(m_tools->value(style), restored ? QByteArray("1") : QByteArray("0"));
        QVERIFY(takeover->markerSet()); // the next launch's policy decides about it
    }

    void quickTogglesCoalesce()
    {
        m_tools->set(style, "1");
        m_tools->closeGate();
        auto takeover = make();
        takeover->setDesktopIconsShown(false);
        QTRY_VERIFY_WITH_TIMEOUT(m_tools->writes().size() == 1, 10000); // the hide is under way
        for (bool shown : {true, false, true, false, true})
            takeover->setDesktopIconsShown(shown);
        m_tools->openGate();
        takeover->waitIdle();
        // The hide in progress, then only the last request: shown, as it was.
        QCOMPARE(m_tools->writes(),
                 (QList<QStringList>{setStyle + QStringList{"0"}, setStyle + QStringList{"1"}}));
        QCOMPARE(m_tools->value(style), QByteArray("1"));
    }

    void failureIsReportedAndRetried_data()
    {
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("write fails") << false << QByteArray("write");
        QTest::newRow("read fails") << false << QByteArray("read");
        QTest::newRow("write hangs") << true << QByteArray("write");
    }

    void failureIsReportedAndRetried()
    {
        QFETCH(bool, hang);
        QFETCH(QByteArray, kind);
        m_tools->set(style, "2");
        auto takeover = make(hang ? 1.0 : 20);
        QVERIFY(takeover->iconsShown());
        QSignalSpy problems(takeover.get(), &DesktopIconTakeover::problemChanged);
        hang ? m_tools->hanging(kind) : m_tools->failing(kind);
        takeover->setDesktopIconsShown(false);
        // A desktop that cannot be read is reported at once; a failed write from the worker.
        QVERIFY(problems.count() > 0 || problems.wait(20000));
        QVERIFY2(takeover->problem().startsWith("Couldn't hide the desktop icons: xfconf-query"),
                 qPrintable(takeover->problem()));
        // Nothing was hidden when nothing could even be read: no marker claims it.
        if (kind == "read")
            QVERIFY(!takeover->markerSet());
        m_tools->failing("");
        m_tools->hanging("");
        // Nothing claimed hidden: the desktop still shows its icons and says so.
        QCOMPARE(m_tools->value(style), QByteArray("2"));
        QVERIFY(takeover->iconsShown());
        // The retry carries the request out once the tool works again.
        QTRY_COMPARE_WITH_TIMEOUT(m_tools->value(style), QByteArray("0"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(takeover->problem().isEmpty(), 30000);
        takeover->restoreIfHiddenByUs();
        takeover->waitIdle();
        QCOMPARE(m_tools->value(style), QByteArray("2"));
    }

    void aRestoreWaitsForAReadableDesktop()
    {
        m_tools->set(style, "1");
        {
            auto crashed = make();
            crashed->setDesktopIconsShown(false);
            crashed->waitIdle();
        }
        m_tools->failing("read");
        auto next = make();
        next->restoreIfHiddenByUs();
        QTRY_VERIFY_WITH_TIMEOUT(next->problem().startsWith("Couldn't show the desktop icons"),
                                 20000);
        QVERIFY(next->markerSet()); // still ours to give back
        m_tools->failing("");
        QTRY_COMPARE_WITH_TIMEOUT(m_tools->value(style), QByteArray("1"), 30000);
        QVERIFY(!next->markerSet());
        QTRY_VERIFY_WITH_TIMEOUT(next->problem().isEmpty(), 30000);
    }

    void aRetryNeverUndoesANewerRequest()
    {
        m_tools->set(style, "2");
        auto takeover = make();
        m_tools->failing("write");
        takeover->setDesktopIconsShown(false);
        takeover->waitIdle();
        m_tools->failing("");
        takeover->restoreIfHiddenByUs(); // the user turned the feature off meanwhile
        takeover->waitIdle();
        QTest::qWait(600); // past the retry delay: the hide must not come back
        takeover->waitIdle();
        QCOMPARE(m_tools->value(style), QByteArray("2"));
    }

    void theDesktopsToolsRunOnlyOnTheWorker()
    {
        m_tools->set(style, "1");
        auto log = std::make_shared<ThreadRecordingHost::Log>();
        DesktopIconTakeover takeover(
            std::make_unique<ThreadRecordingHost>(std::make_unique<XfceIconHost>(), log),
            defaultsPath(), false, quickTiming());
        takeover.refresh();
        takeover.setDesktopIconsShown(false); // the first request reads what is shown
        takeover.waitIdle();
        takeover.restoreIfHiddenByUs();
        takeover.waitIdle();
        takeover.iconsShown();
        QCOMPARE(m_tools->value(style), QByteArray("1"));
        const QList<QThread*> threads = log->taken();
        QVERIFY(threads.size() >= 4); // refresh, first read, hide, show
        QVERIFY(!threads.contains(QThread::currentThread()));
    }

    void theDoubleClickQueryRunsNothing_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: never set
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("hidden, then shown") << QByteArray("0") << false << QByteArray("2");
        QTest::newRow("windows, then hidden") << QByteArray("1") << true << QByteArray("0");
        QTest::newRow("never set, then hidden") << QByteArray() << true << QByteArray("0");
    }

    void theDoubleClickQueryRunsNothing()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, shown);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            m_tools->set(style, before);
        auto takeover = make();
        takeover->refresh();
        takeover->waitIdle();
        m_tools->clearCalls();
        for (int click = 0; click < 20; ++click)
            QCOMPARE(takeover->iconsShown(), shown);
        QVERIFY(m_tools->calls().isEmpty());

        // Changed behind our back: the answer in memory stands until the next refresh.
        m_tools->set(style, after);
        QCOMPARE(takeover->iconsShown(), shown);
        takeover->refresh();
        takeover->refresh(); // covered by the one still waiting, or one more read
        takeover->waitIdle();
        QCOMPARE(takeover->iconsShown(), !shown);
        QVERIFY(!m_tools->calls().isEmpty() && m_tools->calls().size() <= 2);
        QVERIFY(m_tools->writes().isEmpty());
    }

    void inertChangesNothing_data()
    {
        QTest::addColumn<bool>("testMode");
        QTest::newRow("test mode") << true;
        QTest::newRow("no host") << false;
    }

    void inertChangesNothing()
    {
        QFETCH(bool, testMode);
        m_tools->set(style, "1");
        std::unique_ptr<DesktopIconHost> host;
        if (testMode)
            host = std::make_unique<XfceIconHost>();
        else
            host = std::make_unique<NoIconHost>("Not available here.");
        DesktopIconTakeover takeover(std::move(host), defaultsPath(), testMode, quickTiming());
        takeover.setDesktopIconsShown(false);
        QSettings(defaultsPath(), QSettings::IniFormat)
            .setValue(DesktopIconTakeover::markerKey, true);
        takeover.restoreIfHiddenByUs();
        takeover.restoreAtQuit(true, false, false);
        takeover.waitIdle();
        QVERIFY(m_tools->calls().isEmpty());
        QCOMPARE(takeover.unavailableReason().isEmpty(), testMode);
        if (!testMode)
            QVERIFY(!takeover.iconsShown()); // with no host, icons count as off
    }

    // A desktop that cannot be switched: its icons count as shown where it draws them and only
    // its tool is missing (double-clicks there are its own), as off where no supported host
    // draws any.
    void iconsShownWithoutASwitch_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("shown");
        QTest::newRow("MATE without gsettings") << "MATE" << true;
        QTest::newRow("XFCE without xfconf-query") << "XFCE" << true;
        QTest::newRow("LXQt without pcmanfm-qt") << "LXQt" << true;
        QTest::newRow("KDE Plasma") << "KDE" << false;
        QTest::newRow("Budgie") << "Budgie" << false;
        QTest::newRow("bare window manager") << "" << false;
    }

    void iconsShownWithoutASwitch()
    {
        QFETCH(QString, desktop);
        QFETCH(bool, shown);
        DesktopIconHosts::Environment environment;
        environment.currentDesktop = desktop;
        environment.hasTool = [](const QString&) { return false; };
        DesktopIconTakeover takeover(DesktopIconHosts::detect(environment), defaultsPath(), false,
                                     quickTiming());
        QVERIFY(!takeover.unavailableReason().isEmpty());
        QCOMPARE(takeover.iconsShown(), shown);
        takeover.setDesktopIconsShown(false);
        takeover.waitIdle();
        QVERIFY(m_tools->calls().isEmpty());
    }

private:
    QString defaultsPath() const { return m_defaults->filePath("tessaly.conf"); }
    std::unique_ptr<DesktopIconTakeover> make(double callTimeout = 20) const
    {
        return std::make_unique<DesktopIconTakeover>(
            std::make_unique<XfceIconHost>(), defaultsPath(), false, quickTiming(callTimeout));
    }

    std::unique_ptr<FakeHostTools> m_tools;
    std::unique_ptr<QTemporaryDir> m_defaults;
};

QTEST_GUILESS_MAIN(TestDesktopIconTakeover)
#include "tst_desktopicontakeover.moc"
