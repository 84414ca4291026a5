#pragma once

#include "DisplayArrangement.h"

class QScreen;

/// The real displays, read from Qt's screens; frames flipped against the first screen's height.
class QtDisplayArrangement final : public DisplayArrangement {
    Q_OBJECT
public:
    explicit QtDisplayArrangement(QObject* parent = nullptr);
    ScreenArrangement arrangement() const override;

private:
    void watch(QScreen* screen);
};
