/*
 * Sorts directory entries into file kinds and tests them against user-defined matches. A static
 * table holds each kind's title, symbol and extensions; a second, sorted table is derived from it
 * on first use, so the kind of a name is found by binary search over packed integers. Plain
 * functions answer questions about one kind or one entry. FileMatcher normalizes a match once in
 * its constructor and then reuses the kind tests for each entry it is given, without changing its
 * own state.
 */
#include "FileClassification.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace FileClassification {
namespace {

// The extension lists point into arrays that live as long as the static table below; a KindInfo
// built as a temporary and copied out would leave its list dangling.
struct KindInfo {
    const char* title;
    const char* symbol;
    std::initializer_list<const char*> extensions;
};

const std::array<KindInfo, fileKindCount>& kindInfo()
{
    // Rows are looked up by the numeric value of FileKind, so their order must follow the enum's
    // declaration. A new kind needs its row at the same position, or titles, symbols and
    // extensions shift to the wrong kinds.
    static const std::array<KindInfo, fileKindCount> table{{
        {"Images",
         "photo",
         {"png", "jpg", "jpeg", "gif", "heic", "heif", "webp", "tiff", "tif", "bmp", "svg", "raw",
          "cr2", "nef", "arw", "dng", "psd", "avif"}},
        {"Screenshots", "camera.viewfinder", {}},
        {"PDFs", "doc.richtext", {"pdf"}},
        {"Documents",
         "doc.text",
         {"doc", "docx", "pages", "txt", "rtf", "md", "odt", "tex", "epub"}},
        {"Spreadsheets", "tablecells", {"xls", "xlsx", "numbers", "csv", "tsv", "ods"}},
        {"Presentations", "play.rectangle", {"ppt", "pptx", "key", "odp"}},
        {"Archives", "archivebox", {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz"}},
        {"Installers", "shippingbox", {"dmg", "pkg", "mpkg", "iso"}},
        {"Code",
         "chevron.left.forwardslash.chevron.right",
         {"swift", "py", "js",  "ts",   "tsx", "jsx",  "java", "c",    "cpp", "h",  "m",  "rb",
          "go",    "rs", "php", "html", "css", "json", "yml",  "yaml", "xml", "sh", "kt", "ipynb"}},
        {"Audio", "waveform", {"mp3", "wav", "aac", "m4a", "flac", "aiff", "ogg"}},
        {"Video", "film", {"mp4", "mov", "avi", "mkv", "m4v", "webm"}},
        {"Apps", "app.badge", {"app"}},
        {"Folders", "folder", {}},
    }};
    return table;
}

// An extension of at most eight ASCII characters packed into one word, lower-cased, so the
// per-file lookup allocates nothing. Zero means "not a listed extension".
std::uint64_t packExtension(QStringView ext)
{
    // Eight characters of one byte each fill the 64 bits; a ninth would push the first one out and
    // let different extensions share a key.
    if (ext.isEmpty() || ext.size() > 8)
        return 0;
    std::uint64_t key = 0;
    for (QChar c : ext) {
        char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            u = char16_t(u - 'A' + 'a');
        // NUL is refused because a leading zero byte adds nothing to the key: NUL followed by
        // "pdf" would pack to the same value as "pdf".
        if (u == 0 || u > 0x7f)
            return 0;
        // The first character ends up in the highest used byte: "pdf" and "PDF" both give
        // 0x706466.
        key = (key << 8) | std::uint64_t(u);
    }
    return key;
}

// Ordered by key alone, which lets the search below use a probe with an arbitrary kind.
struct ExtensionKind {
    std::uint64_t key;
    FileKind kind;
    bool operator<(const ExtensionKind& other) const { return key < other.key; }
};

const std::vector<ExtensionKind>& extensionTable()
{
    static const std::vector<ExtensionKind> table = [] {
        std::vector<ExtensionKind> out;
        for (FileKind kind : allFileKinds()) {
            // A listed extension that is longer than eight characters or not ASCII would get key 0
            // here and could not be found, since the lookup stops at 0.
            for (const char* ext : kindInfo()[std::size_t(kind)].extensions)
                out.push_back({packExtension(QString::fromLatin1(ext)), kind});
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return table;
}

std::optional<FileKind> kindOfExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers both no dot (-1) and a leading dot (0), so ".pdf" has no kind. A trailing dot, as in
    // "notes.", leaves an empty extension, which packs to 0 below.
    if (dot <= 0)
        return std::nullopt;
    const std::uint64_t key = packExtension(name.mid(dot + 1));
    if (key == 0)
        return std::nullopt;
    const auto& table = extensionTable();
    // FileKind::images is a mere filler; the comparison reads the key.
    const auto it =
        std::lower_bound(table.begin(), table.end(), ExtensionKind{key, FileKind::images});
    // lower_bound yields the first key that is not smaller, which for an unlisted extension is a
    // different one or the end.
    if (it == table.end() || it->key != key)
        return std::nullopt;
    return it->kind;
}

bool isScreenshotName(QStringView name)
{
    // Entries must be in lower case, because the loop lowers the name's characters and not these.
    static const std::array<QStringView, 4> prefixes{u"screenshot", u"screen shot", u"cleanshot",
                                                     u"screen recording"};
    for (QStringView prefix : prefixes) {
        if (name.size() < prefix.size())
            continue;
        bool same = true;
        // Lower-casing each character, not case folding, so the test is exactly "the lower-cased
        // name begins with".
        for (qsizetype i = 0; i < prefix.size() && same; ++i)
            same = name[i].toLower() == prefix[i];
        if (same)
            return true;
    }
    return false;
}

// QChar::isSpace also accepts the line and paragraph breaks listed here, so they are ruled out
// first; tabs and no-break spaces still count as space.
bool isSpaceNotBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return false;
    default:
        return c.isSpace();
    }
}

} // namespace

QString pathExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return QString();
    // Unlike packExtension this keeps extensions of any length or script, so a match can name ones
    // the table lacks. "backup.tar.GZ" gives "gz".
    return name.mid(dot + 1).toString().toLower();
}

