/*
 * Builds a QFont for a theme's font style by replacing the families of a base font while its size
 * and weight stay. The font function makes that base from the application font, converting pixels
 * to points for the primary screen, and passes it to apply. These calls need a running
 * QGuiApplication.
 */
#include "FontDesign.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace FontDesign {

QStringList roundedCandidates()
{
    return {QStringLiteral("Nunito"), QStringLiteral("Varela Round"),
            QStringLiteral("M PLUS Rounded 1c"), QStringLiteral("Quicksand"),
            QStringLiteral("Comfortaa"), QStringLiteral("Arial Rounded MT Bold")};
}

QString roundedFamily()
{
    // Looked up once per process, so fonts installed later are not noticed. The outer loop runs
    // over the candidates, which makes their order decide rather than that of the installed fonts.
    static const QString found = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& candidate : roundedCandidates()) {
            if (installed.contains(candidate, Qt::CaseInsensitive))
                return candidate;
        }
        return QString();
    }();
    return found;
}

QFont apply(FontStyle style, const QFont& base)
{
    QFont f = base;
    switch (style) {
    case FontStyle::system:
        f.setFamilies(QGuiApplication::font().families());
        break;
    case FontStyle::rounded:
        if (const QString rounded = roundedFamily(); !rounded.isEmpty())
            f.setFamilies({rounded});
        else
            f.setFamilies(QGuiApplication::font().families());
        break;
    case FontStyle::serif:
        f.setFamilies({QStringLiteral("serif")});
        // The hint guides Qt's choice when no font matches the family name.
        f.setStyleHint(QFont::Serif);
        break;
    case FontStyle::mono:
        f.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
        f.setStyleHint(QFont::Monospace);
        f.setFixedPitch(true);
        break;
    }
    return f;
}

double pointSizeFor(double pixels)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no screen or it reports no usable density.
    const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96;
    // At 96 dpi, 16 pixels give 16 * 72 / 96 = 12 points. Sizes below 1 are raised to 1, since Qt
    // requires a point size above zero.
    return std::max(1.0, pixels) * 72.0 / dpi;
}

QFont font(FontStyle style, double size, QFont::Weight weight)
{
    QFont base = QGuiApplication::font();
    base.setPointSizeF(pointSizeFor(size));
    base.setWeight(weight);
    return apply(style, base);
}

} // namespace FontDesign
