/*
 * Packs a QImage into width, height and big-endian ARGB bytes for a tray icon, and streams those
 * three to and from D-Bus.
 */
#include "NotifierPixmap.h"

#include <QtEndian>

NotifierPixmap NotifierPixmap::fromImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    NotifierPixmap out;
    out.width = argb.width();
    out.height = argb.height();
    // Four bytes per pixel with no padding between rows; a null image gives 0 by 0 and an empty
    // array.
    out.argb.resize(qsizetype(out.width) * out.height * 4);
    auto* to = reinterpret_cast<quint32*>(out.argb.data());
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < out.width; ++x)
            *to++ = qToBigEndian(line[x]);
    }
    return out;
}

QDBusArgument& operator<<(QDBusArgument& out, const NotifierPixmap& pixmap)
{
    out.beginStructure();
    out << pixmap.width << pixmap.height << pixmap.argb;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, NotifierPixmap& pixmap)
{
    // Fields are read in the order operator<< writes them.
    in.beginStructure();
    in >> pixmap.width >> pixmap.height >> pixmap.argb;
    in.endStructure();
    return in;
}
