/*
 * Turns display properties into stable texts: a name-based UUID for one display, and a sorted,
 * joined list of keys and frames for a whole arrangement.
 */
#include "DisplayIdentity.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace DisplayIdentity {

QString displayKey(const QString& manufacturer, const QString& model, const QString& serial)
{
    if (manufacturer.isEmpty() && model.isEmpty() && serial.isEmpty())
        return anonymousKey;
    // A fixed namespace makes the name-based UUID the same in every process.
    static const QUuid space(QStringLiteral("{5b0f3c2e-8d1a-4f6b-9a57-2c4d7e1f0a93}"));
    // The line breaks keep the fields apart: "AB" with "C" and "A" with "BC" give different names.
    const QString name = manufacturer + QLatin1Char('\n') + model + QLatin1Char('\n') + serial;
    return QUuid::createUuidV5(space, name).toString(QUuid::WithoutBraces).toUpper();
}

QString screenSignature(const QList<ScreenInfo>& screens)
{
    QStringList parts;
    parts.reserve(screens.size());
    for (const ScreenInfo& s : screens) {
        const auto n = [](double v) { return QString::number(static_cast<long long>(v)); };
        // Key A at (0, 0), 1920 by 1080, gives "A@0,0,1920x1080".
        parts << s.key + QLatin1Char('@') + n(s.frame.x) + QLatin1Char(',') + n(s.frame.y)
                     + QLatin1Char(',') + n(s.frame.w) + QLatin1Char('x') + n(s.frame.h);
    }
    // Sorting makes the text independent of the order in which screens are listed.
    std::sort(parts.begin(), parts.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    return parts.join(QLatin1Char('|'));
}

} // namespace DisplayIdentity
