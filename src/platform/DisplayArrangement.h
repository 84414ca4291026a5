#pragma once

#include "ScreenInfo.h"

#include <QObject>

/// The displays of the machine. `screensChanged` is emitted after any display is added,
/// removed, moved or resized (several times for one rearrangement; callers debounce).
class DisplayArrangement : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual ScreenArrangement arrangement() const = 0;

Q_SIGNALS:
    void screensChanged();
};
