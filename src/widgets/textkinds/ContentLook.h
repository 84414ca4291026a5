#pragma once

#include <QColor>
#include <QFont>

#include <functional>

class QPainter;
class QRectF;
class QString;
class QWidget;

/// The colours and type the note, to-do, label, links, launcher, calculator and sound widgets
/// draw with, all taken from what the widget host hands down: the palette's text colour in the
/// theme's light or dark look, its accent as Highlight, and the theme's font design.
namespace ContentLook {

QColor primary(const QWidget* widget);
/// Primary text at 60 % (secondary labels, counts).
QColor secondary(const QWidget* widget);
/// Primary text at 30 % (placeholders).
QColor tertiary(const QWidget* widget);
/// The primary colour at `opacity`, for the faint fills behind rows and keys.
QColor faint(const QWidget* widget, double opacity);
QColor accent(const QWidget* widget);
/// White on the accent, or near black on a light accent (a yellow) where white would not read.
QColor onAccent(const QColor& accent);
/// The widget's font (the theme's design) at `pixels` high with `weight`.
QFont font(const QWidget* widget, double pixels, QFont::Weight weight = QFont::Normal);
/// The rounded design when one is installed, else the widget's font, at `pixels`.
QFont rounded(const QWidget* widget, double pixels, QFont::Weight weight = QFont::Normal);
/// The symbol named as in the symbol table, `size` pixels high, centred in `rect`.
void symbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& colour,
            double size);

/// Draws with `paint` onto `target` (the painter of `widget`), faded out over `fade` pixels at
/// the top and at the bottom of `area` as asked: a list cut by an edge then reads as one that
/// scrolls, not as one drawn wrong.
void paintFaded(const QWidget* widget, QPainter& target, const QRectF& area, bool fadeTop,
                bool fadeBottom, const std::function<void(QPainter&)>& paint, double fade = 16);

} // namespace ContentLook
