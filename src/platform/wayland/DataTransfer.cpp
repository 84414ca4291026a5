/*
 * Turns clipboard or drag content into bytes per MIME type and back. For sending, snapshot()
 * copies the source into a hash and offeredTypes() orders its keys. For receiving, typesToRead()
 * picks from the types a program offers, and toMimeData() builds a QMimeData from the bytes read
 * under them. Both directions share the text type list and its order of preference. No state is
 * kept between calls.
 */
#include "DataTransfer.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>

namespace {
// Most wanted first. X11 programs behind XWayland ask for the last three.
const QStringList textTypes = {QStringLiteral("text/plain;charset=utf-8"),
                               QStringLiteral("text/plain"), QStringLiteral("UTF8_STRING"),
                               QStringLiteral("TEXT"), QStringLiteral("STRING")};
const QString uriList = QStringLiteral("text/uri-list");

// Each URL ends in CRLF, the last one too; toMimeData() splits at the LF and trims the CR away.
QByteArray uriListOf(const QList<QUrl>& urls)
{
    QByteArray out;
    for (const QUrl& url : urls)
        out += url.toEncoded() + "\r\n";
    return out;
}
} // namespace

namespace DataTransfer {

QString ownMarkerType()
{
    return QStringLiteral("application/x-tessaly-owner-%1").arg(QCoreApplication::applicationPid());
}

QHash<QString, QByteArray> snapshot(const QMimeData& data)
{
    QHash<QString, QByteArray> out;
    // text() falls back to the URLs; only text set as text counts here.
    QString text = data.hasFormat(QStringLiteral("text/plain")) ? data.text() : QString();
    if (data.hasUrls()) {
        const QList<QUrl> urls = data.urls();
        out.insert(uriList, uriListOf(urls));
        if (text.isEmpty()) {
            QStringList lines;
            for (const QUrl& url : urls)
                lines << (url.isLocalFile() ? url.toLocalFile() : url.toString());
            text = lines.join(QLatin1Char('\n'));
        }
    }
    // Text set but empty still counts, so the text types are then offered with no bytes.
    if (!text.isEmpty() || data.hasFormat(QStringLiteral("text/plain"))) {
        const QByteArray utf8 = text.toUtf8();
        // STRING is Latin-1 by X11 convention, so characters outside it are lost there; the other
        // types carry UTF-8.
        for (const QString& type : textTypes)
            out.insert(type, type == QLatin1String("STRING") ? text.toLatin1() : utf8);
    }
    // Bytes made above win over the source's own for the same type. Qt's internal formats mean
    // nothing to other programs and stay out.
    for (const QString& format : data.formats()) {
        if (!out.contains(format) && !format.startsWith(QLatin1String("application/x-qt-")))
            out.insert(format, data.data(format));
    }
    return out;
}

QStringList offeredTypes(const QHash<QString, QByteArray>& snapshot)
{
    QStringList types;
    if (snapshot.contains(uriList))
        types << uriList;
    for (const QString& type : textTypes) {
        if (snapshot.contains(type))
            types << type;
    }
    QStringList rest;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        if (!types.contains(it.key()))
            rest << it.key();
    }
    // A QHash has no fixed order; sorting makes the same content give the same list.
    rest.sort();
    return types + rest;
}

QStringList typesToRead(const QStringList& offered)
{
    QStringList types;
    if (offered.contains(uriList))
        types << uriList;
    for (const QString& type : textTypes) {
        if (offered.contains(type)) {
            types << type;
            break;
        }
    }
    // Offered STRING, text/html and text/plain, this returns text/plain, then text/html: STRING is
    // dropped because a better text type was found.
    for (const QString& type : offered) {
        if (!types.contains(type) && !textTypes.contains(type))
            types << type;
    }
    return types;
}

std::unique_ptr<QMimeData> toMimeData(const QHash<QString, QByteArray>& read)
{
    auto data = std::make_unique<QMimeData>();
    // Expects at most one text type, as typesToRead() picks: each text entry replaces the text
    // before it, and the hash order is arbitrary.
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        if (it.key() == uriList) {
            QList<QUrl> urls;
            for (const QByteArray& line : it.value().split('\n')) {
                const QByteArray trimmed = line.trimmed();
                if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
                    urls << QUrl::fromEncoded(trimmed);
            }
            data->setUrls(urls);
        } else if (textTypes.contains(it.key())) {
            data->setText(it.key() == QLatin1String("STRING") ? QString::fromLatin1(it.value())
                                                              : QString::fromUtf8(it.value()));
        } else {
            data->setData(it.key(), it.value());
        }
    }
    return data;
}

} // namespace DataTransfer
