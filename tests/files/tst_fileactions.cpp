/*
 * Exercises file commands (rename, duplicate, compress, copy, paste, new folder, trash, share)
 * mostly on real files in temporary folders, and checks the context menu's contents and callbacks.
 * The helpers at the top write, read and list files, and turn the callback-based operations into
 * blocking calls by running the event loop until an answer comes or 20 seconds pass. Slots ending
 * in _data fill a table, and Qt Test runs the slot of the same base name once per row. Environment
 * variables and the current folder belong to the whole process, so the tests that change them save
 * the old value and put it back.
 */
#include "CommandRunner.h"
#include "FileActions.h"
#include "FileContextMenu.h"
#include "RenameDialog.h"
#include "ShellQuote.h"
#include "ZipEntries.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Makes the parent folders first, so a test can write "Photos/sub/b.jpg" in an empty folder with
// one call. Returns false when the file can't be opened or fewer bytes than given are accepted;
// callers wrap it in QVERIFY so a broken setup stops the test there.
bool writeFile(const QString& path, const QByteArray& data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that can't be opened reads as "<missing>", not as empty bytes, so a comparison tells a
// lost file from an empty one and the failure message shows which it was.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden entries are included on purpose: a leftover such as the dot-named working archive that
// compressPlan() names would show up here and fail the comparison. The sort goes by character
// code, so "Photos 2.zip" comes before "Photos.zip", because a space (0x20) is lower than a dot
// (0x2E).
QStringList listing(const QString& folder)
{
    QStringList out =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    out.sort();
    return out;
}

// Takes its list by value, so the caller's list keeps its order. Needed where the expected list is
// written in a readable order but is compared with the sorted listing().
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The name that tests quoting: a single quote, a double quote, a backslash, a line break and
// a leading dash.
const QString awkwardName = u"-it's \"odd\" back\\slash\nline.txt"_qs;

// Returns the archive's URL, or nullopt both when compress() answers without one and when no
// answer comes in time. The callback writes to locals of this function through references, so it
// must not run once the function has returned.
std::optional<QUrl> compressAndWait(const QList<QUrl>& targets)
{
    CommandRunner runner;
    QObject context;
    bool finished = false;
    std::optional<QUrl> archive;
    FileActions::compress(targets, runner, &context, [&](const std::optional<QUrl>& a) {
        archive = a;
        finished = true;
    });
    // The wait has to process events, not merely sleep, because the answer is delivered through
    // the event loop of this same thread.
    if (!QTest::qWaitFor([&] { return finished; }, 20000))
        return std::nullopt;
    return archive;
}

// Copies run in the background: these wait for the answer.
Result<QUrl> duplicateAndWait(const QUrl& url)
{
    // The outer optional means "not answered yet", while the Result inside carries success or
    // failure. With a plain Result, an operation that failed could not be told from one still
    // running.
    std::optional<Result<QUrl>> answer;
    QObject context;
    FileActions::duplicate(url, &context, [&](const Result<QUrl>& r) { answer = r; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 20000))
        return Error{u"no answer"_qs};
    return *answer;
}

// A timeout returns a list holding the made-up URL "no-answer:" instead of an empty list. Empty is
// a valid answer, which clipboard() expects when only text was copied, so returning it on a
// timeout would let that check pass without a reply.
QList<QUrl> pasteAndWait(const QUrl& folder)
{
    std::optional<QList<QUrl>> answer;
    QObject context;
    FileActions::pasteInto(folder, &context, [&](const QList<QUrl>& urls) { answer = urls; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 20000))
        return {QUrl(u"no-answer:"_qs)};
    return *answer;
}
} // namespace

