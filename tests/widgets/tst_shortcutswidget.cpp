// The shortcuts widget: tiles that run the user's shortcut scripts directly, by name.
#include "AppStore.h"
#include "shortcuts/ShortcutsView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failed QVERIFY returns only from this helper, so the caller goes on. The file is closed before
// it gets its execute bit, as a script still open for writing may refuse to start.
void writeScript(const QString& path, const QString& body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner));
}

// A file that can't be opened reads as empty text, so "no mark yet" and "nothing ran" look the
// same to the callers.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestShortcutsWidget : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Handed to each view as its script folder; the script "outside" lies next to it, not in it.
    QString m_folder;
    QString m_mark;

    WidgetModelPtr make(const QStringList& names)
    {
        WidgetItem item;
        item.kind = WidgetKind::shortcuts;
        item.frame = {0, 0, 320, 160};
        // An empty list leaves the key out of the config instead of storing an empty value.
        if (!names.isEmpty())
            item.config.insert(QStringLiteral("shortcuts"), ConfigValue(names));
        return std::make_shared<WidgetModel>(item);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = m_dir.filePath(QStringLiteral("shortcuts"));
        m_mark = m_dir.filePath(QStringLiteral("mark"));
        QVERIFY(QDir().mkpath(m_folder));
        // The script prints its own path into the mark; no argument is ever passed.
        const QString body = QStringLiteral("printf '%s|%s\\n' \"$0\" \"$#\" >> '%1'").arg(m_mark);
        // Quotes, spaces and $HOME would all be altered if the name went through a shell, and $0
        // in the mark would show it.
        writeScript(m_folder + QStringLiteral("/it's \"quoted\" $HOME"), body);
        writeScript(m_folder + QStringLiteral("/plain"), body);
        // This one is runnable too, so a view that followed a path out of the folder would leave a
        // mark.
        writeScript(m_dir.filePath(QStringLiteral("outside")), body);
    }
    // The scripts append to the mark, so a line left by an earlier row would spoil the next
    // comparison.
    void init() { QFile::remove(m_mark); }

    void clickRunsTheScriptOfTheTile_data()
    {
        // The tile number is the position of the name in the list that the test passes to make().
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("name");
        QTest::newRow("quotes and a dollar sign") << 0 << QStringLiteral("it's \"quoted\" $HOME");
        QTest::newRow("plain") << 1 << QStringLiteral("plain");
    }
    void clickRunsTheScriptOfTheTile()
    {
        QFETCH(int, tile);
        QFETCH(QString, name);
        auto model = make({QStringLiteral("it's \"quoted\" $HOME"), QStringLiteral("plain")});
        ShortcutsView view(model, {}, nullptr, m_folder);
        view.resize(320, 160);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.tileRect(tile).center().toPoint());
        // Read straight after the click, before waiting for the script: the name must be set at
        // once and is cleared when the run ends.
        QCOMPARE(view.runningName(), std::optional<QString>(name));
        // The whole file is compared, so a second run, which would append another line, fails as
        // well. For the plain tile it holds the folder, "/plain" and "|0".
        QTRY_COMPARE_WITH_TIMEOUT(readAll(m_mark), m_folder + QLatin1Char('/') + name + "|0\n",
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(!view.runningName(), 10000);
    }

    void namesOutsideTheFolderRunNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent path") << QStringLiteral("../outside");
        QTest::newRow("absolute path") << m_dir.filePath(QStringLiteral("outside"));
        QTest::newRow("missing") << QStringLiteral("nothing here");
        QTest::newRow("option-like") << QStringLiteral("-plain");
        QTest::newRow("line break") << QStringLiteral("plain\nplain");
    }
    void namesOutsideTheFolderRunNothing()
    {
        QFETCH(QString, name);
        auto model = make({name});
        ShortcutsView view(model, {}, nullptr, m_folder);
        view.resize(320, 160);
        // Calls run() directly, since the name itself is under test and not the hit on a tile.
        view.run(name);
        QVERIFY(!view.runningName());
        QCoreApplication::processEvents();
        QCOMPARE(readAll(m_mark), QString());
    }

    void tilesFillAdaptiveColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 80.0 << 1;
        QTest::newRow("one tile exactly") << 96.0 << 1;
        // The rows fit tiles of 96 with gaps of 6: two need 2 * 96 + 6 = 198, four need 402 and
        // five 504, so 500 gives four. Below 96 there is still one column.
        QTest::newRow("two need 198") << 197.0 << 1;
        QTest::newRow("two") << 198.0 << 2;
        QTest::newRow("wide") << 500.0 << 4;
    }
    void tilesFillAdaptiveColumns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(ShortcutsView::columnsFor(width), columns);
    }

    void tilesKeepTheConfiguredOrder()
    {
        auto model = make({"c", "a", "b", "d", "e"});
        ShortcutsView view(model, {}, nullptr, m_folder);
        view.resize(300, 200); // three columns
        QCOMPARE(view.tileAt(view.tileRect(0).center()), std::optional<int>(0));
        QCOMPARE(view.tileAt(view.tileRect(4).center()), std::optional<int>(4));
        QCOMPARE(view.tileRect(3).left(), view.tileRect(0).left()); // second row
        QVERIFY(view.tileRect(3).top() > view.tileRect(0).bottom());
        // Five tiles in three columns leave the last place of the second row empty, so the bottom
        // right corner hits no tile.
        QCOMPARE(view.tileAt(QPointF(299, 199)), std::nullopt);
    }
};

QTEST_MAIN(TestShortcutsWidget)
#include "tst_shortcutswidget.moc"
