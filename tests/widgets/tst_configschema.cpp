// The configuration schema's reads and the plain rules behind the forms' special rows.
#include "Catalogue.h"
#include "ConfigEdits.h"
#include "ConfigSchema.h"
#include "UserFolders.h"

#include <QProcess>
#include <QTest>

#include <cstdio>

// Feeds ConfigSchema::read one stored value or none per data row and compares what comes back,
// then checks the plain list and link rules of ConfigEdits. Locale defaults take another route:
// the test starts its own executable with a special argument, main catches that argument before
// any test object exists, and the parent compares the line the child prints. The preset and choice
// tests loop over the catalogue and the schema themselves, so a new entry there is covered without
// a new row. The metatype declaration lets the optional serve as a column type.
Q_DECLARE_METATYPE(std::optional<ConfigValue>)

namespace {
// Shared by the parent, which passes it, and main, which looks for it. A child that did not
// recognise it would go on to QTest::qExec and never print the defaults.
const QString localeDefaultsArgument = QStringLiteral("--print-locale-defaults");
} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data only fills the table for the
// slot of the same name without that ending.
class TestConfigSchema final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty optional under "stored" means the key is absent from the config, and under
    // "expected" that the read gives nothing at all.
    void reads_data()
    {
        QTest::addColumn<WidgetKind>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<ConfigValue>>("stored");
        QTest::addColumn<std::optional<ConfigValue>>("expected");
        using K = WidgetKind;
        using V = std::optional<ConfigValue>;
        // A value of the wrong type is not converted: 3 does not become the text "3" but gives way
        // to the default.
        QTest::newRow("clock style holding a number")
            << K::clock << "style" << V(3) << V("digital");
        QTest::newRow("clock style unknown text")
            << K::clock << "style" << V("sundial") << V("digital");
        QTest::newRow("clock style flip") << K::clock << "style" << V("flip") << V("flip");
        QTest::newRow("clock style missing") << K::clock << "style" << V() << V("digital");
        // Numbers out of range move to the nearest bound and do not fall back to the default: 1000
        // becomes 400 and 1 becomes 6, while 55.5 passes unrounded.
        QTest::newRow("label size above clamp") << K::label << "size" << V(1000) << V(400);
        QTest::newRow("label size below clamp") << K::label << "size" << V(1) << V(6);
        QTest::newRow("label size inside") << K::label << "size" << V(55.5) << V(55.5);
        QTest::newRow("notes font size as text") << K::notes << "fontSize" << V("big") << V(14);
        QTest::newRow("blur below 0") << K::notes << "bgBlur" << V(-5) << V(0);
        QTest::newRow("dim above 0.8") << K::clock << "bgDim" << V(2) << V(0.8);
        QTest::newRow("tint strength default") << K::clock << "tintOpacity" << V() << V(0.45);
        QTest::newRow("zone title missing") << K::zone << "title" << V() << V("Zone");
        QTest::newRow("other title missing") << K::todo << "title" << V() << V("");
        QTest::newRow("zone sort custom") << K::zone << "sort" << V("custom") << V("custom");
        QTest::newRow("zone spacing clamp") << K::zone << "spacing" << V(99) << V(40);
        // Text is not wrapped into a list of one; the launcher gets the empty default list.
        QTest::newRow("launcher apps as text")
            << K::launcher << "apps" << V("Mail") << V(QStringList());
        // No default exists here, so a command that was never approved reads as nothing and cannot
        // be mistaken for an approved empty text.
        QTest::newRow("approval missing") << K::script << "approvedCommand" << V() << V();
        // Unlike an unknown text such as "sundial", a number that is not among the offered choices
        // is kept as stored.
        QTest::newRow("script interval off the list")
            << K::script << "interval" << V(120) << V(120);
        QTest::newRow("unknown key") << K::clock << "city" << V("Paris") << V();
    }
    void reads()
    {
        QFETCH(WidgetKind, kind);
        QFETCH(QString, key);
        QFETCH(std::optional<ConfigValue>, stored);
        QFETCH(std::optional<ConfigValue>, expected);
        ConfigMap config;
        if (stored)
            config.insert(key, *stored);
        QCOMPARE(ConfigSchema::read(kind, config, key), expected);
    }

    // The current time is passed in, so the computed default can be compared exactly instead of
    // within a tolerance.
    void computedDefaults()
    {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);
        // 2592000 seconds are 30 days of 86400 seconds, so the expected default target is
        // 1702592000.
        const auto later = ConfigValue(1700000000.0 + 2592000);
        QCOMPARE(ConfigSchema::read(WidgetKind::countdown, {}, "target", now), later);
        // A negative target counts as unusable and yields the computed default, where a clamp
        // would have given a bound. The small positive 5 below is accepted although it lies long
        // before now.
        QCOMPARE(
            ConfigSchema::read(WidgetKind::countdown, {{"target", ConfigValue(-4)}}, "target", now),
            later);
        QCOMPARE(
            ConfigSchema::read(WidgetKind::countdown, {{"target", ConfigValue(5)}}, "target", now),
            ConfigValue(5));
        QCOMPARE(ConfigSchema::text(WidgetKind::zone, {}, "source"), UserFolders::desktop());
    }

    // The clock, week and temperature defaults follow the user's locale. The system locale is
    // read once per process, so each locale is asked of a fresh run of this program.
    void localeDefaults_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected"); // 24-hour clock, Monday first, Fahrenheit
        QTest::newRow("United States") << "en_US.UTF-8"
                                       << "12-hour sunday fahrenheit";
        // Imperial measures, but temperatures in Celsius.
        QTest::newRow("United Kingdom") << "en_GB.UTF-8"
                                        << "24-hour monday celsius";
        QTest::newRow("Germany") << "de_DE.UTF-8"
                                 << "24-hour monday celsius";
    }
    // Runs this program again under the row's locale. Changing the environment of the running
    // process would come too late, since its system locale may already have been read.
    void localeDefaults()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks the other LC_ variables and LANG, but LANGUAGE is looked up separately
        // for message languages, so a value inherited from the tester's session has to go.
        for (const char* name : {"LANGUAGE", "LC_TIME", "LC_MEASUREMENT", "LC_MESSAGES"})
            env.remove(QString::fromLatin1(name));
        env.insert("LC_ALL", locale);
        env.insert("LANG", locale);
        child.setProcessEnvironment(env);
        // Exactly one argument, because main takes the printing path only when argc is 2.
        child.start(QCoreApplication::applicationFilePath(), {localeDefaultsArgument});
        // Also false when the child could not be started, so the exit code and output below belong
        // to a run that ended.
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), expected);
    }

    // A preset value outside the schema's rules would come back altered and fail here: a label
    // preset with size 500 would read as 400.
    void everyPresetReadsBackItsOwnValues()
    {
        for (const WidgetPreset& preset : Catalogue::presets()) {
            for (auto it = preset.config.cbegin(); it != preset.config.cend(); ++it) {
                QCOMPARE(ConfigSchema::read(preset.kind, preset.config, it.key()), it.value());
            }
        }
    }

    // A key that lists choices must also have a default of the matching type, as the loop
    // dereferences both the default and its conversion.
    void choicesHaveTheirDefaultAmongThem()
    {
        for (WidgetKind kind : allWidgetKinds()) {
            for (const ConfigKey& key : ConfigSchema::kindKeys(kind)) {
                if (!key.allowedTexts.isEmpty())
                    QVERIFY(key.allowedTexts.contains(*key.defaultValue->toString()));
                if (!key.allowedNumbers.isEmpty())
                    QVERIFY(key.allowedNumbers.contains(*key.defaultValue->toNumber()));
            }
        }
    }

    // The split is at the first bar, so "A|b|c" gives "A" and "b|c". If either side would be
    // empty, or there is no bar, the whole entry serves as both name and target.
    void splitLink_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("plain") << "Mail|mailto:"
                               << "Mail"
                               << "mailto:";
        QTest::newRow("two bars") << "A|b|c"
                                  << "A"
                                  << "b|c";
        QTest::newRow("bar first") << "|x"
                                   << "|x"
                                   << "|x";
        QTest::newRow("bar last") << "x|"
                                  << "x|"
                                  << "x|";
        QTest::newRow("no bar") << "https://a.org"
                                << "https://a.org"
                                << "https://a.org";
    }
    void splitLink()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, target);
        const auto [n, t] = ConfigEdits::splitLink(entry);
        QCOMPARE(n, name);
        QCOMPARE(t, target);
    }

    void listRules()
    {
        // Empty text is one empty quote, not an empty list, and blank lines between quotes survive
        // as empty quotes.
        QCOMPARE(ConfigEdits::quotesFromText(""), QStringList{""});
        QCOMPARE(ConfigEdits::quotesFromText("a\n\nb"), (QStringList{"a", "", "b"}));
        QCOMPARE(ConfigEdits::quotesText({"a", "b"}), QString("a\nb"));
        QCOMPARE(ConfigEdits::removingAll({"a", "b", "a"}, "a"), QStringList{"b"});
        // "b" is added once and its repeat skipped, "a" is already there; existing entries keep
        // their place at the front.
        QCOMPARE(ConfigEdits::appendingNew({"a"}, {"b", "a", "b"}), (QStringList{"a", "b"}));
        // Both line ending styles split, blank lines vanish and the names are sorted. Names that
        // differ only in case are kept as two.
        QCOMPARE(ConfigEdits::shortcutNames("beta\r\n\nAlpha\nalpha\n"),
                 (QStringList{"Alpha", "alpha", "beta"}));
        QCOMPARE(ConfigEdits::timeZoneTitle("America/New_York"), QString("America/New York"));
        // Setting a command writes the same text to approvedCommand, so the two keys must agree
        // after the change.
        const ConfigMap withCommand =
            ConfigEdits::withCommand({{"command", ConfigValue("ls")}}, "uptime");
        QCOMPARE(withCommand.value("command"), ConfigValue("uptime"));
        QCOMPARE(withCommand.value("approvedCommand"), ConfigValue("uptime"));
    }
};

/// A run with this argument prints the locale-computed defaults as read through the schema
/// (with a stored value of the wrong type for the temperature unit) and exits.
int printLocaleDefaults()
{
    const bool use24h = ConfigSchema::boolean(WidgetKind::clock, {}, "use24h");
    const bool monday = ConfigSchema::boolean(WidgetKind::calendar, {}, "mondayFirst");
    // "no" is text where a boolean belongs, so it must not read as false: under en_US the child
    // still prints fahrenheit.
    const bool fahrenheit = ConfigSchema::boolean(
        WidgetKind::weather, {{"fahrenheit", ConfigValue("no")}}, "fahrenheit");
    // The words and their order must match the "expected" column of localeDefaults_data.
    std::printf("%s %s %s\n", use24h ? "24-hour" : "12-hour", monday ? "monday" : "sunday",
                fahrenheit ? "fahrenheit" : "celsius");
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Has to be tested before qExec, which would try to interpret the argument as one of its own.
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == localeDefaultsArgument)
        return printLocaleDefaults();
    TestConfigSchema test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_configschema.moc"
