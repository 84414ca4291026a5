#pragma once

#include "CodableRect.h"
#include "ScreenInfo.h"

#include <QList>
#include <QStringList>

#include <optional>

/// Where widgets go when displays come and go, and where their mirrors stand on other
/// displays, in global coordinates (origin bottom left, y up). Plain functions.
namespace DisplayGeometry {

/// The margin kept when a widget is pulled back onto the main display.
inline constexpr double clampMargin = 20;

/// F limited to V less the margin on every side; shrunk when larger.
CodableRect clampIntoVisibleFrame(const CodableRect& f, const CodableRect& v, double margin);
/// More than 40 points wide and 30 high of F lie on one of the visible frames.
bool isOnScreen(const CodableRect& f, const QList<CodableRect>& visibleFrames);
/// Where a widget goes after a display change: the frame remembered for this arrangement when
/// the arrangement changed and it is on screen, else its own frame when on screen, else its
/// frame clamped into the main visible frame.
CodableRect displayTarget(const CodableRect& frame, const std::optional<CodableRect>& remembered,
                          bool changed, const ScreenArrangement& screens);

/// The screen with the largest intersection area with F (earlier wins ties); -1 when none
/// intersects.
int homeScreen(const CodableRect& f, const ScreenArrangement& screens);
/// The frame of a mirror on the display with `key`, at the same relative place as F on its
/// home display.
CodableRect mappedFrame(const CodableRect& f, const QString& key, const ScreenArrangement& screens);
/// The inverse: the model frame for a mirror's frame `m` on the display with `key`, placed on
/// the home display of the model's current frame `modelFrame`.
CodableRect unmappedFrame(const CodableRect& m, const QString& key, const CodableRect& modelFrame,
                          const ScreenArrangement& screens);
/// The display keys that need a mirror: with "allDisplays" and two or more screens, every key
/// but the home screen's, each once, in screen order.
QStringList wantedMirrorKeys(const CodableRect& f, bool allDisplays,
                             const ScreenArrangement& screens);

} // namespace DisplayGeometry
