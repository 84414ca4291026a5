/*
 * Finds an icon font file, registers it with Qt and paints named symbols as its glyphs. The path
 * leads to a family name that is cached for the process; font and draw rely on it, and icon calls
 * draw to fill its pixmaps. Names become code points in SymbolTable. When the family is empty,
 * draw paints an outline instead of text.
 */
#include "SymbolFont.h"

#include "SymbolTable.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

namespace SymbolFont {
namespace {

constexpr const char* relativeFontFile =
    "fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

QString loadFamily()
{
    const QString path = fontPath();
    if (path.isEmpty())
        return {};
    const int id = QFontDatabase::addApplicationFont(path);
    // Qt returns -1 for a file it cannot load. The empty result is cached by family(), so loading
    // is not tried again.
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

QString fontPath()
{
    QStringList candidates = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                       QString::fromLatin1(relativeFontFile));
    // Tried last, for environments whose data directories leave out /usr/share.
    candidates.append(QStringLiteral("/usr/share/") + QString::fromLatin1(relativeFontFile));
    for (const QString& candidate : candidates) {
        if (QFile::exists(candidate))
            return candidate;
    }
    return {};
}

QString family()
{
    // Loaded once per process; a font database needs the GUI application to exist.
    static const QString loaded = loadFamily();
    return loaded;
}

QFont font(double size)
{
    QFont f(family());
    // Qt requires a pixel size above zero, so 0.3, which rounds to 0, becomes 1.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setHintingPreference(QFont::PreferNoHinting);
    // Keeps Qt from taking a glyph this font lacks from another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QString glyph(const QString& name)
{
    const char32_t point = SymbolTable::glyphOrNeutral(name);
    return QString::fromUcs4(&point, 1);
}

void draw(QPainter& painter, const QRectF& rect, const QString& name, const QColor& colour,
          double size, Qt::Alignment alignment)
{
    painter.save();
    if (family().isEmpty()) {
        // No font: a neutral rounded outline of the symbol's size.
        const double side = size * 0.8;
        // For size 20 the box has a side of 16, leaving a margin of 2 on each side.
        QRectF box(0, 0, side, side);
        // Centred first; the horizontal flags below then move it sideways only, so it stays
        // centred vertically.
        box.moveCenter(rect.center());
        if (alignment & Qt::AlignLeft)
            box.moveLeft(rect.left() + size * 0.1);
        if (alignment & Qt::AlignRight)
            box.moveRight(rect.right() - size * 0.1);
        painter.setRenderHint(QPainter::Antialiasing);
        // The line grows with the symbol but is at least 1 wide: size 24 gives 2, size 6 gives 1.
        painter.setPen(QPen(colour, qMax(1.0, size / 12)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, side / 5, side / 5);
    } else {
        painter.setFont(font(size));
        painter.setPen(colour);
        painter.drawText(rect, int(alignment), glyph(name));
    }
    painter.restore();
}

QIcon icon(const QString& name, const QColor& colour, int size)
{
    QIcon result;
    // For size 16 this makes pixmaps of 16 and 32 pixels, so the icon stays sharp on high-density
    // screens.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(size, size) * ratio);
        // Set before painting, so that draw can use the same coordinates, 0 to size, for both
        // pixmaps.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw(painter, QRectF(0, 0, size, size), name, colour, size);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace SymbolFont
