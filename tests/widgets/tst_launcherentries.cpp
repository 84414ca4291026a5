// The launcher's desktop entries: reading, whether they can start, drops, and starting one
// for real.
#include "filemanager/ApplicationLaunch.h"
#include "launcher/DesktopEntry.h"
#include "launcher/LauncherApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Checks desktop entries from their text to a running program. DesktopEntry::parse works on bytes,
// read applies it to a file, and stateOf turns the optional result into a single state;
// LauncherApps keeps the list of entry paths, and ApplicationLaunch starts one. The tests share
// one temporary folder. Their order matters in one respect: initTestCase requires that GIO is not
// loaded yet, and launchForReal, the last test, requires that it is after a launch.
Q_DECLARE_METATYPE(DesktopEntry::State)

namespace {
// Writes a file and gives it exactly the wanted permissions. False means that opening, writing in
// full or changing the mode failed.
bool writeFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    // Flushes the buffered bytes and lets go of the file before its mode changes and others read
    // or run it.
    f.close();
    // Set explicitly, because the mode of a newly created file would be narrowed by the umask.
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Searches the list of files that Linux maps into this process. If the list cannot be read the
// answer is false, so the check before the launch would pass but the one after it would fail.
bool gioMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgio-2.0");
}
} // namespace

class TestLauncherEntries final : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // GIO is loaded by the first launch, not with the program.
        QVERIFY(!gioMapped());
    }

    void parse()
    {
        // The sample packs several rules into one text: a comment ahead of the group, a repeated
        // Name, two translations, and a second group whose keys must not leak into the first.
        const QByteArray text = "# comment\n"
                                "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Text Editor\n"
                                "Name[de]=Texteditor\n"
                                "Name[de_CH]=Texteditor CH\n"
                                "Name=Second Name\n"
                                "Icon=accessories-text-editor\n"
                                "Exec=env LANG=C FOO=1 gedit --new-window %U\n"
                                "TryExec=gedit\n"
                                "NoDisplay=true\n"
                                "[Desktop Action new]\n"
                                "Name=New Window\n"
                                "Hidden=true\n";
        const auto plain = DesktopEntry::parse(text);
        QVERIFY(plain);
        // Without a locale the translations are ignored, and of the two plain names the first one
        // wins.
        QCOMPARE(plain->name, QStringLiteral("Text Editor"));
        QCOMPARE(plain->icon, QStringLiteral("accessories-text-editor"));
        // The program is what env would start: env itself and its LANG=C and FOO=1 assignments are
        // skipped.
        QCOMPARE(plain->program(), QStringLiteral("gedit"));
        QCOMPARE(plain->tryExec, QStringLiteral("gedit"));
        QVERIFY(plain->noDisplay);
        QVERIFY(!plain->hidden); // the action's Hidden belongs to the action
        // An exact match comes first, then the language alone, then the plain name: de_DE has no
        // key of its own and uses [de], de_CH has one, and fr_FR finds neither.
        QCOMPARE(DesktopEntry::parse(text, QStringLiteral("de_DE"))->name,
                 QStringLiteral("Texteditor"));
        QCOMPARE(DesktopEntry::parse(text, QStringLiteral("de_CH"))->name,
                 QStringLiteral("Texteditor CH"));
        QCOMPARE(DesktopEntry::parse(text, QStringLiteral("fr_FR"))->name,
                 QStringLiteral("Text Editor"));

        // Keys outside a [Desktop Entry] group do not make an entry, and neither does empty text.
        QVERIFY(!DesktopEntry::parse("Name=Loose\n"));
        QVERIFY(!DesktopEntry::parse(""));
        const auto quoted = DesktopEntry::parse(
            "[Desktop Entry]\nName=A\\sB\nExec=\"/opt/My App/run\" --flag\n");
        // The file holds \s, the escape for a space. In Exec the quotes are removed, but the space
        // inside them stays part of the program's path.
        QCOMPARE(quoted->name, QStringLiteral("A B"));
        QCOMPARE(quoted->program(), QStringLiteral("/opt/My App/run"));
    }

    void states_data()
    {
        QTest::addColumn<QByteArray>("text"); // empty: no file at all
        QTest::addColumn<DesktopEntry::State>("state");
        using S = DesktopEntry::State;

        QTest::newRow("ready on PATH") << QByteArray("[Desktop Entry]\nType=Application\nExec=sh -c true\n")
                                       << S::ready;
        // A missing Type is accepted as an application; only another type, such as the link below,
        // is refused.
        QTest::newRow("ready absolute") << QByteArray("[Desktop Entry]\nExec=/bin/sh %F\n") << S::ready;
        // NoDisplay affects menus and not starting, whereas Hidden marks the entry as deleted.
        QTest::newRow("kept out of menus") << QByteArray("[Desktop Entry]\nExec=sh\nNoDisplay=true\n")
                                           << S::ready;
        // An entry started over D-Bus needs no Exec line, so there is no program to look for.
        QTest::newRow("bus activated") << QByteArray("[Desktop Entry]\nDBusActivatable=true\n") << S::ready;
        QTest::newRow("missing file") << QByteArray() << S::missing;
        // Text without the entry group gives the same state as an absent file.
        QTest::newRow("no entry group") << QByteArray("[Other]\nExec=sh\n") << S::missing;
        QTest::newRow("deleted") << QByteArray("[Desktop Entry]\nExec=sh\nHidden=true\n") << S::hidden;
        QTest::newRow("a link") << QByteArray("[Desktop Entry]\nType=Link\nURL=https://x.org\n")
                                << S::notApplication;
        QTest::newRow("program missing") << QByteArray("[Desktop Entry]\nExec=no-such-program-xyz --go\n")
                                         << S::noProgram;
        QTest::newRow("absolute program missing") << QByteArray("[Desktop Entry]\nExec=/nonexistent/app\n")
                                                  << S::noProgram;
        // TryExec is checked in addition to Exec: sh exists, but the missing TryExec program
        // decides.
        QTest::newRow("try exec missing") << QByteArray("[Desktop Entry]\nExec=sh\nTryExec=no-such-xyz\n")
                                          << S::noProgram;
        QTest::newRow("no exec") << QByteArray("[Desktop Entry]\nName=Nothing\n") << S::noProgram;
    }
    void states()
    {
        QFETCH(QByteArray, text);
        QFETCH(DesktopEntry::State, state);
        // The name is made from the row's tag, so each row has its own file and the "missing file"
        // row cannot pick up one that another row wrote.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')
                                  + QStringLiteral(".desktop"));
        if (!text.isEmpty())
            QVERIFY(writeFile(file, text));
        QCOMPARE(DesktopEntry::stateOf(DesktopEntry::read(file)), state);
    }

    // A FIFO or a device named like an entry is never opened for reading.
    void nonRegularFiles()
    {
        const QString fifo = path("pipe.desktop");
        // Opening a FIFO for reading waits for a writer, and /dev/zero has no end, so a read
        // without a check of the file type would hang here.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        QVERIFY(!DesktopEntry::read(fifo));
        QCOMPARE(DesktopEntry::stateOf(DesktopEntry::read(fifo)), DesktopEntry::State::missing);
        QVERIFY(!DesktopEntry::read(QStringLiteral("/dev/zero")));
    }

    void displayNames()
    {
        // The file is never written: a display name needs just the path and the parsed entry.
        // Without a usable Name it is the file name minus the last suffix, so the dots in
        // org.example.Editor remain.
        const QString file = path("org.example.Editor.desktop");
        QCOMPARE(DesktopEntry::displayName(file, DesktopEntry::parse("[Desktop Entry]\nName= Editor \n")),
                 QStringLiteral("Editor"));
        QCOMPARE(DesktopEntry::displayName(file, DesktopEntry::parse("[Desktop Entry]\nExec=x\n")),
                 QStringLiteral("org.example.Editor"));
        QCOMPARE(DesktopEntry::displayName(file, std::nullopt), QStringLiteral("org.example.Editor"));
    }

    void drops()
    {
        const QString a = path("a.desktop");
        const QString b = path("b.desktop");
        QVERIFY(writeFile(a, "[Desktop Entry]\nExec=sh\n"));
        QVERIFY(writeFile(b, "[Desktop Entry]\nExec=sh\n"));
        QVERIFY(writeFile(path("UPPER.DESKTOP"), "[Desktop Entry]\nExec=sh\n"));
        QVERIFY(writeFile(path("doc.txt"), "text"));
        QVERIFY(QDir(m_dir.path()).mkdir("folder.desktop"));
        const auto url = [this](const char* name) { return QUrl::fromLocalFile(path(name)); };

        QStringList apps{b};
        // Only a.desktop is new, and its repeat is ignored. b is already listed, and the others
        // fail for an upper-case suffix, a wrong suffix, being a folder, not existing and not
        // being a local file. New entries go to the end, hence b before a.
        apps = LauncherApps::withDropped(
            apps, {url("a.desktop"), url("a.desktop"), url("b.desktop"), url("UPPER.DESKTOP"),
                   url("doc.txt"), url("folder.desktop"), url("missing.desktop"),
                   QUrl(QStringLiteral("https://example.com/x.desktop"))});
        QCOMPARE(apps, (QStringList{b, a}));
        // Dropping the same application again keeps one entry.
        QCOMPARE(LauncherApps::withDropped(apps, {url("a.desktop")}), apps);
        // Removal takes out every copy of the path, not just the first.
        QCOMPARE(LauncherApps::without({a, b, a}, a), QStringList{b});
        // The dot segments are resolved, so two spellings of one path end up as the same text.
        QCOMPARE(LauncherApps::standardised(QStringLiteral("/usr/share/./applications/../applications/x.desktop")),
                 QStringLiteral("/usr/share/applications/x.desktop"));
    }

    // Starting an entry runs its program (with an argument list) and nothing else.
    void launchForReal()
    {
        const QString marker = path("launched");
        const QString script = path("start-me");
        // The script writes its arguments to a file beside itself, which shows both that it ran
        // and what it was given. Mode 0755 is needed for it to be started as a program.
        QVERIFY(writeFile(script, "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/launched\"\n", 0755));
        const QString entry = path("starter.desktop");
        // The script path is quoted in case the temporary folder contains spaces. No files are
        // passed, so %U expands to nothing and "one" is the sole argument.
        QVERIFY(writeFile(entry, QStringLiteral("[Desktop Entry]\nType=Application\nName=Starter\n"
                                                "Exec=\"%1\" one %U\n")
                                     .arg(script)
                                     .toUtf8()));
        QVERIFY(ApplicationLaunch::launchDesktopFile(entry));
        QVERIFY(gioMapped());
        // The launch does not wait for the script. Size is tested, not existence, because the
        // shell creates the file empty before echo fills it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 10000);
        QFile out(marker);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll().trimmed(), QByteArray("one"));

        // A missing file and one that is no entry are both reported by the return value, with
        // nothing started.
        QVERIFY(!ApplicationLaunch::launchDesktopFile(path("missing.desktop")));
        QVERIFY(writeFile(path("broken.desktop"), "not an entry"));
        QVERIFY(!ApplicationLaunch::launchDesktopFile(path("broken.desktop")));
    }
};

// No window is needed, and a GUI application object would load a platform plugin whose libraries
// could bring in GIO before initTestCase looks for it.
QTEST_GUILESS_MAIN(TestLauncherEntries)
#include "tst_launcherentries.moc"
