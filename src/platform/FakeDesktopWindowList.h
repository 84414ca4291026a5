/*
 * Returns whatever list a test last stored in its public field, unfiltered.
 */
#pragma once

#include "DesktopWindowList.h"

/// Windows that tests place.
class FakeDesktopWindowList final : public DesktopWindowList {
public:
    QList<DesktopWindowInfo> onScreenWindows() const override { return windows; }
    QList<DesktopWindowInfo> windows;
};
