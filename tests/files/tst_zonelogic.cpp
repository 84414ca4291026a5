// The plain parts of a zone: claims among zones sharing a folder, sorts, search, type tabs,
// selection steps and the key table.
#include "ZoneClaims.h"
#include "ZoneKeys.h"
#include "ZoneRefresh.h"
#include "ZoneSearch.h"
#include "ZoneSelection.h"
#include "ZoneSorting.h"

#include <QLocale>
#include <QTest>

using Zones = QList<ZoneSettings>;
// QTest::addColumn and QFETCH carry column values through Qt's meta-type system, so these column
// types are declared here, at global scope and ahead of the test functions that use them.
Q_DECLARE_METATYPE(Zones)
Q_DECLARE_METATYPE(ZoneSort)
Q_DECLARE_METATYPE(ZoneKeys::Action)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(std::optional<FileKind>)

namespace {

// Shared by entry(), the default source of zone() and the paths in selection(). They must agree on
// it, because a zone takes part in a listing only when its source folder is the one listed.
const QString desktop = QStringLiteral("/home/u/Desktop");

// The day falls in January 2024, so a larger day is a newer file. Entries built without one share
// the same time.
FileEntry entry(const QString& name, bool dir = false, qint64 size = 0, int day = 1)
{
    FileEntry e;
    // Built from a local path instead of parsed as a URL, so odd characters in a name stay part of
    // the path.
    e.url = QUrl::fromLocalFile(desktop + u'/' + name);
    e.name = name;
    e.isDirectory = dir;
    // Only a directory can be a package: entry("Zed.app", true) is one, entry("Zed.app") is a
    // plain file. The suffix check is case-sensitive.
    e.isPackage = dir && name.endsWith(QLatin1String(".app"));
    e.size = size;
    // A fixed time in UTC keeps the date order independent of the machine's time zone.
    e.modified = QDateTime(QDate(2024, 1, day), QTime(12, 0), Qt::UTC);
    return e;
}

// Builds a listing from bare names: a name without a dot becomes a folder, so "Makefile", "y" and
// "-" are folders here, just like "Projects". No package can come out of it, since ".app" contains
// a dot. Rows that need a plain file without an extension call entry() directly.
QList<FileEntry> entries(const QStringList& names)
{
    QList<FileEntry> out;
    for (const QString& name : names)
        out << entry(name, !name.contains(u'.'));
    return out;
}

// Makes a zone whose identity depends only on n, so zones in one layout need different numbers. By
// default it matches no kinds, pins nothing and sits on the Desktop.
ZoneSettings zone(int n, const QString& mode, QList<FileKind> kinds = {}, QStringList pinned = {},
                  const QString& source = desktop)
{
    ZoneSettings z;
    // Pads n in decimal to the 12 digits of the last UUID group: 3 gives
    // 00000000-0000-0000-0000-000000000003. Without the padding the string would not parse as a
    // UUID.
    z.id = QUuid::fromString(
        QStringLiteral("00000000-0000-0000-0000-%1").arg(qlonglong(n), 12, 10, QChar(u'0')));
    z.mode = mode;
    z.sourcePath = source;
    z.match.kinds = std::move(kinds);
    z.pinned = std::move(pinned);
    return z;
}

// Keeps the order of the files, so comparing its result checks the order as well as the content.
QStringList names(const QList<FileEntry>& files)
{
    QStringList out;
    for (const FileEntry& f : files)
        out << f.name;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills a table,
// then the slot of the same name without the suffix runs once per row. Renaming one of a pair
// without the other breaks the link.
class TestZoneLogic final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row: the layout's zones, a listing of the Desktop, and what each zone shows (one
    // list per zone, "|"-separated names in listing order; "*" for a zone of another folder,
    // whose claim over this listing means nothing).
    void claims_data()
    {
        // Column names and types must match the QFETCH lines in claims(), and each row must stream
        // its values in this column order.
        QTest::addColumn<Zones>("zones");
        QTest::addColumn<QStringList>("listing");
        QTest::addColumn<QStringList>("shown");
        using K = FileKind;
        const QStringList mixed{"a.pdf",    "b.png",    "Screenshot 1.png", "notes.txt",
                                "Makefile", "Projects", "song.mp3"};
        // Zone 1 takes a.pdf and notes.txt by kind and zone 2 takes both PNG files. The two
        // folders and song.mp3 match neither rule, so they fall to the unsorted zone.
        QTest::newRow("first-run layout")
            << Zones{zone(1, "rules", {K::documents, K::pdfs, K::spreadsheets, K::presentations}),
                     zone(2, "rules", {K::images, K::screenshots}), zone(3, "unsorted")}
            << mixed
            << QStringList{"a.pdf|notes.txt", "b.png|Screenshot 1.png",
                           "Makefile|Projects|song.mp3"};
        QTest::newRow("two rule zones: the earlier wins")
            << Zones{zone(1, "rules", {K::pdfs}), zone(2, "rules", {K::pdfs})}
            << QStringList{"a.pdf", "b.pdf"} << QStringList{"a.pdf|b.pdf", ""};
        // Both zones match PDFs, so by order alone zone 1 would get both files. The pin on b.pdf
        // is stronger than list order, while a.pdf still goes to the earlier zone.
        QTest::newRow("a pin moves a file to the later zone")
            << Zones{zone(1, "rules", {K::pdfs}), zone(2, "rules", {K::pdfs}, {"b.pdf"})}
            << QStringList{"a.pdf", "b.pdf"} << QStringList{"a.pdf", "b.pdf"};
        // Between two pins, list order decides again. Zone 2 has no kinds, so losing the pin
        // leaves it with nothing.
        QTest::newRow("pinned to both: the earlier keeps it")
            << Zones{zone(1, "rules", {K::pdfs}, {"b.pdf"}), zone(2, "rules", {}, {"b.pdf"})}
            << QStringList{"a.pdf", "b.pdf"} << QStringList{"a.pdf|b.pdf", ""};
        // Zone 2 gets its files in two ways: a.pdf by its pin, against the rule of zone 1, and
        // x.zip as a leftover.
        QTest::newRow("a pin beats an earlier zone's rule")
            << Zones{zone(1, "rules", {K::pdfs}), zone(2, "unsorted", {}, {"a.pdf"})}
            << QStringList{"a.pdf", "x.zip"} << QStringList{"", "a.pdf|x.zip"};
        QTest::newRow("two Other Files zones: the second stays empty")
            << Zones{zone(1, "unsorted"), zone(2, "unsorted")} << QStringList{"x.zip", "y"}
            << QStringList{"x.zip|y", ""};
        // x.zip matches no rule, and with no unsorted zone to catch leftovers it is missing from
        // the only expected list.
        QTest::newRow("no Other Files zone: unclaimed files show nowhere")
            << Zones{zone(1, "rules", {K::pdfs})} << QStringList{"a.pdf", "x.zip"}
            << QStringList{"a.pdf"};
        // A rule zone without kinds matches no file, not every file: a.pdf passes it by and lands
        // in the unsorted zone.
        QTest::newRow("an empty match shows only pinned files")
            << Zones{zone(1, "rules", {}, {"x.zip"}), zone(2, "unsorted")}
            << QStringList{"a.pdf", "x.zip"} << QStringList{"x.zip", "a.pdf"};
        // Zone 2 has Desktop/Projects as its source, so the Projects folder is left out of both
        // Desktop zones. The "everything" zone repeats the files of the unsorted one, so it
        // neither takes files away nor loses any.
        QTest::newRow("another zone's source folder is shown by no zone")
            << Zones{zone(1, "unsorted"), zone(2, "everything", {}, {}, desktop + "/Projects"),
                     zone(3, "everything")}
            << QStringList{"Projects", "Other", "a.pdf"}
            << QStringList{"Other|a.pdf", "*", "Other|a.pdf"};
        // The source paths here point at folders in the listing, as in the row above, but for
        // these modes they hide nothing, and both folders stay in zone 1.
        QTest::newRow("shelf and tag zones hide no folder")
            << Zones{zone(1, "unsorted"), zone(2, "shelf", {}, {}, desktop + "/Projects"),
                     zone(3, "tag", {}, {}, desktop + "/Other")}
            << QStringList{"Projects", "Other"} << QStringList{"Projects|Other", "", ""};
        // Zone 1 has a matching rule and a matching pin, yet its source is another folder, so both
        // files go to zone 2.
        QTest::newRow("zones of another folder neither claim nor pin here")
            << Zones{zone(1, "rules", {K::pdfs}, {"x.zip"}, "/elsewhere"), zone(2, "unsorted")}
            << QStringList{"a.pdf", "x.zip"} << QStringList{"*", "a.pdf|x.zip"};
        // The names cover a leading dash, a line break, a character outside the 16-bit range, a
        // replacement character and a 255-character name (251 plus ".txt"). All of those match as
        // documents by extension. "-" has no dot, so entries() makes it a folder and it goes to
        // the unsorted zone. No name may contain "|", which joins the lists.
        QTest::newRow("bad names are claimed like any other")
            << Zones{zone(1, "rules", {K::documents}), zone(2, "unsorted")}
            << QStringList{"-rf.txt",
                           "line\nbreak.txt",
                           QString::fromUtf8("\xF0\x9F\x8E\x89.txt"),
                           QString(u'\xFFFD') + ".txt",
                           "-",
                           QString(251, u'x') + ".txt"}
            << QStringList{QStringList{"-rf.txt", "line\nbreak.txt",
                                       QString::fromUtf8("\xF0\x9F\x8E\x89.txt"),
                                       QString(u'\xFFFD') + ".txt", QString(251, u'x') + ".txt"}
                               .join(u'|'),
                           "-"};
    }
    void claims()
    {
        QFETCH(Zones, zones);
        QFETCH(QStringList, listing);
        QFETCH(QStringList, shown);
        const QList<FileEntry> files = entries(listing);
        // The loop indexes both lists with i, so they must be equally long. QCOMPARE returns from
        // the test when it fails, so a row of the wrong length never reaches the loop.
        QCOMPARE(shown.size(), zones.size());
        for (qsizetype i = 0; i < zones.size(); ++i) {
            if (shown[i] == u"*")
                continue;
            // The whole layout is passed along with the zone, since what one zone gets depends on
            // the pins, rules and order of the others.
            const QStringList got = names(ZoneClaims::claim(zones[i], files, zones));
            QCOMPARE(got.join(u'|'), shown[i]);
        }
    }

    // A zone missing from the widget list is claimed as if it came last.
    void claimOfAZoneNotInTheList()
    {
        // Zone 9 is not among the others. Zone 1 still claims a.pdf, which leaves x.zip for the
        // unsorted zone.
        const Zones others{zone(1, "rules", {FileKind::pdfs})};
        const QList<FileEntry> files = entries({"a.pdf", "x.zip"});
        QCOMPARE(names(ZoneClaims::claim(zone(9, "unsorted"), files, others)),
                 QStringList{"x.zip"});
    }

    void sorts_data()
    {
        QTest::addColumn<ZoneSort>("how");
        QTest::addColumn<QList<FileEntry>>("files");
        QTest::addColumn<QStringList>("expected");
        // Compared as plain text, "file10.txt" would come before "file1.txt" is followed by
        // "File2.txt", and the capital F would sort ahead of lower case. The mix shows number
        // order, case and folder placement at once.
        const QList<FileEntry> numbered{entry("file10.txt"), entry("File2.txt"), entry("file1.txt"),
                                        entry("Folder", true), entry("apple.txt")};
        QTest::newRow("name: numbers by value, case ignored, folders first")
            << ZoneSort{} << numbered
            << QStringList{"Folder", "apple.txt", "file1.txt", "File2.txt", "file10.txt"};
        // The braces hold the sort name, the folders-first flag and the custom order. With the
        // flag off, Folder is sorted among the files and ends up last, because "fo" follows "fi".
        QTest::newRow("name without folders first")
            << ZoneSort{"name", false, {}} << numbered
            << QStringList{"apple.txt", "file1.txt", "File2.txt", "file10.txt", "Folder"};
        QTest::newRow("unknown sort is by name")
            << ZoneSort{"colour", true, {}} << QList<FileEntry>{entry("b"), entry("A")}
            << QStringList{"A", "b"};
        // Zed.app is a directory, but as a package it is sorted among the files by name, after
        // alpha.txt. Only Dir gets the folder place at the front.
        QTest::newRow("a package is no folder")
            << ZoneSort{}
            << QList<FileEntry>{entry("Zed.app", true), entry("alpha.txt"), entry("Dir", true)}
            << QStringList{"Dir", "alpha.txt", "Zed.app"};
        // The days are 1, 9, 5 and 5. The two files of day 5 keep their input order.
        QTest::newRow("date: newest first, ties stable")
            << ZoneSort{"date", true, {}}
            << QList<FileEntry>{entry("old", false, 0, 1), entry("new", false, 0, 9),
                                entry("mid1", false, 0, 5), entry("mid2", false, 0, 5)}
            << QStringList{"new", "mid1", "mid2", "old"};
        // m2 comes before m1 in the input and in the result. A tie broken by name would swap them,
        // so this row tells a stable sort from one that falls back to the name.
        QTest::newRow("size: largest first, ties stable")
            << ZoneSort{"size", true, {}}
            << QList<FileEntry>{entry("s", false, 1), entry("l", false, 900),
                                entry("m2", false, 50), entry("m1", false, 50)}
            << QStringList{"l", "m2", "m1", "s"};
        // Makefile is a plain file here and has no extension, so it comes first, followed by pdf,
        // txt and zip. The two txt files are then ordered by name.
        QTest::newRow("kind: extension, then name in plain order")
            << ZoneSort{"kind", true, {}}
            << QList<FileEntry>{entry("b.txt"), entry("a.zip"), entry("Makefile"), entry("B.PDF"),
                                entry("a.txt")}
            << QStringList{"Makefile", "B.PDF", "a.txt", "b.txt", "a.zip"};
        // The second "c.txt" does not move the file back, and "gone.txt" matches nothing and is
        // skipped. Files not in the list follow it, folders first and then by name with 2 before
        // 10. Dir therefore comes after the listed files even though the folders-first flag is on.
        QTest::newRow("custom: listed first in list order, first occurrence counts")
            << ZoneSort{"custom", true, {"c.txt", "a.txt", "c.txt", "gone.txt", "b.txt"}}
            << QList<FileEntry>{entry("b.txt"),     entry("z2.txt"),  entry("a.txt"),
                                entry("Dir", true), entry("z10.txt"), entry("c.txt")}
            << QStringList{"c.txt", "a.txt", "b.txt", "Dir", "z2.txt", "z10.txt"};
    }
    void sorts()
    {
        QFETCH(ZoneSort, how);
        QFETCH(QList<FileEntry>, files);
        QFETCH(QStringList, expected);
        // Sorts in place. The list is this row's own fetched copy, so the table data is not
        // changed.
        ZoneSorting::sort(files, how);
        QCOMPARE(names(files), expected);
    }

    void search_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("case ignored") << "en_US"
                                      << "REPORT"
                                      << "Q3 report.pdf" << true;
        QTest::newRow("substring anywhere") << "en_US"
                                            << "port"
                                            << "Q3 report.pdf" << true;
        QTest::newRow("absent") << "en_US"
                                << "invoice"
                                << "Q3 report.pdf" << false;
        // The typed text has é as one character, the name has an e followed by a combining accent.
        // They match only if both are brought to the same form before comparing.
        QTest::newRow("decomposed name, composed typing")
            << "en_US" << QString::fromUtf8("caf\xC3\xA9") << QString::fromUtf8("cafe\xCC\x81.txt")
            << true;
        // Bringing both texts to one form must not strip accents: a plain e does not find é.
        QTest::newRow("accents still count") << "en_US"
                                             << "cafe" << QString::fromUtf8("caf\xC3\xA9") << false;
        QTest::newRow("emoji") << "en_US" << QString::fromUtf8("\xF0\x9F\x8E\x89")
                               << QString::fromUtf8("party \xF0\x9F\x8E\x89.txt") << true;
        QTest::newRow("Turkish dotted capital I")
            << "tr_TR"
            << "istanbul" << QString::fromUtf8("\xC4\xB0stanbul.txt") << true;
        QTest::newRow("Turkish: I lowers to dotless i")
            << "tr_TR" << QString::fromUtf8("\xC4\xB1rmak") << "IRMAK.txt" << true;
    }
    void search()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, kept);
        // A default-constructed QLocale takes on the current default, which is kept here to be put
        // back.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const bool got = ZoneSearch(typed).matches(name);
        // The default locale is process-wide. It is restored before the comparison because a
        // failing QCOMPARE returns at once and would leave the Turkish locale set for later tests.
        QLocale::setDefault(before);
        QCOMPARE(got, kept);
    }

    // Type tabs file each file under its primary kind; the tab chosen falls back to All when
    // its last file goes; search narrows what the tab keeps.
    void typeTabs_data()
    {
        QTest::addColumn<QStringList>("listing");
        QTest::addColumn<std::optional<FileKind>>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<FileKind>>("kinds");
        QTest::addColumn<std::optional<FileKind>>("tabAfter");
        QTest::addColumn<QStringList>("shown");
        const QStringList listing{"Screenshot 1.png", "b.pdf", "CleanShot x.xyz", "data.bin",
                                  "a.png"};
        // Both PNG files count as images, so the screenshots kind comes from "CleanShot x.xyz"
        // alone. data.bin adds no kind and is seen only under All. The lists are compared in
        // order, so the order of the kinds matters too.
        const QList<FileKind> kinds{FileKind::images, FileKind::screenshots, FileKind::pdfs};
        // An empty optional stands for the All tab. The files come back sorted by name with case
        // ignored, not in listing order.
        QTest::newRow("All") << listing << std::optional<FileKind>() << QString() << kinds
                             << std::optional<FileKind>()
                             << QStringList{"a.png", "b.pdf", "CleanShot x.xyz", "data.bin",
                                            "Screenshot 1.png"};
        QTest::newRow("images (a PNG screenshot is an image)")
            << listing << std::optional(FileKind::images) << QString() << kinds
            << std::optional(FileKind::images) << QStringList{"a.png", "Screenshot 1.png"};
        // "CleanShot x.xyz" also contains "shot" but is outside the images tab, so tab and search
        // both have to pass. The kinds stay the same three: searching does not take tabs away.
        QTest::newRow("images, searched")
            << listing << std::optional(FileKind::images) << "shot" << kinds
            << std::optional(FileKind::images) << QStringList{"Screenshot 1.png"};
        // No file in the listing is a video, so the result's tab is empty and the files are those
        // of All, not an empty list.
        QTest::newRow("a tab whose kind went away resets")
            << listing << std::optional(FileKind::video) << QString() << kinds
            << std::optional<FileKind>()
            << QStringList{"a.png", "b.pdf", "CleanShot x.xyz", "data.bin", "Screenshot 1.png"};
    }
    void typeTabs()
    {
        QFETCH(QStringList, listing);
        QFETCH(std::optional<FileKind>, tab);
        QFETCH(QString, search);
        QFETCH(QList<FileKind>, kinds);
        QFETCH(std::optional<FileKind>, tabAfter);
        QFETCH(QStringList, shown);
        ZoneRefreshInput input;
        // An unsorted zone with no other zones set beside it, so the whole listing reaches the
        // tabs.
        input.zone = zone(1, "unsorted");
        input.listing = entries(listing);
        input.typeTabs = true;
        input.tab = tab;
        input.search = search;
        const ZoneRefreshResult result = ZoneRefresh::compute(input);
        QCOMPARE(result.kindsPresent, kinds);
        QCOMPARE(result.tab, tabAfter);
        QCOMPARE(names(result.files), shown);

        // With type tabs off, no kinds are reported even though the listing and the chosen tab are
        // still set in the input.
        input.typeTabs = false;
        QVERIFY(ZoneRefresh::compute(input).kindsPresent.isEmpty());
    }

    void selection_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("after");
        // Files a b c d e in this order; a step is "click X", "ctrl X", "shift X", "+1", "-1".
        QTest::newRow("click selects alone")
            << QStringList{"a", "c"} << "click d" << QStringList{"d"};
        QTest::newRow("ctrl adds") << QStringList{"a"} << "ctrl c" << QStringList{"a", "c"};
        QTest::newRow("ctrl removes") << QStringList{"a", "c"} << "ctrl a" << QStringList{"c"};
        QTest::newRow("shift forward")
            << QStringList{"b"} << "shift d" << QStringList{"b", "c", "d"};
        // The range starts at d, the first selected file in list order, and runs back to b. It
        // replaces the old selection, so e is dropped.
        QTest::newRow("shift backward from the first selected")
            << QStringList{"d", "e"} << "shift b" << QStringList{"b", "c", "d"};
        QTest::newRow("shift with nothing selected")
            << QStringList{} << "shift c" << QStringList{"c"};
        QTest::newRow("down from nothing: first") << QStringList{} << "+1" << QStringList{"a"};
        QTest::newRow("up from nothing: last") << QStringList{} << "-1" << QStringList{"e"};
        // The step starts from b, the first of the selected files in list order, and d is dropped:
        // the result of a move is a single file.
        QTest::newRow("down from the first selected")
            << QStringList{"b", "d"} << "+1" << QStringList{"c"};
        // Moves stop at the ends of the list and do not wrap around.
        QTest::newRow("down at the end stays") << QStringList{"e"} << "+1" << QStringList{"e"};
        QTest::newRow("up at the start stays") << QStringList{"a"} << "-1" << QStringList{"a"};
        // The old path is not among the files, so it gives no starting point and the move up picks
        // the last file, as from an empty selection.
        QTest::newRow("a selected path no longer shown counts as nothing")
            << QStringList{"gone"} << "-1" << QStringList{"e"};
    }
    void selection()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, step);
        QFETCH(QStringList, after);
        const QList<FileEntry> files = entries({"a", "b", "c", "d", "e"});
        // Turns the short names of a row into full paths, built the same way as in entry() so that
        // they match the files. The result is a set, so the order within a selection is not
        // compared.
        const auto paths = [](const QStringList& ns) {
            QSet<QString> out;
            for (const QString& n : ns)
                out.insert(desktop + u'/' + n);
            return out;
        };
        // A step without a space is a move, and toInt() accepts its sign: "+1" gives 1. With a
        // space, the first part names the kind of click and the second the file.
        const QStringList parts = step.split(u' ');
        QSet<QString> got;
        if (parts.size() == 1) {
            got = ZoneSelection::move(paths(before), files, parts[0].toInt());
        } else {
            // Any word other than ctrl or shift, such as "click", means no modifier.
            const Qt::KeyboardModifiers mods = parts[0] == u"ctrl"    ? Qt::ControlModifier
                                               : parts[0] == u"shift" ? Qt::ShiftModifier
                                                                      : Qt::NoModifier;
            got = ZoneSelection::click(paths(before), files, desktop + u'/' + parts[1], mods);
        }
        QCOMPARE(got, paths(after));
    }

    void moveOnAnEmptyListKeepsTheSelection()
    {
        // With no files there is nothing to move to, and the selection must come back unchanged,
        // not cleared.
        const QSet<QString> selected{desktop + "/a"};
        QCOMPARE(ZoneSelection::move(selected, {}, 1), selected);
    }

    void keys_data()
    {
        using A = ZoneKeys::Action;
        // The key column is an int, and a streamed value must have exactly the column's type,
        // hence the int() casts around the Qt::Key values in the rows.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("shelfOrTag");
        QTest::addColumn<A>("action");
        const Qt::KeyboardModifiers none, ctrl(Qt::ControlModifier), alt(Qt::AltModifier),
            keypad(Qt::KeypadModifier);
        QTest::newRow("left") << int(Qt::Key_Left) << none << 0 << false << A::moveBack;
        QTest::newRow("up") << int(Qt::Key_Up) << none << 1 << false << A::moveBack;
        QTest::newRow("right") << int(Qt::Key_Right) << none << 1 << false << A::moveForward;
        QTest::newRow("down") << int(Qt::Key_Down) << none << 0 << false << A::moveForward;
        // The same key without ctrl moves the selection, so the modifier has to be looked at
        // before Down is taken as a move.
        QTest::newRow("ctrl+down opens")
            << int(Qt::Key_Down) << ctrl << 1 << false << A::openSelected;
        QTest::newRow("return renames one")
            << int(Qt::Key_Return) << none << 1 << false << A::rename;
        // The Enter key of the number pad arrives with the keypad flag set. That flag must not
        // count as a modifier that blocks the shortcut.
        QTest::newRow("keypad enter renames one")
            << int(Qt::Key_Enter) << keypad << 1 << false << A::rename;
        // Renaming needs exactly one selected file, while opening with ctrl+return, further down,
        // also accepts two.
        QTest::newRow("return with two is not handled")
            << int(Qt::Key_Return) << none << 2 << false << A::none;
        // The last input, true for a shelf or a tag zone, turns off renaming even with a single
        // file selected. F2 follows the same rule.
        QTest::newRow("return on a shelf is not handled")
            << int(Qt::Key_Return) << none << 1 << true << A::none;
        QTest::newRow("ctrl+return opens")
            << int(Qt::Key_Return) << ctrl << 2 << false << A::openSelected;
        QTest::newRow("F2 renames") << int(Qt::Key_F2) << none << 1 << false << A::rename;
        QTest::newRow("F2 in a tag zone") << int(Qt::Key_F2) << none << 1 << true << A::none;
        QTest::newRow("delete trashes") << int(Qt::Key_Delete) << none << 2 << false << A::trash;
        QTest::newRow("ctrl+delete trashes")
            << int(Qt::Key_Delete) << ctrl << 1 << false << A::trash;
        QTest::newRow("delete with nothing selected")
            << int(Qt::Key_Delete) << none << 0 << false << A::none;
        // Backspace trashes only together with ctrl, unlike Delete, which does so with or without
        // it.
        QTest::newRow("ctrl+backspace trashes")
            << int(Qt::Key_Backspace) << ctrl << 1 << false << A::trash;
        QTest::newRow("backspace alone does nothing")
            << int(Qt::Key_Backspace) << none << 1 << false << A::none;
        QTest::newRow("escape clears the selection")
            << int(Qt::Key_Escape) << none << 2 << false << A::clearSelection;
        // With nothing to clear, the key yields no action, so the answer depends on the selection
        // count and not on the key alone.
        QTest::newRow("escape with nothing selected is not the zone's")
            << int(Qt::Key_Escape) << none << 0 << false << A::none;
        QTest::newRow("space") << int(Qt::Key_Space) << none << 1 << false << A::quickLook;
        // Select all, paste and focus search give their action with nothing selected, as their
        // rows pass 0.
        QTest::newRow("ctrl+a") << int(Qt::Key_A) << ctrl << 0 << false << A::selectAll;
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << ctrl << 1 << false << A::copy;
        QTest::newRow("ctrl+v") << int(Qt::Key_V) << ctrl << 0 << false << A::paste;
        QTest::newRow("ctrl+o") << int(Qt::Key_O) << ctrl << 1 << false << A::openSelected;
        QTest::newRow("ctrl+d") << int(Qt::Key_D) << ctrl << 1 << false << A::duplicate;
        QTest::newRow("ctrl+f") << int(Qt::Key_F) << ctrl << 0 << false << A::focusSearch;
        QTest::newRow("ctrl+y") << int(Qt::Key_Y) << ctrl << 1 << false << A::quickLook;
        QTest::newRow("a alone is typing, not a shortcut")
            << int(Qt::Key_A) << none << 0 << false << A::none;
        // Ctrl is held here as well, and ctrl+a alone would select all. Adding alt is enough to
        // turn the shortcut off.
        QTest::newRow("alt+a belongs to someone else")
            << int(Qt::Key_A) << (ctrl | alt) << 0 << false << A::none;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(int, selected);
        QFETCH(bool, shelfOrTag);
        QFETCH(ZoneKeys::Action, action);
        QCOMPARE(ZoneKeys::action(key, mods, selected, shelfOrTag), action);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed, but nothing tested here may
// create widgets. The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestZoneLogic)
#include "tst_zonelogic.moc"
