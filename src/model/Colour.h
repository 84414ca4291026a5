#pragma once

#include <QString>

/// An sRGB colour with components 0..1; alpha is always 1.
struct Rgb final {
    double r = 0.5;
    double g = 0.5;
    double b = 0.5;
    bool operator==(const Rgb&) const = default;
};

/// Reads a colour string ("#" and six hexadecimal digits, any case, spaces and tabs around it);
/// anything else, a colour name included, is mid grey.
Rgb parseColour(const QString& text);
/// "#RRGGBB" with upper-case digits.
QString formatColour(const Rgb& colour);
/// A stable palette colour for a name (FNV-1a of its UTF-8 bytes, modulo 10).
QString nameColourHex(const QString& name);
