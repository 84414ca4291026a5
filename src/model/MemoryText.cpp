/*
 * Formats a byte count in the user's locale, choosing the unit by size.
 */
#include "MemoryText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
QString number(double value, int decimals)
{
    QString text = QLocale().toString(value, 'f', decimals);
    // Without this guard a whole number such as "100" would lose its zeros.
    if (decimals > 0) {
        const QChar point = QLocale().decimalPoint().at(0);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}
} // namespace

QString memoryText(double bytes)
{
    const double kb = std::max(0.0, bytes) / 1024.0;
    // Units change at 1000 although they count 1024: 1000 KB is about 0.98 MB and reads "1 MB".
    // Zero or negative input reads "1 KB".
    if (kb < 1000)
        return number(std::max(1.0, std::round(kb)), 0) + QStringLiteral(" KB");
    const double mb = kb / 1024.0;
    if (mb < 1000)
        return number(std::round(mb * 10) / 10, 1) + QStringLiteral(" MB");
    return number(std::round(mb / 1024.0 * 100) / 100, 2) + QStringLiteral(" GB");
}

