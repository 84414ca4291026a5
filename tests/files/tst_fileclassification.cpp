/*
 * Checks how file entries are sorted into kinds from their name and their folder and package
 * flags, and how a filter of kinds, extensions and name text admits or rejects them. Tables of
 * rows feed the test bodies, which build an entry in memory through entry() and compare the
 * classifier's answers with the row. The kind tests gather the matching kinds through passing(),
 * while the filter tests put the same question to the free matches() and to FileMatcher.
 */
#include "FileClassification.h"

#include <QTest>

using namespace FileClassification;

namespace {
// The path under /tmp/x/ is only text. Nothing is created there, so the expected results have to
// follow from the name and the two flags.
FileEntry entry(const QString& name, bool isDirectory = false, bool isPackage = false)
{
    FileEntry e;
    e.url = QUrl::fromLocalFile(u"/tmp/x/"_qs + name);
    e.name = name;
    e.isDirectory = isDirectory;
    e.isPackage = isPackage;
    return e;
}

// The result follows the order of allFileKinds(), and lists compare element by element, so the
// rows must name their kinds in that order, for example images before screenshots and screenshots
// before folders.
QList<FileKind> passing(const FileEntry& e)
{
    QList<FileKind> out;
    for (FileKind kind : allFileKinds()) {
        if (matches(kind, e))
            out << kind;
    }
    return out;
}
} // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once per row, so the names
// and types in QFETCH must agree with the columns added there.
class TestFileClassification final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kindTests_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDirectory");
        QTest::addColumn<bool>("isPackage");
        QTest::addColumn<QList<FileKind>>("kinds");
        QTest::addColumn<int>("primary"); // -1: none

        using K = FileKind;
        // Both the extension and the name give a kind here, and the one from the extension is the
        // primary kind.
        QTest::newRow("screenshot png")
            << u"Screenshot 2024-05-01 at 10.00.00.png"_qs << false << false
            << QList<K>{K::images, K::screenshots} << int(K::images);
        // No kind knows the extension xyz, so the name alone decides and screenshots becomes the
        // primary kind too.
        QTest::newRow("cleanshot unknown ext") << u"CleanShot 2024.xyz"_qs << false << false
                                               << QList<K>{K::screenshots} << int(K::screenshots);
        QTest::newRow("screen recording mov")
            << u"Screen Recording 1.MOV"_qs << false << false << QList<K>{K::screenshots, K::video}
            << int(K::video);
        QTest::newRow("screen shot folder")
            << u"screen shot stuff"_qs << true << false << QList<K>{K::screenshots, K::folders}
            << int(K::folders);
        // The directory flag is set as well, yet folders is not expected: a package does not count
        // as a folder. The Thing.bundle row below therefore ends with no kind at all.
        QTest::newRow("app bundle")
            << u"Photos.app"_qs << true << true << QList<K>{K::apps} << int(K::apps);
        QTest::newRow("plain folder")
            << u"Projects"_qs << true << false << QList<K>{K::folders} << int(K::folders);
        QTest::newRow("package, no kind") << u"Thing.bundle"_qs << true << true << QList<K>{} << -1;
        QTest::newRow("tar gz upper")
            << u"archive.TAR.GZ"_qs << false << false << QList<K>{K::archives} << int(K::archives);
        QTest::newRow("no extension") << u"Makefile"_qs << false << false << QList<K>{} << -1;
        QTest::newRow("trailing dot") << u"notes."_qs << false << false << QList<K>{} << -1;
        QTest::newRow("pdf") << u"Invoice.PDF"_qs << false << false << QList<K>{K::pdfs}
                             << int(K::pdfs);
        QTest::newRow("code h") << u"main.h"_qs << false << false << QList<K>{K::code}
                                << int(K::code);
        QTest::newRow("long unknown ext")
            << u"a.verylongextension"_qs << false << false << QList<K>{} << -1;
        // The last letter is ġ, not g, so the extension must not be taken for png.
        QTest::newRow("non-ascii ext") << u"a.pnġ"_qs << false << false << QList<K>{} << -1;
        QTest::newRow("ipynb") << u"nb.IPYNB"_qs << false << false << QList<K>{K::code}
                               << int(K::code);
        QTest::newRow("installer")
            << u"setup.iso"_qs << false << false << QList<K>{K::installers} << int(K::installers);
    }
    void kindTests()
    {
        QFETCH(QString, name);
        QFETCH(bool, isDirectory);
        QFETCH(bool, isPackage);
        QFETCH(QList<FileKind>, kinds);
        QFETCH(int, primary);
        const FileEntry e = entry(name, isDirectory, isPackage);
        QCOMPARE(passing(e), kinds);
        // An entry without a kind gives an empty result, which is turned into the -1 used in the
        // rows.
        const auto p = primaryKind(e);
        QCOMPARE(p ? int(*p) : -1, primary);
    }

    void titlesAndSymbols()
    {
        QCOMPARE(title(FileKind::pdfs), u"PDFs"_qs);
        QCOMPARE(title(FileKind::images), u"Images"_qs);
        QCOMPARE(title(FileKind::presentations), u"Presentations"_qs);
        QCOMPARE(symbol(FileKind::code), u"chevron.left.forwardslash.chevron.right"_qs);
        QCOMPARE(symbol(FileKind::screenshots), u"camera.viewfinder"_qs);
        // Every title but one is the case name with a capital first letter.
        for (FileKind kind : allFileKinds()) {
            // The rule below would turn pdfs into "Pdfs", while the title is "PDFs".
            if (kind == FileKind::pdfs)
                continue;
            QString name = fileKindName(kind);
            name[0] = name[0].toUpper();
            QCOMPARE(title(kind), name);
        }
        // Indexed by the integer value of the kind, so the 13 counts must stay in enum order and a
        // new kind needs its own entry. A 0 means that the kind has no extensions.
        const QList<int> counts{18, 0, 1, 9, 6, 4, 8, 4, 24, 7, 6, 1, 0};
        for (FileKind kind : allFileKinds())
            QCOMPARE(extensions(kind).size(), counts[int(kind)]);
    }

    void extensionSets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Split at the commas, the parts are ".PNG", " Sketch", "" and "  fig". Losing spaces and
        // leading dots and going to lower case leaves png, sketch and fig, and the empty part is
        // dropped.
        QTest::newRow("mixed") << u".PNG, Sketch,,  fig"_qs << QStringList{"png", "sketch", "fig"};
        QTest::newRow("dots and spaces") << u" .Sketch , fig"_qs << QStringList{"sketch", "fig"};
        QTest::newRow("only dots") << u"., ..,"_qs << QStringList{};
        // Only spaces are trimmed in these rows. The line break stays part of the extension.
        QTest::newRow("line break kept") << u"a\n"_qs << QStringList{"a\n"};
        QTest::newRow("semicolon not a separator") << u"a;b"_qs << QStringList{"a;b"};
    }
    void extensionSets()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        FileMatch m;
        m.extensions = text;
        // Compared as sets, so the order of the extensions in the text does not matter.
        QCOMPARE(extensionSet(m), QSet<QString>(expected.begin(), expected.end()));
    }

    void matchTest_data()
    {
        // The rows pin down one rule: an entry must fit one of the kinds or one of the extensions,
        // if either is given, and its name must also contain the text, if that is given.
        QTest::addColumn<QList<FileKind>>("kinds");
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<QString>("nameContains");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDirectory");
        QTest::addColumn<bool>("expected");

        using K = FileKind;
        QTest::newRow("pdf invoice admits") << QList<K>{K::pdfs} << QString() << u"invoice"_qs
                                            << u"Invoice-May.PDF"_qs << false << true;
        QTest::newRow("pdf invoice rejects") << QList<K>{K::pdfs} << QString() << u"invoice"_qs
                                             << u"report.pdf"_qs << false << false;
        QTest::newRow("extensions admit") << QList<K>{} << u" .Sketch , fig"_qs << QString()
                                          << u"logo.sketch"_qs << false << true;
        QTest::newRow("extensions reject")
            << QList<K>{} << u" .Sketch , fig"_qs << QString() << u"logo.png"_qs << false << false;
        QTest::newRow("empty matches nothing")
            << QList<K>{} << QString() << QString() << u"a.png"_qs << false << false;
        // " , . " yields no extension and two spaces trim to no text, so this filter equals the
        // empty one above and admits nothing rather than everything.
        QTest::newRow("blank criteria match nothing")
            << QList<K>{} << u" , . "_qs << u"  "_qs << u"a.png"_qs << false << false;
        QTest::newRow("kind or extension")
            << QList<K>{K::images} << u"fig"_qs << QString() << u"a.fig"_qs << false << true;
        QTest::newRow("kind fails, no extra")
            << QList<K>{K::images} << QString() << QString() << u"a.fig"_qs << false << false;
        // " Tax " is trimmed and compared without regard to case, so it is found inside "taxes".
        // With no kinds or extensions given, the name decides alone.
        QTest::newRow("name only")
            << QList<K>{} << QString() << u" Tax "_qs << u"my taxes 2024"_qs << false << true;
        QTest::newRow("name only rejects")
            << QList<K>{} << QString() << u"tax"_qs << u"receipt"_qs << false << false;
        QTest::newRow("name narrows extension")
            << QList<K>{} << u"fig"_qs << u"logo"_qs << u"icon.fig"_qs << false << false;
        QTest::newRow("folders kind")
            << QList<K>{K::folders} << QString() << QString() << u"Stuff"_qs << true << true;
        // The text keeps its line break and is two characters long, so the name "a" cannot contain
        // it.
        QTest::newRow("name with line break not trimmed")
            << QList<K>{} << QString() << u"a\n"_qs << u"a"_qs << false << false;
    }
    void matchTest()
    {
        QFETCH(QList<FileKind>, kinds);
        QFETCH(QString, extensions);
        QFETCH(QString, nameContains);
        QFETCH(QString, name);
        QFETCH(bool, isDirectory);
        QFETCH(bool, expected);
        // Filled by position. The last two fields are both strings, so swapping them would still
        // compile.
        const FileMatch m{kinds, extensions, nameContains};
        QCOMPARE(matches(m, entry(name, isDirectory)), expected);
        // Both ways of asking must agree on each row.
        QCOMPARE(FileMatcher(m).matches(entry(name, isDirectory)), expected);
    }
};

QTEST_GUILESS_MAIN(TestFileClassification)
#include "tst_fileclassification.moc"
