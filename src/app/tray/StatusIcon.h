#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

/// The tray icon: a chevron over a 2 by 2 grid of squares whose lower-left square is filled,
/// and outlined like the others in edit mode. Panels may be light or dark, so the tray's icon
/// is the light glyph on a dark rounded plate of its own and reads on both alike.
namespace StatusIcon {

/// The glyph alone, `pixels` square, in `ink` with a `rim` of about one pixel around it
/// (transparent rim: none).
QImage image(bool editing, int pixels, const QColor& ink, const QColor& rim);
/// The tray's picture at one size: the glyph on its plate.
QImage trayImage(bool editing, int pixels);
/// Every size a tray asks for (16, 22, 24, 32, 48 and 64 pixels).
QIcon icon(bool editing);

} // namespace StatusIcon
