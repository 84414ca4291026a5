/*
 * Checks how lock reports from several named sources combine into one state: locked as long as at
 * least one source says so. Each row is a list of steps fed in order to a fresh object, and after
 * each step both the combined state and the reported change are recorded. The two recorded lists
 * are then compared with the expected ones, so a row covers the whole sequence and not just its
 * end.
 */
#include "ScreenLockSources.h"

#include <QTest>

class TestScreenLockSources final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void combines_data()
    {
        // Each step "source=0|1"; after each, the combined state and whether it changed.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("locked");
        QTest::addColumn<QList<bool>>("changed");
        QTest::newRow("one source locks and unlocks")
            << QStringList{"logind=1", "logind=0"} << QList<bool>{true, false}
            << QList<bool>{true, true};
        QTest::newRow("unlocked while nothing was locked")
            << QStringList{"logind=0", "saver=0"} << QList<bool>{false, false}
            << QList<bool>{false, false};
        QTest::newRow("the same state twice is no change")
            << QStringList{"saver=1", "saver=1", "saver=0", "saver=0"}
            << QList<bool>{true, true, false, false} << QList<bool>{true, false, true, false};
        // The second lock and the first unlock change nothing, as another source holds the lock at
        // both moments. Only the last unlock, with no holder left, is a change.
        QTest::newRow("locked while any says so")
            << QStringList{"logind=1", "saver=1", "logind=0", "saver=0"}
            << QList<bool>{true, true, true, false} << QList<bool>{true, false, false, true};
        // An unlock from a source that never locked has nothing to release, so the lock held by
        // "saver" stays.
        QTest::newRow("one source's unlock does not undo another's lock")
            << QStringList{"saver=1", "logind=0", "gnome=0"} << QList<bool>{true, true, true}
            << QList<bool>{true, false, false};
        QTest::newRow("three sources, released in another order")
            << QStringList{"a=1", "b=1", "c=1", "b=0", "c=0", "a=0"}
            << QList<bool>{true, true, true, true, true, false}
            << QList<bool>{true, false, false, false, false, true};
    }
    void combines()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, locked);
        QFETCH(QList<bool>, changed);
        ScreenLockSources sources;
        QList<bool> seenLocked;
        QList<bool> seenChanged;
        for (const QString& step : steps) {
            const QStringList parts = step.split(u'=');
            // "logind=1" splits into the source "logind" and the state "1". What set() returns is
            // whether the combined state changed, not whether this source did.
            seenChanged.append(sources.set(parts[0], parts[1] == u"1"));
            seenLocked.append(sources.locked());
        }
        QCOMPARE(seenLocked, locked);
        QCOMPARE(seenChanged, changed);
    }
};

QTEST_GUILESS_MAIN(TestScreenLockSources)
#include "tst_screenlocksources.moc"
