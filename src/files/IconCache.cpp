#include "IconCache.h"

#include "PngIconEngine.h"
#include "RegularFile.h"
#include "ThemeIconFiles.h"
#include "WorkerPool.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QThreadPool>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The "Icon=" of a desktop entry's main group. The entry is any file named "*.desktop" in a
// folder, so it is read only when it is a small regular file.
QString desktopEntryIcon(const QString& path)
{
    const auto data = RegularFile::read(path, RegularFile::textLimit);
    if (!data)
        return {};
    bool inMain = false;
    for (const QByteArray& raw : data->split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inMain = line == "[Desktop Entry]";
        else if (inMain && line.startsWith("Icon="))
            return QString::fromUtf8(line.mid(5)).trimmed();
    }
    return {};
}

// An icon given as a file: decoded once from its bytes (a QIcon made from a path would open
// the file again at paint time, where a FIFO would freeze the desktop).
QIcon iconFromFile(const QString& path)
{
    constexpr int side = 256;
    const auto image = RegularFile::readImage(path, RegularFile::iconLimit, [](QImageReader& r) {
        const QSize size = r.size();
        if (size.isValid() && (size.width() > side || size.height() > side))
            r.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
        return true;
    });
    return image ? QIcon(QPixmap::fromImage(*image)) : QIcon();
}

QIcon fallbackIcon(bool directory)
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app->style()->standardIcon(directory ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    return {};
}

QImage boundedTo(const QImage& image, int pixelSize)
{
    if (image.width() <= pixelSize && image.height() <= pixelSize)
        return image;
    return image.scaled(pixelSize, pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString cacheHome()
{
    const QString env = qEnvironmentVariable("XDG_CACHE_HOME");
    return env.startsWith(u'/') ? env : QDir::homePath() + u"/.cache"_qs;
}

} // namespace

IconCache::IconCache(QObject* parent) : QObject(parent)
{
    m_cache.setMaxCost(capacity);
}

IconCache& IconCache::shared()
{
    static IconCache* cache = new IconCache(QCoreApplication::instance());
    return *cache;
}

QIcon IconCache::icon(const QUrl& url)
{
    const QString path = url.toLocalFile();
    if (Entry* hit = m_cache.object(path))
        return hit->icon;
    const QFileInfo info(path);
    QIcon icon;
    if (info.isDir()) {
        icon = themed(u"folder"_qs, u"inode-directory"_qs);
    } else {
        if (info.suffix() == u"desktop"_qs) {
            const QString name = desktopEntryIcon(path);
            if (name.startsWith(u'/'))
                icon = iconFromFile(name);
            else if (!name.isEmpty() && !name.contains(u'/'))
                icon = themed(name); // a theme name never holds a path
        }
        if (icon.isNull()) {
            const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
            icon = themed(type.iconName(), type.genericIconName());
        }
    }
    if (icon.isNull())
        icon = sharedFallback(info.isDir());
    m_cache.insert(path, new Entry{icon, {}});
    return icon;
}

// A theme icon: drawn from its PNG files by an engine of ours when the theme has them, else
// Qt's own lookup (themes of SVG pictures, names Qt shortens at their dashes).
QIcon IconCache::themed(const QString& name, const QString& generic)
{
    const QString key = QIcon::themeName() + u'\n' + name + u'\n' + generic;
    if (const auto found = m_themed.constFind(key); found != m_themed.constEnd())
        return *found;
    QIcon icon;
    for (const QString& each : {name, generic}) {
        QList<ThemeIconFiles::File> files = ThemeIconFiles::find(
            each, QIcon::themeName(), QIcon::themeSearchPaths(), QIcon::fallbackThemeName());
        if (!files.isEmpty()) {
            icon = QIcon(new PngIconEngine(std::move(files)));
            break;
        }
    }
    if (icon.isNull())
        icon = generic.isEmpty() ? QIcon::fromTheme(name)
                                 : QIcon::fromTheme(name, QIcon::fromTheme(generic));
    // Names come from the MIME database and desktop entries: a bounded set in practice, but a
    // folder of odd entries must not grow it without end.
    if (m_themed.size() >= capacity)
        m_themed.clear();
    m_themed.insert(key, icon);
    return icon;
}

QIcon IconCache::sharedFallback(bool directory)
{
    // The style makes a new icon with pixmaps of its own on every call; one per cache entry
    // held tens of megabytes of the same picture.
    QIcon& shared = directory ? m_folderFallback : m_fileFallback;
    if (shared.isNull())
        shared = fallbackIcon(directory);
    return shared;
}

QString IconCache::thumbnailKey(const QString& path, const QDateTime& modified, double size)
{
    return path + u'|' + QString::number(qint64(size)) + u'|' +
           QString::number(double(modified.toMSecsSinceEpoch()) / 1000.0, 'f', 3);
}

std::optional<QImage> IconCache::cachedThumbnail(const QUrl& url, const QDateTime& modified,
                                                 double size)
{
    if (Entry* hit = m_cache.object(thumbnailKey(url.toLocalFile(), modified, size)))
        return hit->image;
    return std::nullopt;
}

double IconCache::screenScale()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->devicePixelRatio();
    return 2.0;
}

