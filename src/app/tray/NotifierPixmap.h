#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>

/// One picture of a StatusNotifier item's icon as the protocol sends it (iiay): width, height,
/// and ARGB32 pixels in network byte order.
struct NotifierPixmap final {
    int width = 0;
    int height = 0;
    QByteArray argb;

    static NotifierPixmap fromImage(const QImage& image);
    bool operator==(const NotifierPixmap&) const = default;
};
using NotifierPixmaps = QList<NotifierPixmap>;

QDBusArgument& operator<<(QDBusArgument& out, const NotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& in, NotifierPixmap& pixmap);

Q_DECLARE_METATYPE(NotifierPixmap)
Q_DECLARE_METATYPE(NotifierPixmaps)
