#pragma once

#include "ThemeEnums.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

/// Drawing helpers shared by the time and small-figure widgets: the colours and fonts the
/// chrome hands down, text that shrinks to fit, digits in equal cells and pill buttons.
namespace TimePaint {

/// The text colour the chrome sets (the palette's window text).
QColor primary(const QWidget& view);
/// The secondary text colour: the primary one at 60 % opacity.
QColor secondary(const QWidget& view);
/// The theme's accent inside the chrome (the palette's highlight); `fallback` outside it.
QColor accent(const QWidget& view, const QColor& fallback);
/// Text or symbols drawn on a fill of `fill`: white, or near-black on light fills (a yellow
/// accent), so they stay legible.
QColor onFill(const QColor& fill);
/// `colour` at `alpha` opacity.
QColor faded(QColor colour, double alpha);

/// The view's font (the theme's design) at `pixels` device-independent pixels and `weight`.
QFont sized(const QFont& base, double pixels, QFont::Weight weight = QFont::Normal);
/// The rounded design, whatever the theme's.
QFont rounded(double pixels, QFont::Weight weight = QFont::Normal);

/// The largest size from `pixels` down to `pixels * minimumScale` at which `text` fits
/// `width` in `font`'s design and weight.
double fittedSize(const QFont& font, const QString& text, double pixels, double width,
                  double minimumScale);

/// Width of `text` when each digit takes the width of the widest digit, so changing digits
/// never make the text move.
double monoDigitWidth(const QFont& font, const QString& text);
/// Draws `text` with its digits in equal cells (see monoDigitWidth), starting at `x` on the
/// baseline `baseline`.
void drawMonoDigits(QPainter& painter, const QFont& font, const QString& text, double x,
                    double baseline);

/// A capsule filled with `fill`, its label centred in `fg`.
void drawPill(QPainter& painter, const QRectF& rect, const QString& label, const QColor& fill,
              const QColor& fg, const QFont& font);
/// A circle of `fill` with a symbol centred in `fg`.
void drawRoundButton(QPainter& painter, const QRectF& rect, const QString& symbol,
                     const QColor& fill, const QColor& fg, double symbolSize);

} // namespace TimePaint

namespace TimePaint {

/// The header row as the chrome's widget title draws it: the optional symbol in `accent`,
/// then the text in upper case, bold 10 points with 0.6 points of letter spacing, secondary.
/// Returns the height used.
double drawTitle(QPainter& painter, const QWidget& view, const QRectF& area, const QString& text,
                 const QString& symbol, const QColor& accent);

} // namespace TimePaint
