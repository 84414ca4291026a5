/*
 * Holds the photo frame's rules as functions that keep no changing state: listing a folder,
 * choosing the next picture, limiting the interval, and sizing, loading and placing an image.
 * listPictures returns sorted bare file names, and nextIndex gives a position in such a list. A
 * name needs its expanded folder in front before loadThumbnail can open it.
 */
#include "PhotoFrame.h"

#include "RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace PhotoFrame {

bool isPicture(const QString& fileName)
{
    static const QStringList types = {QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                      QStringLiteral("png"),  QStringLiteral("heic"),
                                      QStringLiteral("webp"), QStringLiteral("gif"),
                                      QStringLiteral("tiff")};
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // "Trip.JPG" gives "jpg" and matches; a name without a dot never does.
    return dot >= 0 && types.contains(fileName.mid(dot + 1).toLower());
}

QString expandFolder(const QString& folder)
{
    if (folder == QLatin1String("~"))
        return QDir::homePath();
    // "~/Pictures" keeps its slash, as mid(1) gives "/Pictures"; a form like "~name" is returned
    // as it is.
    if (folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

QStringList listPictures(const QString& folder)
{
    const QString path = expandFolder(folder);
    if (path.isEmpty())
        return {};
    QStringList names;
    // Names only: no entry is opened or followed here. Hidden files are left out by default.
    QDirIterator it(path, QDir::Files | QDir::NoDotAndDotDot);
    int seen = 0;
    // The limit counts every file seen, not only pictures, so it bounds the work in a huge folder.
    // Sorting comes later, so the directory's own order decides which files are reached.
    while (it.hasNext() && seen < listLimit) {
        it.next();
        ++seen;
        const QString name = it.fileName();
        if (!name.startsWith(QLatin1Char('.')) && isPicture(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int nextIndex(int current, int count, bool shuffle, const std::function<int(int)>& random)
{
    if (count <= 0)
        return -1;
    if (shuffle && random)
        return std::clamp(random(count), 0, count - 1);
    // A current index of -1 gives 0. With 5 pictures, 4 wraps to 0, and a 7 left from a longer
    // list gives 3.
    return (std::max(current, -1) + 1) % count;
}

double interval(double configured)
{
    // Clamping would let NaN through, since comparisons with it are false; infinities get the
    // default here too.
    if (!std::isfinite(configured))
        return defaultInterval;
    return std::clamp(configured, shortestInterval, longestInterval);
}

int thumbnailSide(const QSizeF& widget, double scale)
{
    const double side = std::max(widget.width(), widget.height()) * (scale > 0 ? scale : 2.0);
    return std::max(1, int(std::ceil(side)));
}

QRectF placement(const QSizeF& image, const QRectF& bounds, bool fit)
{
    if (image.isEmpty() || bounds.isEmpty())
        return bounds;
    const double sx = bounds.width() / image.width();
    const double sy = bounds.height() / image.height();
    // For a 400 x 200 image in 100 x 100 bounds, fitting takes 0.25 and gives 100 x 50; filling
    // takes 0.5 and gives 200 x 100, which sticks out by 50 at the left and right.
    const double s = fit ? std::min(sx, sy) : std::max(sx, sy);
    const QSizeF size(image.width() * s, image.height() * s);
    return QRectF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2,
                  size.width(), size.height());
}

std::optional<QImage> loadThumbnail(const QString& path, int side)
{
    auto image = RegularFile::readImage(path, RegularFile::pictureLimit, [side](QImageReader& r) {
        r.setAutoTransform(true);
        const QSize size = r.size();
        // Larger pictures are scaled while being read: 6000 x 4000 with a side of 600 becomes 600
        // x 400. Smaller ones keep their size.
        if (size.isValid() && std::max(size.width(), size.height()) > side)
            r.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        return true;
    });
    if (!image || image->isNull())
        return std::nullopt;
    return image;
}

} // namespace PhotoFrame
