/*
 * Reads and writes a file's tag list as one comma-separated UTF-8 attribute value, with parse and
 * format as the two conversions.
 */
#include "FileTags.h"

#include <QFile>

#include <cerrno>
#include <sys/xattr.h>

namespace FileTags {

QStringList parse(const QByteArray& value)
{
    return QString::fromUtf8(value).split(u',', Qt::SkipEmptyParts);
}

QByteArray format(const QStringList& tags)
{
    // Joins without checking: a tag "a,b" would come back from parse as two, hence isStorable.
    return tags.join(u',').toUtf8();
}

QStringList read(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    QByteArray value(256, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t n =
            ::getxattr(p.constData(), attributeName, value.data(), size_t(value.size()));
        if (n >= 0) {
            value.truncate(n);
            return parse(value);
        }
        // ERANGE means the buffer was too small: ask for the size, grow and retry, as the value
        // may grow again in between.
        if (errno != ERANGE)
            return {};
        const ssize_t size = ::getxattr(p.constData(), attributeName, nullptr, 0);
        if (size < 0 || size > 1 << 20)
            return {};
        value.resize(size);
    }
    return {};
}

bool write(const QString& path, const QStringList& tags)
{
    const QByteArray p = QFile::encodeName(path);
    // ENODATA counts as success, since the attribute is already absent.
    if (tags.isEmpty())
        return ::removexattr(p.constData(), attributeName) == 0 || errno == ENODATA;
    const QByteArray value = format(tags);
    return ::setxattr(p.constData(), attributeName, value.constData(), size_t(value.size()), 0) ==
           0;
}

bool isStorable(const QString& tag)
{
    return !tag.isEmpty() && !tag.contains(u',');
}

} // namespace FileTags
