/*
 * Checks the conversion between colour text and colour values, the fixed colour derived from a
 * name, and the built-in themes. The first two are driven by tables, where each data function
 * supplies the rows for the test of the same name. Parsing is checked by formatting the result
 * again, so a row shows the normal form of its input, and text that isn't a colour comes out as
 * middle grey.
 */
#include "Colour.h"
#include "Theme.h"

#include <QTest>

class TestColour final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Accepted are six hex digits with at most one "#" and with spaces or tabs around them. The
    // rest falls back to #808080 without an error.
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
        // Going through both functions also fixes the output form: a leading "#" and capital
        // letters.
        QCOMPARE(formatColour(parseColour(text)), formatted);
    }

    void formatRoundsAndClamps()
    {
        // 0.5 * 255 = 127.5 rounds up to 128, hex 80; 10.4 rounds down to 10, hex 0A; 2.0 is above
        // the range and is held at 255, hex FF.
        QCOMPARE(formatColour({0.5, 1.0 / 255 * 10.4, 2.0}), QStringLiteral("#800AFF"));
        QCOMPARE(formatColour({-1, 0, 0}), QStringLiteral("#000000"));
    }

    // FNV-1a 64 over the name's UTF-8 bytes, modulo the palette's 10 colours; the hashes were
    // worked out apart from this code.
    void nameColour_data()
    {
        // The expected colours are fixed so that a name keeps its colour between runs and
        // machines, which a seeded hash would not give.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hex");
        // The offset basis itself, 14695981039346656037, mod 10 = 7.
        QTest::newRow("empty") << QString() << "#FF6482";
        // 0xAF63DC4C8601EC8C = 12638187200555641996, mod 10 = 6.
        QTest::newRow("one letter") << "a"
                                    << "#FFD60A";
        // 0xA8C3B80277455232 = 12160765739560948274, mod 10 = 4.
        QTest::newRow("mixed case") << "GitHub"
                                    << "#BF5AF2";
        // 0x5733C4F2EA3466F2 = 6283582452702406386, mod 10 = 6: case counts.
        QTest::newRow("lower case") << "github"
                                    << "#FFD60A";
        // Bytes 43 61 66 C3 A9: 0x061BE9A13F8F0129 = 440202267364098345, mod 10 = 5.
        QTest::newRow("accented, UTF-8") << QString::fromUtf8("Caf\xC3\xA9") << "#64D2FF";
        // Bytes E6 97 A5 E6 9C AC: 0x121D7E35A6D3CE91 = 1305338235904577169, mod 10 = 9.
        QTest::newRow("CJK, UTF-8") << QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC") << "#66D4CF";
    }
    void nameColour()
    {
        QFETCH(QString, name);
        QFETCH(QString, hex);
        QCOMPARE(nameColourHex(name), hex);
    }

    void builtInThemes()
    {
        // The leading :: is needed because this test has the same name and hides the function.
        const QList<Theme> themes = ::builtInThemes();
        QCOMPARE(themes.size(), 10);
        // The first theme has to equal a default-constructed one, so reordering the list breaks
        // this.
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
