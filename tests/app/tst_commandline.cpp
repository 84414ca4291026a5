#include "CommandLine.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<Command>)

class TestCommandLine final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        using K = Command::Kind;
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<std::optional<Command>>("expected");
        auto ok = [](K kind, QString arg = {}) { return std::optional<Command>(Command{kind, arg}); };
        const std::optional<Command> bad;
        QTest::newRow("nothing") << QStringList{} << ok(K::Start);
        QTest::newRow("quit") << QStringList{"quit"} << ok(K::Quit);
        QTest::newRow("studio") << QStringList{"studio"} << ok(K::Studio);
        QTest::newRow("studio section") << QStringList{"studio", "gallery"} << ok(K::Studio, "gallery");
        QTest::newRow("studio twice") << QStringList{"studio", "a", "b"} << bad;
        QTest::newRow("edit") << QStringList{"edit"} << ok(K::Edit);
        QTest::newRow("hide") << QStringList{"hide"} << ok(K::Hide);
        QTest::newRow("tidy") << QStringList{"tidy"} << ok(K::Tidy);
        QTest::newRow("add") << QStringList{"add", "clock.digital"} << ok(K::Add, "clock.digital");
        QTest::newRow("add nothing") << QStringList{"add"} << bad;
        QTest::newRow("add empty") << QStringList{"add", ""} << bad;
        QTest::newRow("widgets") << QStringList{"widgets"} << ok(K::Widgets);
        QTest::newRow("widgets extra") << QStringList{"widgets", "x"} << bad;
        QTest::newRow("shortcuts list") << QStringList{"shortcuts", "list"} << ok(K::ShortcutsList);
        QTest::newRow("shortcuts run") << QStringList{"shortcuts", "run", "Backup"} << ok(K::ShortcutsRun, "Backup");
        QTest::newRow("shortcuts run nothing") << QStringList{"shortcuts", "run"} << bad;
        QTest::newRow("shortcuts") << QStringList{"shortcuts"} << bad;
        QTest::newRow("version") << QStringList{"--version"} << ok(K::Version);
        QTest::newRow("help") << QStringList{"--help"} << ok(K::Help);
        QTest::newRow("unknown") << QStringList{"--frobnicate"} << bad;
        QTest::newRow("verb case matters") << QStringList{"QUIT"} << bad;
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(std::optional<Command>, expected);
        QCOMPARE(CommandLine::parse(args), expected);
    }

    void instanceCommands()
    {
        QVERIFY(CommandLine::needsInstance(Command::Kind::Widgets));
        QVERIFY(!CommandLine::needsInstance(Command::Kind::ShortcutsList));
        QVERIFY(!CommandLine::needsInstance(Command::Kind::Version));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