bool matches(FileKind kind, const FileEntry& entry)
{
    // Kinds may overlap here: "Screenshot 1.png" passes both images and screenshots. The extension
    // test ignores isDirectory, so a directory called "old.zip" passes archives as well as
    // folders.
    switch (kind) {
    case FileKind::screenshots:
        return isScreenshotName(entry.name);
    case FileKind::folders:
        return entry.isDirectory && !entry.isPackage;
    default:
        return kindOfExtension(entry.name) == kind;
    }
}

std::optional<FileKind> primaryKind(const FileEntry& entry)
{
    // Every extension belongs to at most one kind, so the first passing kind in declaration
    // order is the extension's kind, unless the entry is a plain folder, which comes last.
    if (const auto kind = kindOfExtension(entry.name))
        return kind;
    // Tested before the screenshot name, so a directory called "Screenshots" is filed under
    // folders. "Screenshot 1.png" has already returned as images above; a file named "Screenshot
    // 1" reaches the last test.
    if (matches(FileKind::folders, entry))
        return FileKind::folders;
    if (isScreenshotName(entry.name))
        return FileKind::screenshots;
    return std::nullopt;
}

QString title(FileKind kind)
{
    return QString::fromLatin1(kindInfo()[std::size_t(kind)].title);
}

QString symbol(FileKind kind)
{
    return QString::fromLatin1(kindInfo()[std::size_t(kind)].symbol);
}

QStringList extensions(FileKind kind)
{
    QStringList out;
    for (const char* ext : kindInfo()[std::size_t(kind)].extensions)
        out << QString::fromLatin1(ext);
    return out;
}

// Stops at the first line break from either end, so spaces on the far side of a break stay.
QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceNotBreak(text[begin]))
        ++begin;
    while (end > begin && isSpaceNotBreak(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// " .JPG, png,," gives "jpg" and "png". The result has the form pathExtension returns, without dot
// and in lower case, so the two can be compared directly.
QSet<QString> extensionSet(const FileMatch& match)
{
    QSet<QString> out;
    const QStringList pieces = match.extensions.split(u',', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        QString ext = trimSpaces(piece).toLower();
        ext.remove(u'.');
        if (!ext.isEmpty())
            out.insert(ext);
    }
    return out;
}

bool matches(const FileMatch& match, const FileEntry& entry)
{
    return FileMatcher(match).matches(entry);
}

} // namespace FileClassification

FileMatcher::FileMatcher(const FileMatch& match)
    : m_extensions(FileClassification::extensionSet(match)),
      m_needle(FileClassification::trimSpaces(match.nameContains).toLower())
{
    // One bit per kind, at the position of its enum value; duplicates in the list are harmless.
    // The 32-bit mask limits FileKind to 32 values.
    for (FileKind kind : match.kinds)
        m_kinds |= 1u << unsigned(kind);
}

bool FileMatcher::matches(const FileEntry& entry) const
{
    // Without this an empty match would reach the last return, where an empty needle accepts every
    // name. A filter of nothing but spaces is trimmed to empty and counts as unset.
    if (m_kinds == 0 && m_extensions.isEmpty() && m_needle.isEmpty())
        return false;
    const auto nameOK = [&] {
        return m_needle.isEmpty() || entry.name.toLower().contains(m_needle);
    };
    // With kind PDFs, extension "log" and needle "2024", "2024.pdf" passes here and "2024.log"
    // passes at the extension test, while "notes.log" fails on its name.
    if (m_kinds != 0) {
        for (FileKind kind : allFileKinds()) {
            if ((m_kinds & (1u << unsigned(kind))) && FileClassification::matches(kind, entry))
                return nameOK();
        }
    }
    // A name without an extension yields an empty string, which extensionSet keeps out of the set.
    if (!m_extensions.isEmpty())
        return nameOK() && m_extensions.contains(FileClassification::pathExtension(entry.name));
    // Kinds were asked for and none passed; falling through would accept the entry on its name
    // alone.
    if (m_kinds != 0)
        return false;
    return nameOK();
}
