/*
 * Converts colours between text and sRGB components, and picks a repeatable palette colour for a
 * name.
 */
#include "Colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

Rgb parseColour(const QString& text)
{
    QString s = text;
    // Only spaces and tabs are trimmed, not other white space.
    qsizetype start = 0;
    qsizetype end = s.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(s[start]))
        ++start;
    while (end > start && blank(s[end - 1]))
        --end;
    s = s.mid(start, end - start).toLower();
    if (s.startsWith(u'#'))
        s.remove(0, 1);
    // The "#" was optional, so "0a84ff" passes as well; three-digit and eight-digit forms do not.
    if (s.size() != 6)
        return Rgb{};
    std::uint32_t value = 0;
    for (QChar c : s) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - '0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - 'a' + 10;
        else
            return Rgb{}; // a name or a stray letter is not a colour
        // Four bits per digit: "FF9F0A" ends as bytes 255, 159 and 10, split off below.
        value = value * 16 + std::uint32_t(digit);
    }
    return Rgb{double((value >> 16) & 0xFF) / 255.0, double((value >> 8) & 0xFF) / 255.0,
               double(value & 0xFF) / 255.0};
}

QString formatColour(const Rgb& colour)
{
    // NaN and infinity become 0 because lround() has no defined result for them. Out-of-range
    // components are clamped, and 0.5 gives 127.5, rounded to 128, or "80".
    auto byte = [](double c) {
        if (!std::isfinite(c))
            return 0;
        return int(std::clamp(std::lround(c * 255.0), 0L, 255L));
    };
    return QString::asprintf("#%02X%02X%02X", byte(colour.r), byte(colour.g), byte(colour.b));
}

QString nameColourHex(const QString& name)
{
    static constexpr std::array<const char*, 10> palette{
        "#0A84FF", "#30D158", "#FF9F0A", "#FF375F", "#BF5AF2",
        "#64D2FF", "#FFD60A", "#FF6482", "#5E5CE6", "#66D4CF"};
    std::uint64_t h = 14695981039346656037ULL;
    for (char byte : name.toUtf8()) {
        // The unsigned cast keeps bytes above 127 from being sign-extended. The product wraps
        // modulo 2^64 by design of the hash; an empty name keeps the start value, whose remainder
        // 7 selects "#FF6482".
        h ^= std::uint64_t(static_cast<unsigned char>(byte));
        h *= 1099511628211ULL;
    }
    return QString::fromLatin1(palette[h % 10]);
}
