#pragma once

#include "DisplayArrangement.h"

/// Displays that tests play: any number, unplugged and plugged back, without identity.
class FakeDisplayArrangement final : public DisplayArrangement {
    Q_OBJECT
public:
    using DisplayArrangement::DisplayArrangement;
    ScreenArrangement arrangement() const override { return m_arrangement; }
    /// Replaces the displays and reports the change.
    void setArrangement(const ScreenArrangement& arrangement)
    {
        m_arrangement = arrangement;
        Q_EMIT screensChanged();
    }

private:
    ScreenArrangement m_arrangement;
};