void IconCache::thumbnail(const QUrl& url, const QDateTime& modified, double size, QObject* context,
                          std::function<void(const std::optional<QImage>&)> done)
{
    const QString path = url.toLocalFile();
    const QString key = thumbnailKey(path, modified, size);
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto deliver = [guard, hasContext, done = std::move(done)](const std::optional<QImage>& image) {
        if (done && (!hasContext || guard))
            done(image);
    };
    if (Entry* hit = m_cache.object(key)) {
        deliver(hit->image);
        return;
    }
    auto& waiting = m_waiting[key];
    waiting.push_back(std::move(deliver));
    if (waiting.size() > 1)
        return; // the same thumbnail is already being made
    const int pixelSize = qMax(1, int(size * screenScale()));
    QPointer<IconCache> self(this);
    WorkerPool::shared().start([self, key, path, pixelSize] {
        const std::optional<QImage> image = makeThumbnail(path, pixelSize);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [self, key, image] {
                if (!self)
                    return;
                if (image)
                    self->m_cache.insert(key, new Entry{{}, *image});
                const auto waiting = self->m_waiting.take(key);
                for (const auto& deliver : waiting)
                    deliver(image);
            },
            Qt::QueuedConnection);
    });
}

QString IconCache::freedesktopThumbnailPath(const QString& path, const QString& sizeClass)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    return cacheHome() + u"/thumbnails/"_qs + sizeClass + u'/' + QString::fromLatin1(md5) +
           u".png"_qs;
}

std::optional<QImage> IconCache::makeThumbnail(const QString& path, int pixelSize)
{
    if (auto cached = freedesktopThumbnail(path, pixelSize))
        return cached;
    return decodedThumbnail(path, pixelSize);
}

bool IconCache::thumbnailTimeMatches(const QString& text, qint64 seconds)
{
    const qsizetype dot = text.indexOf(u'.');
    const QStringView whole = QStringView(text).left(dot < 0 ? text.size() : dot);
    if (dot >= 0) {
        const QStringView fraction = QStringView(text).mid(dot + 1);
        if (fraction.isEmpty() ||
            !std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c.isDigit(); }))
            return false;
    }
    bool ok = false;
    const qint64 value = whole.toLongLong(&ok);
    return ok && value == seconds;
}

std::optional<QImage> IconCache::freedesktopThumbnail(const QString& path, int pixelSize)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;

    // The desktop's thumbnail cache: the smallest size class that is big enough first, and a
    // thumbnail only counts when it was made from the file as it is now.
    static const std::pair<const char*, int> classes[] = {
        {"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};
    std::vector<QString> order;
    for (const auto& [name, side] : classes) {
        if (side >= pixelSize)
            order.push_back(QString::fromLatin1(name));
    }
    for (auto it = std::rbegin(classes); it != std::rend(classes); ++it) {
        if (it->second < pixelSize)
            order.push_back(QString::fromLatin1(it->first));
    }
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
    for (const QString& sizeClass : order) {
        const QString thumbPath = freedesktopThumbnailPath(path, sizeClass);
        if (!QFileInfo::exists(thumbPath))
            continue;
        // The image's own texts: the reader's text() splits keys at the first colon, and
        // these keys contain colons.
        const QImage image =
            RegularFile::readImage(thumbPath, RegularFile::pictureLimit).value_or(QImage());
        if (image.isNull() ||
            !thumbnailTimeMatches(image.text(u"Thumb::MTime"_qs), qint64(st.st_mtim.tv_sec)))
            continue;
        const QString storedUri = image.text(u"Thumb::URI"_qs);
        if (!storedUri.isEmpty() && storedUri != uri)
            continue;
        return boundedTo(image, pixelSize);
    }
    return std::nullopt;
}

std::optional<QImage> IconCache::decodedThumbnail(const QString& path, int pixelSize)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto image =
        RegularFile::readImage(path, RegularFile::pictureLimit, [pixelSize](QImageReader& reader) {
            reader.setAutoTransform(true);
            if (!reader.canRead())
                return false;
            const QSize full = reader.size();
            if (full.isValid() && (full.width() > pixelSize || full.height() > pixelSize))
                reader.setScaledSize(full.scaled(pixelSize, pixelSize, Qt::KeepAspectRatio));
            return true;
        });
    if (!image)
        return std::nullopt;
    return boundedTo(*image, pixelSize);
}
