/*
 * Checks how arguments become a Command, how toolkit options are taken out of them, which display
 * they name, which commands need an instance, and how the list of widget presets is laid out. The
 * first three are table-driven: Qt Test calls the _data function, then runs the function of the
 * same name once per row, which fetches the columns by name. CommandLine is called in process, so
 * no program is started.
 */
#include "CommandLine.h"

#include "Catalogue.h"

#include <QTest>

// Lets Qt Test store an optional Command in a table column and QFETCH read it back.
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
        // Left empty: the result expected when the arguments are refused.
        const std::optional<Command> bad;
        QTest::newRow("nothing") << QStringList{} << ok(K::Start);
        QTest::newRow("quit") << QStringList{"quit"} << ok(K::Quit);
        QTest::newRow("studio") << QStringList{"studio"} << ok(K::Studio);
        QTest::newRow("studio section") << QStringList{"studio", "gallery"} << ok(K::Studio, "gallery");
        // One section at most: the extra "b" makes the whole command invalid rather than being
        // dropped.
        QTest::newRow("studio twice") << QStringList{"studio", "a", "b"} << bad;
        QTest::newRow("edit") << QStringList{"edit"} << ok(K::Edit);
        QTest::newRow("hide") << QStringList{"hide"} << ok(K::Hide);
        QTest::newRow("tidy") << QStringList{"tidy"} << ok(K::Tidy);
        QTest::newRow("keyboard") << QStringList{"keyboard"} << ok(K::Keyboard);
        QTest::newRow("keyboard extra") << QStringList{"keyboard", "x"} << bad;
        QTest::newRow("add") << QStringList{"add", "clock.digital"} << ok(K::Add, "clock.digital");
        // Without an id (or an empty one) the catalogue is listed.
        QTest::newRow("add nothing") << QStringList{"add"} << ok(K::Add);
        // ok() fills in a null QString here, and Qt compares null and empty strings as equal, so
        // this row passes whether parse hands "" on or leaves the argument out.
        QTest::newRow("add empty") << QStringList{"add", ""} << ok(K::Add);
        QTest::newRow("add twice") << QStringList{"add", "a", "b"} << bad;
        QTest::newRow("widgets") << QStringList{"widgets"} << ok(K::Widgets);
        QTest::newRow("widgets extra") << QStringList{"widgets", "x"} << bad;
        QTest::newRow("zones") << QStringList{"zones"} << ok(K::Zones);
        QTest::newRow("zones extra") << QStringList{"zones", "x"} << bad;
        QTest::newRow("shortcuts list") << QStringList{"shortcuts", "list"} << ok(K::ShortcutsList);
        QTest::newRow("shortcuts run") << QStringList{"shortcuts", "run", "Backup"} << ok(K::ShortcutsRun, "Backup");
        // "run" needs a name, just as "shortcuts" alone needs a second word; neither falls back to
        // listing.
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

    void toolkitOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("none") << QStringList{"studio", "gallery"} << QStringList{"studio", "gallery"};
        QTest::newRow("display") << QStringList{"-display", ":3"} << QStringList{};
        // The option takes ":3" along with it, so of three arguments only the command is left.
        QTest::newRow("display, then a command") << QStringList{"-display", ":3", "hide"}
                                                 << QStringList{"hide"};
        QTest::newRow("a command, then the platform")
            << QStringList{"edit", "-platform", "xcb:display=:3"} << QStringList{"edit"};
        QTest::newRow("two dashes") << QStringList{"--platform", "xcb", "quit"}
                                    << QStringList{"quit"};
        QTest::newRow("with an equals sign") << QStringList{"--style=Fusion", "tidy"}
                                             << QStringList{"tidy"};
        QTest::newRow("a flag") << QStringList{"-reverse", "widgets"} << QStringList{"widgets"};
        // Two dashes alone don't mark a toolkit option; this one has to reach parse().
        QTest::newRow("ours stay") << QStringList{"--version"} << QStringList{"--version"};
        QTest::newRow("unknown stays, so it is refused") << QStringList{"-frobnicate", "x"}
                                                         << QStringList{"-frobnicate", "x"};
        // The argument after -display is its value whatever it looks like, so both go.
        QTest::newRow("a value that looks like an option") << QStringList{"-display", "-x"}
                                                           << QStringList{};
        QTest::newRow("an option without its value stays") << QStringList{"-display"}
                                                          << QStringList{"-display"};
        // Without a dash "display" is a plain word, so the shortcut's name survives.
        QTest::newRow("a shortcut named like an option")
            << QStringList{"shortcuts", "run", "display"}
            << QStringList{"shortcuts", "run", "display"};
    }
    void toolkitOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, left);
        QCOMPARE(CommandLine::withoutToolkitOptions(args), left);
    }

    void displayOption_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("display"); // "none" when no option names one
        QTest::newRow("none") << QStringList{"edit"} << "none";
        QTest::newRow("separate") << QStringList{"-display", ":7"} << ":7";
        QTest::newRow("two dashes, equals") << QStringList{"--display=host:2.0", "quit"}
                                            << "host:2.0";
        QTest::newRow("no value") << QStringList{"-display"} << "none";
        QTest::newRow("a shortcut named like it") << QStringList{"shortcuts", "run", "display"}
                                                  << "none";
    }
    void displayOption()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, display);
        // An empty optional reads as "none", so the table needs only a string column.
        QCOMPARE(CommandLine::displayOption(args).value_or("none"), display);
    }

    // Samples both answers; kinds not named here, such as Add or Tidy, are not pinned down by this
    // test.
    void instanceCommands()
    {
        QVERIFY(CommandLine::needsInstance(Command::Kind::Widgets));
        QVERIFY(CommandLine::needsInstance(Command::Kind::Zones));
        QVERIFY(CommandLine::needsInstance(Command::Kind::Keyboard));
        QVERIFY(!CommandLine::needsInstance(Command::Kind::ShortcutsList));
        QVERIFY(!CommandLine::needsInstance(Command::Kind::Version));
    }

    // `tessaly add` without a known id lists what it could have been: one line per preset, id
    // first, then its title, ids aligned.
    void catalogueList()
    {
        // Dropping empty parts keeps a closing line break from counting as one more line.
        const QStringList lines = CommandLine::catalogueList().split(u'\n', Qt::SkipEmptyParts);
        const QList<WidgetPreset>& presets = Catalogue::presets();
        QCOMPARE(lines.size(), presets.size());
        // The first line sets the column that the other titles have to share. indexOf gives -1
        // when the title is absent, and the id starts at column 2, so only a value above 2 can be
        // a title placed after it.
        const qsizetype titleColumn = lines.first().indexOf(presets.first().title);
        QVERIFY(titleColumn > 2);
        for (qsizetype i = 0; i < presets.size(); ++i) {
            // The space after the id keeps a longer id that begins the same way from matching.
            QVERIFY2(lines[i].startsWith(u"  "_qs + presets[i].id + u' '), qPrintable(lines[i]));
            QCOMPARE(lines[i].mid(titleColumn), presets[i].title);
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
