/*
 * Checks the quoting of text for a shell twice: quote's result is compared as a string, then the
 * quoted text goes through a real shell and has to come back unchanged.
 */
#include "CommandRunner.h"
#include "ShellQuote.h"

#include <QTest>

class TestShellQuote final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        // Inside single quotes nothing can be escaped, so the quote is closed, \' is added and a
        // new quote opened.
        QTest::newRow("apostrophe") << u"Bob's file.txt"_qs << u"'Bob'\\''s file.txt'"_qs;
        QTest::newRow("plain") << u"a b"_qs << u"'a b'"_qs;
        QTest::newRow("empty") << QString() << u"''"_qs;
        QTest::newRow("dollar and backquote") << u"$(x)`y`"_qs << u"'$(x)`y`'"_qs;
    }
    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(ShellQuote::quote(text), quoted);
    }

    // Whatever a name holds, the shell receives it as one unchanged word.
    void survivesTheShell_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("all at once") << u"-n it's \"q\" back\\slash\nline $HOME `id` *"_qs;
        QTest::newRow("leading dash") << u"-rf"_qs;
        QTest::newRow("only quotes") << u"'''"_qs;
        QTest::newRow("unicode") << u"Résumé ☃.txt"_qs;
    }
    void survivesTheShell()
    {
        QFETCH(QString, name);
        // The brackets would show blanks lost at either end, and as an argument of %s the name is
        // not read as a format.
        const ShellResult r =
            CommandRunner::runBlocking(u"printf '[%s]' "_qs + ShellQuote::quote(name), 10);
        QVERIFY(r.success);
        QCOMPARE(r.output, u'[' + name + u']');
    }
};

QTEST_GUILESS_MAIN(TestShellQuote)
#include "tst_shellquote.moc"
