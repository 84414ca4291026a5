#include "CommandRunner.h"
#include "ShellQuote.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestShellQuote final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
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
        const ShellResult r =
            CommandRunner::runBlocking(u"printf '[%s]' "_qs + ShellQuote::quote(name), 10);
        QVERIFY(r.success);
        QCOMPARE(r.output, u'[' + name + u']');
    }

    // The shortcut command hands the name to the program as its third argument, intact, even
    // when the program's own path needs quoting.
    void shortcutsCommand()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(u"it's a \"tessaly\""_qs);
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s|%s|[%s]|%s' \"$#\" \"$1 $2\" \"$3\" \"$4\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString name = u"-x it's \"q\" \\ \nline; rm -rf ~"_qs;
        const QString command = ShellQuote::shortcutsRunCommand(program, name);
        QCOMPARE(command,
                 ShellQuote::quote(program) + u" shortcuts run "_qs + ShellQuote::quote(name));
        const ShellResult r = CommandRunner::runBlocking(command, 10);
        QVERIFY2(r.success, qPrintable(r.output));
        QCOMPARE(r.output, u"3|shortcuts run|["_qs + name + u"]|"_qs);
    }
};

QTEST_GUILESS_MAIN(TestShellQuote)
#include "tst_shellquote.moc"
