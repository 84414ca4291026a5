// A finished focus timer's notification reaches the real notification daemon (dunst, activated
// on the private bus of scripts/with-desktop) and is shown there, as dunstctl reports it.
#include "Ticker.h"
#include "TimeTestModel.h"
#include "timer/FocusTimer.h"
#include "timer/TimerView.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

namespace {
QString dunstctl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("dunstctl"), arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
} // namespace

class PeerDunst final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timerNotificationShows()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        Ticker ticker;
        ticker.setPaused(true);
        auto model = timeTestModel(WidgetKind::timer, {{"minutes", 1}, {"title", "Peer focus"}});
        TimerView view(model, Qt::blue, ticker, nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.playPause();
        const double endsAt = FocusTimer::endsAt(model->config());
        QVERIFY(endsAt > 0);
        Q_EMIT ticker.nowChanged(QDateTime::fromMSecsSinceEpoch(qint64(endsAt * 1000)));
        QTRY_COMPARE_WITH_TIMEOUT(dunstctl({"count", "displayed"}), QStringLiteral("1"), 20000);
        // dunst's own record of it: who sent it and what it said.
        dunstctl({"close-all"});
        QTRY_VERIFY_WITH_TIMEOUT(
            dunstctl({"history"}).contains(QStringLiteral("Peer focus finished")), 10000);
        const QString history = dunstctl({"history"});
        QVERIFY2(history.contains(QStringLiteral("Tessaly")), qPrintable(history));
        QVERIFY(history.contains(QStringLiteral("Time for a break.")));
    }
};

QTEST_MAIN(PeerDunst)
#include "peer_dunst.moc"