// Holds no state between tests: each slot builds the files, lists and dialogs it needs. Q_OBJECT
// in a .cpp file requires the .moc include at the end, without which the slots' meta-object would
// be undefined at link time.
class TestFileActions final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs what the user typed with the name to be used. validation() passes
    // "report.pdf" as the current name, which is why typing that same name, with or without spaces
    // around it, counts as rejected.
    void validation_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("expected"); // empty: rejected
        QTest::newRow("same name") << u"report.pdf"_qs << QString();
        QTest::newRow("same after trimming") << u"  report.pdf\n"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
        // Trimming leaves nothing here, so the row checks that emptiness is tested on the trimmed
        // text and not on what was entered.
        QTest::newRow("blank") << u" \t\n "_qs << QString();
        QTest::newRow("dot") << u"."_qs << QString();
        QTest::newRow("dot dot") << u".."_qs << QString();
        QTest::newRow("slash") << u"a/b"_qs << QString();
        QTest::newRow("colon") << u"a:b"_qs << QString();
        // The literal's length is fixed at compile time, so the string really holds three
        // characters and doesn't end at the NUL. A file name passed to the system as a C string
        // would be cut to "a".
        QTest::newRow("nul") << QString(u"a\0b"_qs) << QString();
        // Tabs and line breaks are whitespace that trimming removes from the ends, as the "\n" in
        // the second row shows. Between letters they survive trimming, so there they must cause a
        // rejection.
        QTest::newRow("tab inside") << u"a\tb"_qs << QString();
        QTest::newRow("line break inside") << u"a\nb"_qs << QString();
        QTest::newRow("escape char") << u"a\x1b"_qs << QString();
        QTest::newRow("delete char") << u"a\x7f"_qs << QString();
        QTest::newRow("300 characters") << QString(300, u'a') << QString();
        // The limit counts bytes, not characters, as Linux file systems commonly allow 255 bytes
        // per name. 255 letters "a" are 255 bytes of UTF-8 and just fit, while 128 letters "é"
        // take two bytes each, making 256, and are refused although there are far fewer
        // characters.
        QTest::newRow("255 bytes") << QString(255, u'a') << QString(255, u'a');
        QTest::newRow("256 bytes in 128 chars") << QString(128, u'é') << QString();
        QTest::newRow("spaces around") << u"  new name.pdf  "_qs << u"new name.pdf"_qs;
        QTest::newRow("dot name") << u".hidden"_qs << u".hidden"_qs;
        QTest::newRow("unicode") << u"Résumé ☃"_qs << u"Résumé ☃"_qs;
        // Names that would display as something they are not.
        QTest::newRow("right-to-left override") << u"invoice\u202Efdp.exe"_qs << QString();
        // These direction controls have no glyph of their own but can change the order in which
        // the letters around them are drawn. Embeddings, overrides, isolates, their closing marks
        // and the single direction marks are separate code points, so they get rows of their own.
        QTest::newRow("left-to-right embedding") << u"a\u202Ab"_qs << QString();
        QTest::newRow("pop directional formatting") << u"a\u202Cb"_qs << QString();
        QTest::newRow("left-to-right override") << u"a\u202Db"_qs << QString();
        QTest::newRow("left-to-right isolate") << u"a\u2066b"_qs << QString();
        QTest::newRow("pop directional isolate") << u"a\u2069b"_qs << QString();
        QTest::newRow("arabic letter mark") << u"a\u061Cb"_qs << QString();
        QTest::newRow("left-to-right mark") << u"a\u200Eb"_qs << QString();
        QTest::newRow("right-to-left mark") << u"\u200Fab"_qs << QString();
        QTest::newRow("zero-width space") << u"report\u200B.pdf"_qs << QString();
        // The mark is invisible and is not whitespace to Qt, so trimming leaves it in place.
        // Accepting it would give a file that looks like "report 2.pdf" but has a different name.
        QTest::newRow("byte-order mark first") << u"\uFEFFreport 2.pdf"_qs << QString();
        QTest::newRow("line separator") << u"a\u2028b"_qs << QString();
        // U+0085 is a control character above the ASCII range, so a test for codes below 0x20 and
        // for 0x7F alone would let it through.
        QTest::newRow("C1 control inside") << u"a\u0085b"_qs << QString();
        // The joiners stay: words and emoji are spelled with them.
        QTest::newRow("persian word with non-joiner")
            << u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.txt"_qs
            << u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.txt"_qs;
        // U+200D lies between U+200B and U+200E, both refused above, so the refused characters
        // can't be written as one range from U+200B to U+200F. Without the joiners this family
        // emoji would fall apart into separate people.
        QTest::newRow("emoji joiner sequence")
            << u"\U0001F468\u200D\U0001F469\u200D\U0001F467 family"_qs
            << u"\U0001F468\u200D\U0001F469\u200D\U0001F467 family"_qs;
        // Letters that run right to left are fine by themselves; it is the invisible controls that
        // are refused.
        QTest::newRow("hebrew without marks")
            << u"\u05E9\u05DC\u05D5\u05DD.txt"_qs << u"\u05E9\u05DC\u05D5\u05DD.txt"_qs;
    }
    // A rejected name comes back as nullopt and is turned into an empty string, which matches the
    // table's sign for a rejection.
    void validation()
    {
        QFETCH(QString, entered);
        QFETCH(QString, expected);
        const auto name = FileActions::validatedNewName(entered, u"report.pdf"_qs);
        QCOMPARE(name.value_or(QString()), expected);
    }

    // Every invalid name beeps and changes nothing; a valid one renames; an existing name is
    // never replaced.
    void renameFiles()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"report.pdf"_qs);
        QVERIFY(writeFile(file, "report"));
        QVERIFY(writeFile(dir.filePath(u"taken.pdf"_qs), "taken"));
        int beeps = 0;
        const auto beep = [&] { ++beeps; };
        // The first name is the file's current one and the rest break a rule of validation_data(),
        // so renameTo() has to apply the same checks by itself, without relying on a caller to
        // have done so.
        for (const QString& bad : {u"report.pdf"_qs, QString(), u"a/b"_qs, QString(300, u'x'),
                                   u"a\tb"_qs, u".."_qs, u"invoice\u202Efdp.exe"_qs}) {
            const auto outcome = FileActions::renameTo(file, bad, beep);
            QCOMPARE(outcome.kind, FileActions::RenameOutcome::Kind::Rejected);
        }
        // Seven names were tried, one beep each. The count must still be 7 after the clash and
        // after the successful rename below, since the beep belongs to rejected input only.
        QCOMPARE(beeps, 7);
        QCOMPARE(listing(dir.path()), (QStringList{u"report.pdf"_qs, u"taken.pdf"_qs}));

        // "taken.pdf" is a valid name, so this gets past validation and fails on the disk. The
        // outcome is Failed, with an error text that names the file, instead of Rejected with a
        // beep, and both files keep their contents.
        const auto clash = FileActions::renameTo(file, u"taken.pdf"_qs, beep);
        QCOMPARE(clash.kind, FileActions::RenameOutcome::Kind::Failed);
        QVERIFY(clash.error.contains(u"taken.pdf"_qs));
        QCOMPARE(readFile(dir.filePath(u"taken.pdf"_qs)), QByteArray("taken"));
        QCOMPARE(beeps, 7);

        // Everything but the line break (a control character) is allowed in a new name.
        const QString odd = u"-it's \"odd\" back\\slash.txt"_qs;
        // The spaces are added to show that the trimmed name is the one used on disk: newPath is
        // compared with the path without them.
        const auto ok = FileActions::renameTo(file, u"  "_qs + odd + u"  "_qs, beep);
        QCOMPARE(ok.kind, FileActions::RenameOutcome::Kind::Renamed);
        QCOMPARE(ok.newPath, dir.filePath(odd));
        QCOMPARE(readFile(dir.filePath(odd)), QByteArray("report"));
        QCOMPARE(beeps, 7);
        QVERIFY(!QFile::exists(file));
    }

    void renameDialog()
    {
        RenameDialog dialog(u"Quarterly report.pdf"_qs);
        QCOMPARE(dialog.messageLabel()->text(), u"Rename"_qs);
        QCOMPARE(dialog.informativeLabel()->text(),
                 u"Enter a new name for “Quarterly report.pdf”."_qs);
        QCOMPARE(dialog.field()->text(), u"Quarterly report.pdf"_qs);
        // The size is checked before show(), so it has to be set when the dialog is constructed
        // and not by a later layout pass.
        QCOMPARE(dialog.field()->size(), QSize(280, 24));
        QCOMPARE(dialog.renameButton()->text(), u"Rename"_qs);
        QCOMPARE(dialog.cancelButton()->text(), u"Cancel"_qs);
        dialog.show();
        // Retries while events are processed, so the selection may be made after the dialog is
        // shown. Only the part before the extension is selected, which lets the user type a new
        // name and keep ".pdf".
        QTRY_COMPARE(dialog.field()->selectedText(), u"Quarterly report"_qs);
        // The length is the number of characters to select. "Makefile" has no dot, so all 8 count;
        // the dot in ".bashrc" starts the name and doesn't begin an extension, so all 7 count;
        // "Quarterly report.pdf" would give 16.
        QCOMPARE(RenameDialog::baseNameLength(u"Makefile"_qs), 8);
        QCOMPARE(RenameDialog::baseNameLength(u".bashrc"_qs), 7);
    }

    // The whole rename through the dialog, and the rewrite of "pinned" and "order" that keeps
    // the file in its zone and place.
    void renameThroughDialogKeepsPin()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"notes.txt"_qs);
        QVERIFY(writeFile(file));
        QStringList pinned{u"a.txt"_qs, u"notes.txt"_qs};
        // The name appears twice so that the test can tell replacing the first match from
        // replacing them all: the second "notes.txt" must still be there at the end.
        QStringList order{u"notes.txt"_qs, u"b.txt"_qs, u"notes.txt"_qs};
        QStringList untouched{u"other"_qs};
        int rewrites = 0;
        // Has to be queued before rename() is called, because rename() returns only after its
        // modal dialog closes. The timer then fires inside the dialog's own event loop, when the
        // dialog is the active modal widget, and plays the user's part.
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<RenameDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Typed with spaces around it, while the callback below expects "ideas.txt", so the
            // callback must receive the name as used on disk and not the raw text of the field.
            dialog->field()->setText(u" ideas.txt "_qs);
            dialog->renameButton()->click();
        });
        // The callback gets bare file names, not paths, which is the form that the lists hold. The
        // checks after the call can follow directly because the dialog, the rename and the
        // callback are all done by then.
        FileActions::rename(QUrl::fromLocalFile(file), nullptr,
                            [&](const QString& from, const QString& to) {
                                QCOMPARE(from, u"notes.txt"_qs);
                                QCOMPARE(to, u"ideas.txt"_qs);
                                for (QStringList* list : {&pinned, &order, &untouched}) {
                                    // The return value says whether the list held the old name. It
                                    // is true for pinned and order and false for untouched, so
                                    // rewrites ends at 2, and a caller can use it to skip saving a
                                    // list that didn't change.
                                    if (FileActions::replaceFirst(*list, from, to))
                                        ++rewrites;
                                }
                            });
        QCOMPARE(listing(dir.path()), QStringList{u"ideas.txt"_qs});
        QCOMPARE(pinned, (QStringList{u"a.txt"_qs, u"ideas.txt"_qs}));
        QCOMPARE(order, (QStringList{u"ideas.txt"_qs, u"b.txt"_qs, u"notes.txt"_qs}));
        QCOMPARE(untouched, QStringList{u"other"_qs});
        QCOMPARE(rewrites, 2);

        // Cancel changes nothing and calls nobody.
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<RenameDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->field()->setText(u"x.txt"_qs);
            dialog->cancelButton()->click();
        });
        // Checked right after rename() returns, which is enough because the dialog has closed by
        // then.
        bool called = false;
        FileActions::rename(QUrl::fromLocalFile(dir.filePath(u"ideas.txt"_qs)), nullptr,
                            [&](const QString&, const QString&) { called = true; });
        QVERIFY(!called);
        QCOMPARE(listing(dir.path()), QStringList{u"ideas.txt"_qs});
    }

    // The second column is the full content of the folder after the original has been duplicated
    // twice, the original included. The counter goes before the extension, and the first copy
    // carries no number.
    void duplicates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("extension")
            << u"report.pdf"_qs
            << QStringList{u"report copy.pdf"_qs, u"report copy 2.pdf"_qs, u"report.pdf"_qs};
        QTest::newRow("no extension")
            << u"Makefile"_qs
            << QStringList{u"Makefile"_qs, u"Makefile copy"_qs, u"Makefile copy 2"_qs};
    }
    void duplicates()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(name), "data"));
        QVERIFY(duplicateAndWait(QUrl::fromLocalFile(dir.filePath(name))).ok());
        // Duplicates the original again, not the copy. "report copy.pdf" is now taken, so the
        // second copy must become "report copy 2.pdf" and must not overwrite the first.
        QVERIFY(duplicateAndWait(QUrl::fromLocalFile(dir.filePath(name))).ok());
        QCOMPARE(listing(dir.path()), sorted(after));
        for (const QString& n : after)
            QCOMPARE(readFile(dir.filePath(n)), QByteArray("data"));
    }

    void duplicateFolder()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(u"Photos/a.jpg"_qs), "a"));
        // The answer holds the URL of the new folder itself, and the file inside shows that the
        // content was copied along with it.
        const auto copy = duplicateAndWait(QUrl::fromLocalFile(dir.filePath(u"Photos"_qs)));
        QVERIFY(copy.ok());
        QCOMPARE(copy.value(), QUrl::fromLocalFile(dir.filePath(u"Photos copy"_qs)));
        QCOMPARE(readFile(dir.filePath(u"Photos copy/a.jpg"_qs)), QByteArray("a"));
    }

    // Looks only at the plan that compress commands are built from: nothing runs, and the paths
    // needn't exist. The second argument, "w", ends up in the name of the working archive,
    // ".tessaly-w.zip", which lies in the same folder as the final archive but under a hidden
    // name.
    void compressCommands()
    {
        const auto one =
            FileActions::compressPlan({QUrl::fromLocalFile(u"/home/u/Bob's/Photos"_qs)}, u"w"_qs);
        QVERIFY(one);
        QCOMPARE(one->folder, u"/home/u/Bob's"_qs);
        QCOMPARE(one->archivePath, u"/home/u/Bob's/Photos.zip"_qs);
        // The arguments are a list, not a command line, so the quote in "Bob's" needs no escaping.
        // For zip, -q is quiet, -r goes into folders, -y stores symbolic links as links, and -nw
        // turns off its own wildcard matching, which would apply even without a shell.
        QCOMPARE(one->call, (ProgramCall{u"/usr/bin/zip"_qs,
                                         {u"-qry"_qs, u"-nw"_qs, u"/home/u/Bob's/.tessaly-w.zip"_qs,
                                          u"--"_qs, u"./Photos"_qs},
                                         u"/home/u/Bob's"_qs}));
        // Items are given relative to the working folder, so the archive doesn't record the path
        // leading to them. The "--" ends the options and the "./" keeps a name such as "-Bob's
        // file.txt" from starting with a dash, so zip can't read it as an option.
        const auto several = FileActions::compressPlan(
            {QUrl::fromLocalFile(u"/d/a.txt"_qs), QUrl::fromLocalFile(u"/d/-Bob's file.txt"_qs)},
            u"w"_qs);
        QVERIFY(several);
        QCOMPARE(several->archivePath, u"/d/Archive.zip"_qs);
        QCOMPARE(several->call.arguments,
                 (QStringList{u"-qry"_qs, u"-nw"_qs, u"/d/.tessaly-w.zip"_qs, u"--"_qs,
                              u"./a.txt"_qs, u"./-Bob's file.txt"_qs}));
        QCOMPARE(several->call.workingFolder, u"/d"_qs);
        // With no targets there is no folder or name to derive an archive from, so the result is
        // empty instead of a call without files.
        QVERIFY(!FileActions::compressPlan({}, u"w"_qs));
        const auto single =
            FileActions::compressPlan({QUrl::fromLocalFile(u"/d/report.pdf"_qs)}, u"w"_qs);
        // A single file loses its extension before ".zip" is added, giving "report.zip" and not
        // "report.pdf.zip". Several targets share the fixed name "Archive.zip", as above.
        QCOMPARE(single->archivePath, u"/d/report.zip"_qs);
    }

    // Names written to break out of a shell's quoting, under each login shell: nothing they
    // hold runs, and the archive holds exactly the named file. The first name is balanced for
    // a shell that reads \' inside single quotes as a quote (fish), where quoting for a POSIX
    // shell let it run "touch PWNED"; wildcard characters are taken literally.
    void compressNamesNeverReachAShell_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("name");
        // The last name is a pattern that matches "ab.txt": [ab] takes the "a" and ? takes the
        // "b". The test puts a file of that name beside it, so an expanded wildcard would add or
        // substitute the wrong file.
        const QStringList names{u"x\\'; touch PWNED; echo \\'"_qs, u"x\\'; touch PWNED; echo '"_qs,
                                u"$(touch PWNED)`touch PWNED`"_qs, u"[ab]?.txt"_qs};
        for (const QString& shell : {u"fish"_qs, u"bash"_qs, u"sh"_qs}) {
            for (const QString& name : names)
                QTest::addRow("%s: %s", qPrintable(shell), qPrintable(name)) << shell << name;
        }
    }
    void compressNamesNeverReachAShell()
    {
        QFETCH(QString, shell);
        QFETCH(QString, name);
        // fish is one of the test packages: its absence is a broken setup, not a reason to skip.
        const QString shellPath = QStandardPaths::findExecutable(shell);
        QVERIFY2(!shellPath.isEmpty(), qPrintable(shell + u" is not installed"_qs));
        const QByteArray savedShell = qgetenv("SHELL");
        // Set for the duration of the compress call, so that code starting the user's login shell
        // would pick up the shell under test.
        qputenv("SHELL", QFile::encodeName(shellPath));
        const QString savedCurrent = QDir::currentPath();
        QTemporaryDir dir;
        // An injected "touch PWNED" uses a relative path, so the file would appear in the current
        // folder of whichever process ran it. Making that the temporary folder keeps such a file
        // out of the source tree and gives the check below a known place to look.
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(writeFile(dir.filePath(name), "named"));
        QVERIFY(writeFile(dir.filePath(u"ab.txt"_qs), "wildcard match"));
        const auto archive = compressAndWait({QUrl::fromLocalFile(dir.filePath(name))});
        // The folder and the variable go back before the results are checked, because a failing
        // QVERIFY or QCOMPARE returns from the function at once and would leave both changed for
        // later tests.
        QDir::setCurrent(savedCurrent);
        qputenv("SHELL", savedShell);
        // Both places are checked, since a command could also have run in the folder the test was
        // started from.
        QVERIFY(!QFile::exists(dir.filePath(u"PWNED"_qs)));
        QVERIFY(!QFile::exists(savedCurrent + u"/PWNED"_qs));
        QVERIFY(archive);
        QCOMPARE(zipEntries(archive->toLocalFile()), QStringList{name});
        // The folder must hold exactly the two written files and the archive. As listing() shows
        // hidden entries too, this also proves that the working archive is gone.
        QCOMPARE(listing(dir.path()),
                 sorted({name, u"ab.txt"_qs, QFileInfo(archive->toLocalFile()).fileName()}));
    }

    // One folder keeps its folder in the archive; an existing archive name is not reused.
    void compressOneFolder()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(u"Photos/a.jpg"_qs), "a"));
        QVERIFY(writeFile(dir.filePath(u"Photos/sub/b.jpg"_qs), "b"));
        // Occupies the name the archive would get by default, so compress() has to move on to
        // "Photos 2.zip". The content is compared afterwards to show that the existing file was
        // neither replaced nor added to.
        QVERIFY(writeFile(dir.filePath(u"Photos.zip"_qs), "not mine"));
        const auto archive = compressAndWait({QUrl::fromLocalFile(dir.filePath(u"Photos"_qs))});
        QVERIFY(archive);
        QCOMPARE(*archive, QUrl::fromLocalFile(dir.filePath(u"Photos 2.zip"_qs)));
        QCOMPARE(readFile(dir.filePath(u"Photos.zip"_qs)), QByteArray("not mine"));
        // Folders have entries of their own, ending in a slash. The entries start at "Photos/",
        // without the "./" that was put before the argument and without the path of the temporary
        // folder.
        QCOMPARE(sorted(zipEntries(dir.filePath(u"Photos 2.zip"_qs))),
                 (QStringList{u"Photos/"_qs, u"Photos/a.jpg"_qs, u"Photos/sub/"_qs,
                              u"Photos/sub/b.jpg"_qs}));
        QCOMPARE(listing(dir.path()),
                 (QStringList{u"Photos"_qs, u"Photos 2.zip"_qs, u"Photos.zip"_qs}));
    }

    // Several files land at the top level of Archive.zip; awkward names arrive unchanged.
    void compressSeveralAwkward()
    {
        QTemporaryDir dir;
        const QStringList names{u"a.txt"_qs, u"Bob's file.txt"_qs, awkwardName};
        QList<QUrl> targets;
        for (const QString& n : names) {
            QVERIFY(writeFile(dir.filePath(n), n.toUtf8()));
            targets << QUrl::fromLocalFile(dir.filePath(n));
        }
        const auto archive = compressAndWait(targets);
        QVERIFY(archive);
        QCOMPARE(*archive, QUrl::fromLocalFile(dir.filePath(u"Archive.zip"_qs)));
        QCOMPARE(sorted(zipEntries(archive->toLocalFile())), sorted(names));

        // "Archive.zip" from the first half is still in the folder but plays no part: one target
        // takes the archive's name from the file. Only ".txt" is replaced, so the line break and
        // the leading dash are kept in the name of the archive too.
        const auto alone = compressAndWait({QUrl::fromLocalFile(dir.filePath(awkwardName))});
        QVERIFY(alone);
        QCOMPARE(alone->toLocalFile(), dir.filePath(u"-it's \"odd\" back\\slash\nline.zip"_qs));
        QCOMPARE(zipEntries(alone->toLocalFile()), QStringList{awkwardName});
    }

    void clipboard()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(u"src/a.txt"_qs);
        const QString b = dir.filePath(awkwardName);
        QVERIFY(writeFile(a, "a"));
        QVERIFY(writeFile(b, "b"));
        const QList<QUrl> urls{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)};

        FileActions::copyPaths(urls);
        // The text is the plain paths with a line break between them, unquoted and with none at
        // the end. A path that itself holds a line break therefore spans two lines.
        QCOMPARE(QGuiApplication::clipboard()->text(), a + u'\n' + b);

        FileActions::copyFiles(urls);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->urls(), urls);
        // File managers read this format as one line with the operation, then one URL per line.
        // The URLs must be percent-encoded: the line break in awkwardName becomes %0A, and left
        // raw it would split that entry in two.
        QCOMPARE(data->data(u"x-special/gnome-copied-files"_qs),
                 "copy\n" + urls[0].toEncoded() + '\n' + urls[1].toEncoded());

        const QString dest = dir.filePath(u"dest"_qs);
        // The folder already has an "a.txt", so the pasted one has to become "a 2.txt", while the
        // other name is free and stays as it is. The answer lists the new files in clipboard
        // order.
        QVERIFY(writeFile(dest + u"/a.txt"_qs, "already"));
        const QList<QUrl> pasted = pasteAndWait(QUrl::fromLocalFile(dest));
        QCOMPARE(pasted, (QList<QUrl>{QUrl::fromLocalFile(dest + u"/a 2.txt"_qs),
                                      QUrl::fromLocalFile(dest + u'/' + awkwardName)}));
        QCOMPARE(readFile(dest + u"/a.txt"_qs), QByteArray("already"));
        QCOMPARE(readFile(dest + u"/a 2.txt"_qs), QByteArray("a"));
        QVERIFY(QFile::exists(a) && QFile::exists(b)); // pasted files stay where they were

        // Replaces the file URLs, so there is nothing to paste and the answer must be an empty
        // list.
        QGuiApplication::clipboard()->setText(u"just text"_qs);
        QVERIFY(pasteAndWait(QUrl::fromLocalFile(dest)).isEmpty());
    }

    void newFolders()
    {
        QTemporaryDir dir;
        const QUrl folder = QUrl::fromLocalFile(dir.path());
        QCOMPARE(FileActions::newFolderIn(folder),
                 QUrl::fromLocalFile(dir.filePath(u"untitled folder"_qs)));
        QCOMPARE(FileActions::newFolderIn(folder),
                 QUrl::fromLocalFile(dir.filePath(u"untitled folder 2"_qs)));
        // The parent "no" doesn't exist. The call has to fail without creating it, since making
        // missing parents would hide that the target folder is gone.
        QVERIFY(!FileActions::newFolderIn(QUrl::fromLocalFile(dir.filePath(u"no/such"_qs))));
        QVERIFY(!QFile::exists(dir.filePath(u"no"_qs)));
    }

    // The real freedesktop Trash under a private data folder.
    void trash()
    {
        QTemporaryDir data;
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        // Puts the home trash in a temporary folder, so the test neither fills the user's own
        // trash nor depends on what is in it.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        // The file is created below the home folder because the trash is chosen by file system: a
        // file on a different one from home, as a temporary folder can be, may go to a trash on
        // its own volume, and the check of the private folder would fail.
        QTemporaryDir dir(QDir::homePath() + u"/.tessaly-trash-test-XXXXXX"_qs);
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(awkwardName);
        QVERIFY(writeFile(file, "bye"));
        // One missing file must not stop the others: the existing one is moved, and only the
        // missing one comes back in the list of failures.
        const QList<QUrl> failed = FileActions::moveToTrash(
            {QUrl::fromLocalFile(file), QUrl::fromLocalFile(dir.filePath(u"missing"_qs))});
        QCOMPARE(failed, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(u"missing"_qs))});
        QVERIFY(!QFile::exists(file));
        const QString trashed = data.filePath(u"Trash/files/"_qs) + awkwardName;
        QCOMPARE(readFile(trashed), QByteArray("bye"));
        // Each trashed file has a matching .trashinfo file, in INI form, whose Path records where
        // it came from. Without it the file couldn't be restored to its place.
        QSettings info(data.filePath(u"Trash/info/"_qs) + awkwardName + u".trashinfo"_qs,
                       QSettings::IniFormat);
        QVERIFY(!info.value(u"Trash Info/Path"_qs).toString().isEmpty());
        // If the variable was unset, saved is empty and this sets it to an empty value, which the
        // XDG base directory rules treat like an unset one.
        qputenv("XDG_DATA_HOME", saved);
    }

    // A click on a selected file acts on the whole selection, in the selection's order ({c, b}
    // here, not sorted). A click outside the selection, or with none, acts on the clicked file
    // alone.
    void menuTargets()
    {
        const QUrl a = QUrl::fromLocalFile(u"/d/a"_qs);
        const QUrl b = QUrl::fromLocalFile(u"/d/b"_qs);
        const QUrl c = QUrl::fromLocalFile(u"/d/c"_qs);
        QCOMPARE(FileContextMenu::targets(b, {c, b}), (QList<QUrl>{c, b}));
        QCOMPARE(FileContextMenu::targets(a, {c, b}), QList<QUrl>{a});
        QCOMPARE(FileContextMenu::targets(a, {}), QList<QUrl>{a});
    }

    void menuItems_data()
    {
        using FileContextMenu::ZoneType;
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("zone");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("apps");
        QTest::addColumn<QStringList>("texts");
        // Stands for a separator in the expected texts. menuItems() writes the same dash for
        // separators in both the item list and the built menu, so one expected list serves for
        // both.
        const QString div = u"—"_qs;
        QTest::newRow("one file, ordinary zone, pinned, apps")
            << 1 << int(ZoneType::ordinary) << true << true
            << QStringList{u"Open"_qs,
                           u"Open With"_qs,
                           u"Quick Look"_qs,
                           div,
                           u"Rename…"_qs,
                           u"Duplicate"_qs,
                           u"Compress “a.txt”"_qs,
                           u"Share…"_qs,
                           div,
                           u"Copy"_qs,
                           u"Copy Path"_qs,
                           u"Show in File Manager"_qs,
                           u"Get Info"_qs,
                           u"Let Rules Decide Its Zone"_qs,
                           div,
                           u"Move to Trash"_qs};
        // Without applications the "Open With" entry is left out entirely, not shown empty, and
        // without a pin there is no "Let Rules Decide Its Zone".
        QTest::newRow("one file, no apps") << 1 << int(ZoneType::ordinary) << false << false
                                           << QStringList{u"Open"_qs,
                                                          u"Quick Look"_qs,
                                                          div,
                                                          u"Rename…"_qs,
                                                          u"Duplicate"_qs,
                                                          u"Compress “a.txt”"_qs,
                                                          u"Share…"_qs,
                                                          div,
                                                          u"Copy"_qs,
                                                          u"Copy Path"_qs,
                                                          u"Show in File Manager"_qs,
                                                          u"Get Info"_qs,
                                                          div,
                                                          u"Move to Trash"_qs};
        // Applications are given here, yet "Open With" is missing because it is for one file only;
        // so are "Rename…" and "Get Info". In a tag zone the last entry removes the tag in place
        // of moving the files to the trash.
        QTest::newRow("three files, tag zone") << 3 << int(ZoneType::tag) << false << true
                                               << QStringList{u"Open 3 Items"_qs,
                                                              u"Quick Look"_qs,
                                                              div,
                                                              u"Duplicate"_qs,
                                                              u"Compress 3 Items"_qs,
                                                              u"Share…"_qs,
                                                              div,
                                                              u"Copy"_qs,
                                                              u"Copy Path"_qs,
                                                              u"Show in File Manager"_qs,
                                                              div,
                                                              u"Remove Tag “Work”"_qs};
        // A single file, but "Rename…" is still missing, so that entry depends on the zone as well
        // as on the count. The last entry takes the file off the shelf and doesn't touch the file
        // itself.
        QTest::newRow("one file, shelf") << 1 << int(ZoneType::shelf) << false << false
                                         << QStringList{u"Open"_qs,
                                                        u"Quick Look"_qs,
                                                        div,
                                                        u"Duplicate"_qs,
                                                        u"Compress “a.txt”"_qs,
                                                        u"Share…"_qs,
                                                        div,
                                                        u"Copy"_qs,
                                                        u"Copy Path"_qs,
                                                        u"Show in File Manager"_qs,
                                                        u"Get Info"_qs,
                                                        div,
                                                        u"Remove from Shelf"_qs};
    }
    void menuItems()
    {
        QFETCH(int, count);
        QFETCH(int, zone);
        QFETCH(bool, pinned);
        QFETCH(bool, apps);
        QFETCH(QStringList, texts);
        FileContextMenu::Context context;
        // The first target is "/d/a.txt", whose name appears in the Compress text for a single
        // file; further ones are "/d/f1", "/d/f2". The tag is set for every row, so the rows
        // outside the tag zone also show that it is ignored there.
        for (int i = 0; i < count; ++i)
            context.targets << QUrl::fromLocalFile(i == 0 ? u"/d/a.txt"_qs : u"/d/f%1"_qs.arg(i));
        context.zone = FileContextMenu::ZoneType(zone);
        context.tag = u"Work"_qs;
        context.clickedIsPinned = pinned;
        if (apps)
            context.applications = {{u"editor.desktop"_qs, u"Editor"_qs}};
        const auto items = FileContextMenu::items(context);
        QStringList shown;
        for (const auto& item : items)
            shown << (item.action == FileContextMenu::Action::separator ? u"—"_qs : item.text);
        QCOMPARE(shown, texts);
        // Only moving to the trash is marked destructive. "Remove Tag" and "Remove from Shelf"
        // leave the file where it is and must not carry the mark.
        for (const auto& item : items)
            QCOMPARE(item.destructive, item.action == FileContextMenu::Action::moveToTrash);

        // The built menu calls back with the chosen action.
        QList<FileContextMenu::Action> chosen;
        QStringList ids;
        // Built without a parent, so no other object would delete the menu; the unique_ptr does so
        // at the end of the row.
        std::unique_ptr<QMenu> menu(FileContextMenu::build(
            items, nullptr, [&](FileContextMenu::Action a, const QString& id) {
                chosen << a;
                ids << id;
            }));
        QStringList built;
        for (QAction* action : menu->actions())
            built << (action->isSeparator() ? u"—"_qs : action->text());
        QCOMPARE(built, texts);
        // "Open" and "Open 3 Items" are the same action with different texts, so the expected
        // action holds for every row.
        menu->actions().constFirst()->trigger();
        QCOMPARE(chosen, QList<FileContextMenu::Action>{FileContextMenu::Action::open});
        // The same condition under which the table expects "Open With", which then stands at index
        // 1. Its submenu shows the application's name but passes its id, "editor.desktop", to the
        // callback, since the id is what identifies the program to launch.
        if (apps && count == 1) {
            QMenu* sub = menu->actions().at(1)->menu();
            QVERIFY(sub);
            QCOMPARE(sub->actions().constFirst()->text(), u"Editor"_qs);
            sub->actions().constFirst()->trigger();
            QCOMPARE(chosen.last(), FileContextMenu::Action::openWith);
            QCOMPARE(ids.last(), u"editor.desktop"_qs);
        }
    }

    // "Email" is offered when xdg-email is on the PATH (xdg-utils is one of the packages) and
    // hands it every file to attach; "Copy" is always there.
    void shareMenu_data()
    {
        QTest::addColumn<QString>("path"); // "system": the PATH as it is
        QTest::addColumn<QStringList>("items");
        QTest::newRow("xdg-utils installed") << "system" << QStringList{u"Email"_qs, u"Copy"_qs};
        QTest::newRow("no xdg-email") << "empty" << QStringList{u"Copy"_qs};
        QTest::newRow("a recording xdg-email")
            << "recorder" << QStringList{u"Email"_qs, u"Copy"_qs};
    }
    void shareMenu()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, items);
        QTemporaryDir bin;
        const QByteArray systemPath = qgetenv("PATH");
        if (path == u"system"_qs) {
            QVERIFY(!QStandardPaths::findExecutable(u"xdg-email"_qs).isEmpty());
        } else {
            if (path == u"recorder"_qs) {
                const QString mailer = bin.filePath(u"xdg-email"_qs);
                // The script writes each argument it gets on a line of its own to a file beside
                // itself, "xdg-email.args". "$@" in quotes keeps a path with a space as one
                // argument, so wrong splitting would be visible as an extra line.
                QVERIFY(writeFile(mailer, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n"));
                // Both rights are needed: a search on the PATH accepts executable files only, and
                // the shell named in the script's first line has to read it.
                QVERIFY(QFile::setPermissions(mailer, QFile::ReadOwner | QFile::ExeOwner));
            }
            qputenv("PATH", QFile::encodeName(bin.path()));
        }
        const QList<QUrl> urls{QUrl::fromLocalFile(u"/d/a"_qs), QUrl::fromLocalFile(u"/d/b c"_qs)};
        std::unique_ptr<QMenu> menu(FileActions::shareMenu(urls, nullptr));
        // The PATH is restored before the entry is triggered, and the temporary folder is not on
        // it. The recorder is therefore reached only if the menu kept the full path it found while
        // it was being built.
        qputenv("PATH", systemPath);
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, items);
        if (path == u"recorder"_qs) {
            menu->actions().constFirst()->trigger();
            const QString args = bin.filePath(u"xdg-email.args"_qs);
            // The script runs in a separate process, so its file may not exist yet, or may still
            // be empty, when first read; the check retries for up to 5 seconds. "/d/b c" must
            // arrive on a single line, after an --attach of its own.
            QTRY_COMPARE_WITH_TIMEOUT(readFile(args),
                                      QByteArray("--attach\n/d/a\n--attach\n/d/b c\n"), 5000);
        }
        // "Copy" comes last in all three rows, with or without "Email" before it. It must put the
        // file URLs on the clipboard, not just text.
        menu->actions().constLast()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->urls(), urls);
    }
};

// The dialog, the menus and the clipboard need a full application object, which a guiless main
// would not create.
QTEST_MAIN(TestFileActions)
#include "tst_fileactions.moc"
