// A file's tag attribute value as the tag index, the file menus and the zones read it: any
// bytes another program (or a damaged file system) may have left in the attribute.

#include "FuzzCheck.h"

#include "FileTags.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray value(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList tags = FileTags::parse(value);
    for (const QString& tag : tags)
        FUZZ_CHECK(FileTags::isStorable(tag));
    // Tags read from an attribute are written back unchanged when the user edits others.
    const QByteArray written = FileTags::format(tags);
    FUZZ_CHECK(FileTags::parse(written) == tags);
    FUZZ_CHECK(FileTags::format(FileTags::parse(written)) == written);
    return 0;
}
