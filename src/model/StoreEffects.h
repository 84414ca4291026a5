#pragma once

#include <functional>

/// What assigning some store settings does to other subsystems. Each subsystem fills in its
/// own entry when it exists; an empty entry does nothing.
struct StoreEffects final {
    /// The organizer reloads its rules.
    std::function<void()> reloadRules;
    std::function<void(bool)> setHotKeysEnabled;
    std::function<void(bool)> setClickWatcherEnabled;
    /// Shows or hides the desktop's own icons.
    std::function<void(bool)> setDesktopIconsShown;
    /// Brings the desktop's icons back if this program hid them.
    std::function<void()> restoreIconsIfHiddenByUs;
};
