#pragma once

#include "CodableRect.h"

#include <QList>
#include <QString>

/// One display as the desktop layer sees it, in global coordinates (origin bottom left, y up).
struct ScreenInfo final {
    /// Stable identity across reconnects; "display" when the screen reports none.
    QString key;
    CodableRect frame;
    /// The frame without panels and docks.
    CodableRect visibleFrame;

    bool operator==(const ScreenInfo&) const = default;
};

/// The displays in screen order and which of them is the main one.
struct ScreenArrangement final {
    QList<ScreenInfo> screens;
    /// Index into `screens`; -1 when there is no main screen.
    int main = -1;

    const ScreenInfo* mainScreen() const
    {
        return main >= 0 && main < screens.size() ? &screens[main] : nullptr;
    }
    bool operator==(const ScreenArrangement&) const = default;
};
