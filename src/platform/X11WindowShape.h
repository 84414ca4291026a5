#pragma once

#include <QList>
#include <QMargins>
#include <QRegion>

#include <optional>

/// The parts of a panel's window that differ from its rectangle: where it takes input, the
/// invisible margin around what the user sees, and where a compositor should blur what lies
/// behind it. Every function does nothing (or answers nothing) when the program does not run
/// on X11.
namespace X11WindowShape {

/// Input only inside `region` (window coordinates); the rest of the window lets clicks through
/// to what lies below. An empty optional gives the whole window its input back.
void setInputRegion(quint64 window, const std::optional<QRegion>& region);
/// The window's input region as the server has it.
QRegion inputRegion(quint64 window);

/// The invisible margin around the visible frame (_GTK_FRAME_EXTENTS, the property window
/// managers and window lists read for client-drawn shadows); removed when all zero.
void setFrameExtents(quint64 window, const QMargins& margins);

/// Asks a compositor that offers it to blur what lies behind `region`
/// (_KDE_NET_WM_BLUR_BEHIND_REGION); an empty region withdraws the request. The region is in
/// the coordinates of the frame inside the window's _GTK_FRAME_EXTENTS, not of the whole
/// window: KWin reads it from the frame's top left corner, past the invisible margin.
void setBlurRegion(quint64 window, const QRegion& region);

/// A CARDINAL list property of a window; none when unset.
std::optional<QList<quint32>> cardinals(quint64 window, const QByteArray& property);

} // namespace X11WindowShape
