#include "Colour.h"
#include "Theme.h"

#include <QTest>

class TestColour final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("plain") << "#0A84FF" << "#0A84FF";
        QTest::newRow("lower, no hash") << "0a84ff" << "#0A84FF";
        QTest::newRow("spaces and tabs") << " \t#ff9f0a\t " << "#FF9F0A";
        QTest::newRow("newline is not trimmed") << "#FF9F0A\n" << "#808080";
        QTest::newRow("short") << "#FFF" << "#808080";
        QTest::newRow("long") << "#FF9F0A00" << "#808080";
        QTest::newRow("two hashes") << "##FF9F0A" << "#808080";
        QTest::newRow("stray letter") << "#12345G" << "#808080";
        QTest::newRow("colour name") << "orange" << "#808080";
        QTest::newRow("spaces inside") << "#12 345" << "#808080";
        QTest::newRow("empty") << "" << "#808080";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, formatted);
        QCOMPARE(formatColour(parseColour(text)), formatted);
    }

    void formatRoundsAndClamps()
    {
        QCOMPARE(formatColour({0.5, 1.0 / 255 * 10.4, 2.0}), QStringLiteral("#800AFF"));
        QCOMPARE(formatColour({-1, 0, 0}), QStringLiteral("#000000"));
    }

    void nameColour()
    {
        // FNV-1a 64 of "" is the offset basis, 14695981039346656037 mod 10 = 7.
        QCOMPARE(nameColourHex(QString()), QStringLiteral("#FF6482"));
        // FNV-1a 64 of "a" is 0xAF63DC4C8601EC8C = 12638187200555641996, mod 10 = 6.
        QCOMPARE(nameColourHex(QStringLiteral("a")), QStringLiteral("#FFD60A"));
        QCOMPARE(nameColourHex(QStringLiteral("GitHub")), nameColourHex(QStringLiteral("GitHub")));
    }

    void builtInThemes()
    {
        const QList<Theme> themes = ::builtInThemes();
        QCOMPARE(themes.size(), 10);
        QCOMPARE(themes.first(), Theme());
        QCOMPARE(themes[6].name, QStringLiteral("Sunset"));
        QCOMPARE(themes[6].gradientA, QStringLiteral("#FF5E62"));
        QCOMPARE(themes[9].shadow, false);
        QCOMPARE(themes[9].border, false);
        QCOMPARE(themes[4].font, FontStyle::serif);
        for (const Theme& t : themes)
            QCOMPARE(formatColour(parseColour(t.accentHex)), t.accentHex);
    }
};

QTEST_GUILESS_MAIN(TestColour)
#include "tst_colour.moc"
