/*
 * Forces a widget's numbers into usable ranges: the frame is corrected in place, while display
 * frames are kept or dropped whole.
 */
#include "WidgetRepair.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double coordinateLimit = 100000;
constexpr double maximumSide = 4000;
constexpr int maximumDisplayFrames = 16;
constexpr qsizetype maximumSignatureLength = 2000;

bool saneDisplayFrame(const QString& key, const CodableRect& r)
{
    return key.size() <= maximumSignatureLength && r.isFinite() &&
           std::abs(r.x) < coordinateLimit && std::abs(r.y) < coordinateLimit &&
           std::abs(r.w) < coordinateLimit && std::abs(r.h) < coordinateLimit && r.w >= 20 &&
           r.h >= 20;
}
} // namespace

WidgetItem repairWidget(WidgetItem item)
{
    CodableRect& f = item.frame;
    const bool finite = f.isFinite();
    // Size and origin are judged apart: a finite frame with x = 250000 keeps its clamped size but
    // moves to (100, 100), both coordinates together.
    const bool valid =
        finite && std::abs(f.x) < coordinateLimit && std::abs(f.y) < coordinateLimit;
    if (finite) {
        const MinimumSize minimum = minimumSize(item.kind);
        // The upper limit is applied last, so it wins over a larger minimum; a width of 9000
        // becomes 4000.
        f.w = std::min(std::max(f.w, minimum.width), maximumSide);
        f.h = std::min(std::max(f.h, minimum.height), maximumSide);
    } else {
        f.w = 300;
        f.h = 200;
    }
    if (!valid) {
        f.x = 100;
        f.y = 100;
    }

    // QMap iterates in ascending key order, so the first 16 kept are the smallest keys.
    QMap<QString, CodableRect> kept;
    for (auto it = item.displayFrames.cbegin(); it != item.displayFrames.cend(); ++it) {
        // Rejected entries do not count toward the limit.
        if (kept.size() == maximumDisplayFrames)
            break;
        if (saneDisplayFrame(it.key(), it.value()))
            kept.insert(it.key(), it.value());
    }
    item.displayFrames = kept;
    return item;
}
