// Welcome tells the user what stands between them and the program: no tray, shortcuts held
// elsewhere, changes not saved.
#include "AppStore.h"
#include "Studio.h"
#include "StudioWindow.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class TestWelcomeNotices final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noticesAreShownAndAbsentWithoutThem()
    {
        QTemporaryDir dir;
        AppStore store(dir.path());
        store.load();
        QStringList notices;
        StudioHooks hooks;
        hooks.notices = [&notices] { return notices; };
        {
            Studio studio(store, hooks);
            studio.open(StudioSection::welcome);
            QVERIFY(!studio.window()->findChild<QLabel*>("notices"));
        }
        notices = {"There is no system tray here.", "Another program holds Meta+Alt+T."};
        Studio studio(store, hooks);
        studio.open(StudioSection::welcome);
        auto* label = studio.window()->findChild<QLabel*>("notices");
        QVERIFY(label);
        QCOMPARE(label->text(),
                 QStringLiteral("There is no system tray here.\nAnother program holds Meta+Alt+T."));
    }
};

QTEST_MAIN(TestWelcomeNotices)
#include "tst_welcomenotices.moc"
