/*
 * Works out where widget frames belong as displays change, and where their copies stand on other
 * displays. A frame's home is the screen it overlaps most. Mapping to a mirror and back both go
 * through mapBetween, which keeps the relative place inside the two visible frames and swaps their
 * roles for the return trip. Nothing here holds state: each result depends only on the arguments,
 * so callers must pass a current arrangement.
 */
#include "DisplayGeometry.h"

#include <algorithm>

namespace DisplayGeometry {
namespace {
// A gap gives 0 rather than a negative length; otherwise two gaps multiplied in intersectionArea
// would look like a positive area.
double overlap(double a0, double a1, double b0, double b1)
{
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}
double intersectionArea(const CodableRect& a, const CodableRect& b)
{
    return overlap(a.minX(), a.maxX(), b.minX(), b.maxX())
        * overlap(a.minY(), a.maxY(), b.minY(), b.maxY());
}
/// Same relative place of F inside `from`, carried into `to`, per axis.
double carry(double pos, double size, double fromMin, double fromSize, double toMin,
             double toSize)
{
    const double slackTo = toSize - size;
    const double slackFrom = fromSize - size;
    // With size 200, pos 300 in 0..1000 and a target of 0..1800, the slacks are 800 and 1600, the
    // fraction is 0.375 and the result is 600.
    if (slackTo > 0 && slackFrom > 0) {
        const double fraction = std::clamp((pos - fromMin) / slackFrom, 0.0, 1.0);
        return toMin + slackTo * fraction;
    }
    // No usable fraction on this axis: centre in the room left, or start at the low edge when
    // there is none.
    return toMin + std::max(slackTo, 0.0) * 0.5;
}
CodableRect mapBetween(const CodableRect& f, const CodableRect& from, const CodableRect& to)
{
    // Sizes are cut to fit but never scaled up, so a frame shrunk on the way out keeps the smaller
    // size on the way back.
    const double w = std::min(to.w, f.w);
    const double h = std::min(to.h, f.h);
    return {carry(f.minX(), w, from.minX(), from.w, to.minX(), to.w),
            carry(f.minY(), h, from.minY(), from.h, to.minY(), to.h), w, h};
}
const ScreenInfo* screenWithKey(const QString& key, const ScreenArrangement& screens)
{
    for (const ScreenInfo& s : screens.screens) {
        if (s.key == key)
            return &s;
    }
    return nullptr;
}
std::optional<CodableRect> homeVisibleFrame(const CodableRect& f, const ScreenArrangement& screens)
{
    const int home = homeScreen(f, screens);
    if (home >= 0)
        return screens.screens[home].visibleFrame;
    if (const ScreenInfo* main = screens.mainScreen())
        return main->visibleFrame;
    return std::nullopt;
}
} // namespace

CodableRect clampIntoVisibleFrame(const CodableRect& f, const CodableRect& v, double m)
{
    const double w = std::min(f.w, v.w - 2 * m);
    const double h = std::min(f.h, v.h - 2 * m);
    // For V spanning 0..1000 with margin 20, a frame 200 wide at 950 moves to 780.
    return {std::min(std::max(f.minX(), v.minX() + m), v.maxX() - w - m),
            std::min(std::max(f.minY(), v.minY() + m), v.maxY() - h - m), w, h};
}

bool isOnScreen(const CodableRect& f, const QList<CodableRect>& visibleFrames)
{
    return std::any_of(visibleFrames.begin(), visibleFrames.end(), [&](const CodableRect& v) {
        // Both limits must be passed on the same display; parts on two displays are not added up.
        return overlap(f.minX(), f.maxX(), v.minX(), v.maxX()) > 40
            && overlap(f.minY(), f.maxY(), v.minY(), v.maxY()) > 30;
    });
}

CodableRect displayTarget(const CodableRect& frame, const std::optional<CodableRect>& remembered,
                          bool changed, const ScreenArrangement& screens)
{
    QList<CodableRect> visible;
    for (const ScreenInfo& s : screens.screens)
        visible.append(s.visibleFrame);
    if (changed && remembered && isOnScreen(*remembered, visible))
        return *remembered;
    if (isOnScreen(frame, visible))
        return frame;
    const ScreenInfo* main = screens.mainScreen();
    if (!main && !screens.screens.isEmpty())
        main = &screens.screens.first();
    // Without any screen the frame stays as it is.
    if (!main)
        return frame;
    return clampIntoVisibleFrame(frame, main->visibleFrame, clampMargin);
}

int homeScreen(const CodableRect& f, const ScreenArrangement& screens)
{
    int best = -1;
    double bestArea = 0;
    for (int i = 0; i < screens.screens.size(); ++i) {
        const double area = intersectionArea(f, screens.screens[i].frame);
        // Starting from 0 with a strict comparison leaves -1 for frames that merely touch a
        // screen's edge.
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

CodableRect mappedFrame(const CodableRect& f, const QString& key, const ScreenArrangement& screens)
{
    const ScreenInfo* target = screenWithKey(key, screens);
    if (!target)
        return f;
    const auto home = homeVisibleFrame(f, screens);
    if (!home)
        return f;
    return mapBetween(f, *home, target->visibleFrame);
}

CodableRect unmappedFrame(const CodableRect& m, const QString& key, const CodableRect& modelFrame,
                          const ScreenArrangement& screens)
{
    const ScreenInfo* mirror = screenWithKey(key, screens);
    // Home comes from the model's frame because M itself lies on the mirror's display.
    const auto home = homeVisibleFrame(modelFrame, screens);
    if (!mirror || !home)
        return m;
    return mapBetween(m, mirror->visibleFrame, *home);
}

QStringList wantedMirrorKeys(const CodableRect& f, bool allDisplays,
                             const ScreenArrangement& screens)
{
    QStringList keys;
    if (!allDisplays || screens.screens.size() < 2)
        return keys;
    const int home = homeScreen(f, screens);
    const QString homeKey = home >= 0 ? screens.screens[home].key : QString();
    for (const ScreenInfo& s : screens.screens) {
        // A frame that is on no screen gets a mirror key for every display.
        if ((home < 0 || s.key != homeKey) && !keys.contains(s.key))
            keys.append(s.key);
    }
    return keys;
}

} // namespace DisplayGeometry
