#pragma once

#include "SessionKind.h"

#include <QList>
#include <QRect>

/// The arithmetic of whether a window can be seen at all, in one coordinate space.
namespace WindowCoverage {

/// Whether no part of `window` that lies on some monitor stays uncovered by the windows
/// stacked above it. Parts off every monitor (beyond the screens, or in the gaps between
/// monitors of different sizes) count as unseen; a window wholly off the monitors is covered.
bool isCovered(const QRect& window, const QList<QRect>& above, const QList<QRect>& monitors);

/// Whether the X server's stack of windows tells what covers what in `session`. Not in a
/// Wayland session: it holds XWayland's windows only (the compositor's own ones are missing),
/// and a compositor may keep the X11 windows of hidden workspaces mapped where they were (sway
/// does), so a widget in plain sight would count as covered and stop.
bool stackingCounts(const SessionKind& session);

} // namespace WindowCoverage
