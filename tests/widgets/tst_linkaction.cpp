// What a link of the links widget does with its target, decided on real files: scripts,
// executables, desktop entries, FIFOs and devices are revealed, never opened.
#include "Catalogue.h"
#include "links/LinkAction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(LinkAction::Kind)

namespace {
// An empty array passes too, since write() then returns 0, which equals its size; a failed or
// short write gives false.
bool writeFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    // The mode is set after the file exists, so the umask has no say in it. Given at creation
    // under umask 077, 0641 would shrink to 0600 and the row about the others execute bit would
    // test nothing.
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}
} // namespace

class TestLinkAction final : public QObject {
    Q_OBJECT
private:
    // Removed with its contents when the test object goes away, so the tests may leave their files
    // behind.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Qt Test runs no test function if a check fails here, so the tests can rely on each file
    // being present with its mode.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(path("notes.txt"), "plain text\n"));
        QVERIFY(writeFile(path("empty"), ""));
        // One byte, shorter than the "#!" marker: looking for the marker must cope with a file
        // that ends before it.
        QVERIFY(writeFile(path("hash"), "#"));
        QVERIFY(writeFile(path("script.sh"), "echo hi\n"));
        QVERIFY(writeFile(path("UPPER.PY"), "print(1)\n"));
        // The literal is split because a hex escape takes every hex digit that follows: in one
        // piece, the E of ELF would become part of \x7f.
        QVERIFY(writeFile(path("tool"), "\x7f" "ELF", 0755));
        // 0614 and 0641 each set a single execute bit, and not the owner's. Asking only whether
        // the owner may run the file would miss both.
        QVERIFY(writeFile(path("group-exec.txt"), "text", 0614));
        QVERIFY(writeFile(path("other-exec.txt"), "text", 0641));
        QVERIFY(writeFile(path("shebang"), "#!/bin/sh\necho hi\n"));
        QVERIFY(writeFile(path("shebang.txt"), "#!/usr/bin/env python3\n"));
        QVERIFY(writeFile(path("app.desktop"), "[Desktop Entry]\nExec=true\n"));
        QVERIFY(writeFile(path("Thing.AppImage"), "binary"));
        QVERIFY(writeFile(path("setup.run"), "binary"));
        QVERIFY(writeFile(path("bundle.app"), "not a bundle", 0755));
        QVERIFY(writeFile(path("my file.sh"), "echo\n"));
        QVERIFY(writeFile(path("photo.jpg"), "\xff\xd8\xff"));
        QVERIFY(QDir(m_dir.path()).mkdir("folder"));
        QVERIFY(QDir(m_dir.path()).mkdir("folder.sh"));
        // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait
        // forever. A rule that looked for "#!" before checking the file type would hang the test
        // here.
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0644) == 0);
        QVERIFY(QFile::link(path("tool"), path("link-to-tool.txt")));
        QVERIFY(QFile::link(path("folder"), path("link-to-folder")));
        // The link's target is never created; a symbolic link can be made without it.
        QVERIFY(QFile::link(path("nowhere.sh"), path("dangling.sh")));

        // Desktop entries: the application folders are ours alone.
        qputenv("XDG_DATA_HOME", path("home").toUtf8());
        qputenv("XDG_DATA_DIRS", path("share").toUtf8());
        QVERIFY(QDir().mkpath(path("share/applications")));
        QVERIFY(QDir().mkpath(path("home/applications")));
        const QByteArray entry = "[Desktop Entry]\nType=Application\nExec=true\n";
        QVERIFY(writeFile(path("share/applications/nm-connection-editor.desktop"), entry));
        // Neither this entry (0600) nor the one in share (0644) has an execute bit, so only their
        // folder can earn them a launch.
        QVERIFY(writeFile(path("home/applications/mine.desktop"), entry, 0600));
        QVERIFY(writeFile(path("own-executable.desktop"), entry, 0755));
        QVERIFY(writeFile(path("UPPER.DESKTOP"), entry));
        // Only root may give a file away. The entry is written first and then handed to another
        // user id, keeping its 0755 mode, so ownership is what sets it apart from
        // own-executable.desktop.
        if (::geteuid() == 0) {
            QVERIFY(writeFile(path("foreign.desktop"), entry, 0755));
            QVERIFY(::chown(QFile::encodeName(path("foreign.desktop")).constData(), 65534,
                            65534) == 0);
        }
    }

    void files_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<LinkAction::Kind>("kind");
        using K = LinkAction::Kind;

        QTest::newRow("document") << "notes.txt" << K::open;
        QTest::newRow("picture") << "photo.jpg" << K::open;
        QTest::newRow("empty file") << "empty" << K::open;
        QTest::newRow("one hash") << "hash" << K::open;
        QTest::newRow("folder") << "folder" << K::open;
        // Being a folder outweighs the extension: folder.sh opens although script.sh is revealed.
        QTest::newRow("folder named like a script") << "folder.sh" << K::open;
        QTest::newRow("link to folder") << "link-to-folder" << K::open;
        // A name that leads to no file is opened whatever its extension, and a link whose target
        // is gone counts the same.
        QTest::newRow("missing file") << "missing.sh" << K::open;
        QTest::newRow("dangling link") << "dangling.sh" << K::open;

        QTest::newRow("shell script") << "script.sh" << K::reveal;
        QTest::newRow("upper-case extension") << "UPPER.PY" << K::reveal;
        QTest::newRow("owner execute bit") << "tool" << K::reveal;
        QTest::newRow("group execute bit") << "group-exec.txt" << K::reveal;
        QTest::newRow("others execute bit") << "other-exec.txt" << K::reveal;
        QTest::newRow("starts with #!") << "shebang" << K::reveal;
        QTest::newRow("#! behind a document name") << "shebang.txt" << K::reveal;
        QTest::newRow("AppImage") << "Thing.AppImage" << K::reveal;
        QTest::newRow("run installer") << "setup.run" << K::reveal;
        QTest::newRow("executable named .app") << "bundle.app" << K::reveal;
        // The link's own name looks like a document; the execute bit of the file it leads to
        // decides.
        QTest::newRow("link to executable") << "link-to-tool.txt" << K::reveal;
        QTest::newRow("space in name") << "my file.sh" << K::reveal;
        QTest::newRow("FIFO") << "pipe.txt" << K::reveal;
    }
    void files()
    {
        QFETCH(QString, name);
        QFETCH(LinkAction::Kind, kind);
        const QUrl url = QUrl::fromLocalFile(path(name));
        const LinkAction action = LinkAction::of(url.toString());
        QCOMPARE(action.kind, kind);
        // The URL keeps the path as given: for link-to-tool.txt it is the path of the link, not
        // that of tool.
        QCOMPARE(action.url.toLocalFile(), path(name));
        // Written by hand, with spaces around and the space in the name as it is typed.
        const QString typed = QStringLiteral(" \tfile://") + path(name) + QStringLiteral("\t ");
        QCOMPARE(LinkAction::of(typed).kind, kind);
    }

    // Desktop entries follow the launcher rule: the application folders and the user's own
    // executable entries start; any other is revealed, saying why.
    void desktopEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<LinkAction::Kind>("kind");
        using K = LinkAction::Kind;

        QTest::newRow("system application folder")
            << "share/applications/nm-connection-editor.desktop" << K::launch;
        QTest::newRow("user's application folder") << "home/applications/mine.desktop"
                                                   << K::launch;
        QTest::newRow("own executable entry") << "own-executable.desktop" << K::launch;
        QTest::newRow("download, not executable") << "app.desktop" << K::reveal;
        // Has to be recognised as a desktop entry in capitals too; taken for a plain 0644 file it
        // would open, as notes.txt does.
        QTest::newRow("upper-case extension") << "UPPER.DESKTOP" << K::reveal;
        QTest::newRow("another user's executable entry") << "foreign.desktop" << K::reveal;
        // As text this path begins with the system application folder, but the two steps up lead
        // to app.desktop at the top of the temporary folder. Comparing prefixes without resolving
        // ".." would launch it.
        QTest::newRow("climbing out of a folder")
            << "share/applications/../../app.desktop" << K::reveal;
        QTest::newRow("missing entry") << "share/applications/gone.desktop" << K::open;
    }
    void desktopEntries()
    {
        QFETCH(QString, name);
        QFETCH(LinkAction::Kind, kind);
        // Skips this one row; the other rows still run for an ordinary user.
        if (name == QLatin1String("foreign.desktop") && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        // Joined as plain text, so the ".." of the climbing row reaches LinkAction::of() as typed.
        const LinkAction action =
            LinkAction::of(QStringLiteral("file://") + m_dir.path() + QLatin1Char('/') + name);
        QCOMPARE(action.kind, kind);
        // A revealed entry says why it was not started; nothing else carries a reason.
        QCOMPARE(action.why.isEmpty(), kind != LinkAction::Kind::reveal);
    }

    // The catalogue's network settings link starts the settings, as its preset promises.
    void catalogueSettingsLinkStarts()
    {
        const std::optional<QString> target = Catalogue::networkSettingsTarget();
        // Stops here when there is no target, before the optional is dereferenced below.
        QVERIFY(target);
        QCOMPARE(*target, QStringLiteral("file://") +
                              path("share/applications/nm-connection-editor.desktop"));
        QCOMPARE(LinkAction::of(*target).kind, LinkAction::Kind::launch);
    }

    void devices()
    {
        // Reading /dev/zero never reaches an end, so devices have to be told apart by file type
        // and not by content. The root folder below is a folder like any other and opens.
        QCOMPARE(LinkAction::of(QStringLiteral("file:///dev/null")).kind, LinkAction::Kind::reveal);
        QCOMPARE(LinkAction::of(QStringLiteral("file:///dev/zero")).kind, LinkAction::Kind::reveal);
        QCOMPARE(LinkAction::of(QStringLiteral("file:///")).kind, LinkAction::Kind::open);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<LinkAction::Kind>("kind");
        using K = LinkAction::Kind;

        QTest::newRow("web") << "https://example.com/a?b=c" << K::open;
        QTest::newRow("web with spaces around") << "  https://example.com\t" << K::open;
        // A scheme with nothing after it is enough to open, whereas example.com without one is
        // invalid.
        QTest::newRow("mail") << "mailto:" << K::open;
        QTest::newRow("deep link") << "notion://www.notion.so/page" << K::open;
        QTest::newRow("settings pane") << "settings://network" << K::open;
        QTest::newRow("no scheme") << "example.com" << K::invalid;
        QTest::newRow("path without scheme") << "/home/user/file.txt" << K::invalid;
        QTest::newRow("empty") << "" << K::invalid;
        QTest::newRow("blank") << " \t " << K::invalid;
        QTest::newRow("not a URL") << "http://[::1" << K::invalid;
        QTest::newRow("javascript") << "javascript:alert(1)" << K::invalid;
        QTest::newRow("javascript capitalised") << "JavaScript:alert(1)" << K::invalid;
        // LinkEntry::of() hands over the whole text as the target when one side of the bar is
        // empty, so "Mail|" really can arrive here and has to be refused.
        QTest::newRow("whole entry with bar") << "Mail|" << K::invalid;
        QTest::newRow("bar first") << "|https://example.com" << K::invalid;
    }
    void addresses()
    {
        QFETCH(QString, target);
        QFETCH(LinkAction::Kind, kind);
        QCOMPARE(LinkAction::of(target).kind, kind);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");

        QTest::newRow("name and target") << "Mail|mailto:" << "Mail" << "mailto:";
        QTest::newRow("second bar in target") << "Search|https://x.org/?q=a|b" << "Search"
                                              << "https://x.org/?q=a|b";
        QTest::newRow("bar first") << "|https://x.org" << "|https://x.org" << "|https://x.org";
        QTest::newRow("bar last") << "Mail|" << "Mail|" << "Mail|";
        QTest::newRow("no bar") << "https://x.org" << "https://x.org" << "https://x.org";
        QTest::newRow("empty") << "" << "" << "";
    }
    void entries()
    {
        QFETCH(QString, element);
        QFETCH(QString, name);
        QFETCH(QString, target);
        // The extra parentheses keep the comma inside the braces from being read as a separator of
        // macro arguments.
        QCOMPARE(LinkEntry::of(element), (LinkEntry{name, target}));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLinkAction)
#include "tst_linkaction.moc"
