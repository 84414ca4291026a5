#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "WidgetModel.h"

#include <QColor>

class QWidget;

/// Makes the content view of a widget: one line per kind in the .cpp, each calling the maker
/// its kind's folder offers. A kind without a view yet gets nullptr, and the chrome shows its
/// placeholder instead.
QWidget* makeWidgetContent(const WidgetModelPtr& model, const QColor& accent, QWidget* parent);
