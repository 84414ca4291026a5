#pragma once

#include <QFile>
#include <QStringList>

#include <cstring>

// The entry names of a zip archive, read from its central directory (names are kept exactly,
// line breaks included, which a line-based listing tool could not show).
inline QStringList zipEntries(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {u"<unreadable>"_qs};
    const QByteArray data = f.readAll();
    auto u16 = [&](qsizetype at) {
        return quint16(quint8(data[at]) | (quint8(data[at + 1]) << 8));
    };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | (quint32(u16(at + 2)) << 16); };
    // End of central directory: signature 0x06054b50, searched from the end.
    qsizetype eocd = -1;
    for (qsizetype i = data.size() - 22; i >= 0 && i >= data.size() - 22 - 65535; --i) {
        if (u32(i) == 0x06054b50) {
            eocd = i;
            break;
        }
    }
    if (eocd < 0)
        return {u"<not a zip>"_qs};
    const int count = u16(eocd + 10);
    qsizetype at = u32(eocd + 16);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (at + 46 > data.size() || u32(at) != 0x02014b50)
            return {u"<bad central directory>"_qs};
        const int nameLength = u16(at + 28);
        const int extraLength = u16(at + 30);
        const int commentLength = u16(at + 32);
        names << QString::fromUtf8(data.mid(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;
    }
    return names;
}
