#pragma once

#include "WidgetItem.h"

/// Brings a read widget into bounds: a frame size within the kind's minimum and 4000 points,
/// an invalid origin moved to (100, 100), at most 16 sane display frames.
WidgetItem repairWidget(WidgetItem item);
