/*
 * Builds the content of a file preview by trying a picture first, then text, then the type's icon.
 * A picture returns at once, so the text and icon names stay empty. For a text file both the text
 * and the icon names are set.
 */
#include "PreviewContent.h"

#include "RegularFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMimeDatabase>

PreviewContent PreviewContent::load(const QString& path)
{
    PreviewContent out;
    const QFileInfo info(path);
    out.title = info.fileName();
    if (info.isFile())
        out.title += u" — "_qs + QLocale().formattedDataSize(info.size());
    // Through the regular-file reads: the name may be a FIFO or a device by now.
    out.image = RegularFile::readImage(path, RegularFile::pictureLimit, [](QImageReader& reader) {
        reader.setAutoTransform(true);
        if (!reader.canRead())
            return false;
        const QSize size = reader.size();
        // boundedTo() keeps small pictures at their own size: 4000×3000 becomes 720×540, while
        // 100×50 would grow to 720×360 and stays 100×50.
        if (size.isValid())
            reader.setScaledSize(size.scaled(QSize(side, side), Qt::KeepAspectRatio).boundedTo(size));
        return true;
    });
    if (out.image)
        return out;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    if (type.inherits(u"text/plain"_qs)) {
        if (const auto text = RegularFile::readHead(path, textLimit))
            out.text = QString::fromUtf8(*text);
    }
    out.iconName = type.iconName();
    out.genericIconName = type.genericIconName();
    return out;
}
