// Texts of files any folder may hold, as the launcher and the folder listings read them. The
// first byte picks the reader and the locale: a multiple of four reads the rest as a folder's
// ".hidden" list, anything else as a desktop entry.

#include "FuzzCheck.h"

#include "DesktopEntry.h"
#include "DirectoryListing.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>

namespace {

void hiddenList(const QByteArray& text)
{
    const QSet<QString> names = DirectoryListing::hiddenNames(text);
    FUZZ_CHECK(names.size() <= text.count('\n') + 1);
    for (const QString& name : names) {
        FUZZ_CHECK(!name.isEmpty() && !name.contains(QLatin1Char('\n')));
        // A listed name is compared with names the file system gives: it must survive the trip.
        FUZZ_CHECK(QFile::decodeName(QFile::encodeName(name)) == name);
    }
}

void desktopEntry(const QByteArray& text, int localeChoice)
{
    static const QString locales[] = {QString(), QStringLiteral("de_DE"),
                                      QStringLiteral("sr@latin")};
    const QString locale = locales[localeChoice % 3];
    const auto entry = DesktopEntry::parse(text, locale);
    FUZZ_CHECK(!entry || text.contains("[Desktop Entry]"));
    if (!entry)
        return;
    const QString program = entry->program();
    FUZZ_CHECK(program.isEmpty() || !entry->exec.isEmpty());
    FUZZ_CHECK(
        !DesktopEntry::displayName(QStringLiteral("/nonexistent/fuzz.desktop"), entry).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] % 4 == 0)
        hiddenList(rest);
    else
        desktopEntry(rest, data[0] / 4);
    return 0;
}
