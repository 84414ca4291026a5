#pragma once

#include <Qt>

class QDrag;

/// Starts a drag from a widget, wherever its panel is shown: Qt's own drag for a window Qt
/// shows, the compositor's for a panel shown as a layer surface (XWayland's pointer never
/// reaches one). Returns as QDrag::exec does, once the drag is over, with the action the
/// target took; the drag object is deleted later either way.
namespace PanelDrag {
Qt::DropAction exec(QDrag* drag, Qt::DropActions supported, Qt::DropAction defaultAction);
}
