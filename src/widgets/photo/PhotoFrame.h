#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// The photo frame's rules as plain functions: which files are pictures, the folder's list,
/// the next position, the interval, the decoded size and where the picture is drawn.
namespace PhotoFrame {

constexpr double defaultInterval = 60;
constexpr double shortestInterval = 5;
constexpr double longestInterval = 86400;
/// A folder with more entries than this is read only this far.
constexpr int listLimit = 100000;

/// "jpg", "jpeg", "png", "heic", "webp", "gif", "tiff", in any case.
bool isPicture(const QString& fileName);
/// A leading "~" is the home folder.
QString expandFolder(const QString& folder);
/// The folder's direct entries that are pictures, hidden ones skipped, sorted by name in plain
/// text order. Empty for an empty setting or a folder that cannot be read. Blocks: call it on a
/// worker.
QStringList listPictures(const QString& folder);
/// The next position among `count`: with shuffle a uniform draw from `random` (given the
/// count, it returns 0..count-1), else the one after `current`, wrapping around. -1 when
/// `count` is 0.
int nextIndex(int current, int count, bool shuffle, const std::function<int(int)>& random);
/// The interval in seconds: finite values limited to 5..86400, anything else the default.
double interval(double configured);
/// The longest side to decode: the backing scale times the larger of width and height.
int thumbnailSide(const QSizeF& widget, double scale);
/// Where a picture of `image` size is drawn in `bounds`: filling them (cropped by the clip) or,
/// with `fit`, wholly inside them; centred either way.
QRectF placement(const QSizeF& image, const QRectF& bounds, bool fit);
/// The picture at `path`, at most `side` pixels on its longest side, orientation applied; only
/// regular files of bounded size are read. Blocks: call it on a worker.
std::optional<QImage> loadThumbnail(const QString& path, int side);

} // namespace PhotoFrame
