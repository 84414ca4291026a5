#pragma once

#include "ScreenInfo.h"

#include <QString>

/// How displays are named and how a whole arrangement is keyed in stored display frames.
namespace DisplayIdentity {

/// The literal key of a display that reports no identity.
inline const QString anonymousKey = QStringLiteral("display");

/// A UUID-form text derived from the EDID manufacturer, model and serial number; the same
/// display gives the same key on every connection. "display" when all three are empty.
QString displayKey(const QString& manufacturer, const QString& model, const QString& serial);

/// Each screen as key "@" x "," y "," width "x" height of its full frame (truncated toward
/// zero), sorted by plain character comparison and joined with "|".
QString screenSignature(const QList<ScreenInfo>& screens);

} // namespace DisplayIdentity
