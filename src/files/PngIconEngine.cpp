/*
 * Serves an icon's pixmaps from a fixed list of PNG files. paint() turns the target rectangle into
 * device pixels and asks pixmap(), which picks a file, decodes it, lets the application style
 * rework it for modes other than normal, and keeps the result in a small cache. The on/off state
 * has no effect on the drawing.
 */
#include "PngIconEngine.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

PngIconEngine::PngIconEngine(QList<ThemeIconFiles::File> files) : m_files(std::move(files)) {}

void PngIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                          QIcon::State state)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap drawn = pixmap(rect.size() * scale, mode, state);
    // The pixmap may be smaller than the rectangle or not square: 32×16 in a 64×64 rectangle is
    // drawn at 64×32.
    const QSize fitted = drawn.size().scaled(rect.size(), Qt::KeepAspectRatio);
    painter->drawPixmap(QRect(rect.center() - QPoint(fitted.width(), fitted.height()) / 2, fitted),
                        drawn);
}

QPixmap PngIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(state)
    const int side = std::max(size.width(), size.height());
    if (side <= 0)
        return {};
    // The mode fills the low 8 bits: side 32 in Disabled mode (1) gives 32 × 256 + 1 = 8193.
    const quint64 key = (quint64(side) << 8) | quint64(mode);
    if (const auto found = m_pixmaps.constFind(key); found != m_pixmaps.constEnd())
        return *found;
    QPixmap out;
    if (const auto file = ThemeIconFiles::best(m_files, side)) {
        QImageReader reader(file->path, "png");
        reader.setAutoDetectImageFormat(false); // the file is a PNG; no other decoder is asked
        const QSize natural = reader.size();
        if (natural.isValid() && (natural.width() > side || natural.height() > side))
            reader.setScaledSize(natural.scaled(side, side, Qt::KeepAspectRatio));
        QImage image = reader.read();
        // Catches a picture still too large after reading, such as when the reader could not tell
        // its size beforehand.
        if (!image.isNull() && (image.width() > side || image.height() > side))
            image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        out = QPixmap::fromImage(std::move(image));
    }
    if (!out.isNull() && mode != QIcon::Normal) {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            out = app->style()->generatedIconPixmap(mode, out, &option);
        }
    }
    // A handful of sizes and modes at most per icon.
    if (m_pixmaps.size() >= 8)
        m_pixmaps.clear();
    // An empty result is stored too, so a file that fails to decode is not read again at every
    // paint.
    m_pixmaps.insert(key, out);
    return out;
}

QList<QSize> PngIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const auto& file : std::as_const(m_files))
        sizes << QSize(file.size * file.scale, file.size * file.scale);
    return sizes;
}

QIconEngine* PngIconEngine::clone() const
{
    // The copy starts with an empty cache and decodes for itself.
    return new PngIconEngine(m_files);
}

QString PngIconEngine::key() const
{
    return QStringLiteral("tessaly.png");
}

bool PngIconEngine::isNull()
{
    return m_files.isEmpty();
}
