#pragma once

#include "CodableRect.h"

#include <QRectF>

#include <optional>

/// Converts between Qt's coordinates (origin top left, y down) and the program's global
/// coordinates (origin bottom left of the first screen, y up), by flipping against the first
/// screen's height.
namespace ScreenCoordinates {

CodableRect fromQt(const QRectF& rect, double firstScreenHeight);
QRectF toQt(const CodableRect& rect, double firstScreenHeight);

/// The first screen's height, or nothing without a screen.
std::optional<double> firstScreenHeight();
/// The main display's visible frame (without panels and docks) in global coordinates.
std::optional<CodableRect> mainVisibleFrame();

} // namespace ScreenCoordinates
