#pragma once

#include "ShortcutListing.h"

#include <QStringList>
#include <QUuid>

#include <functional>

class Organizer;

/// What Studio asks of the rest of the program, set by the composition root; an empty hook
/// leaves its control without effect (or disabled, for the login item).
struct StudioHooks final {
    /// Shows the widget's panel and makes it blink.
    std::function<void(const QUuid&)> reveal;
    std::function<void(const QUuid&)> bringToFront;
    std::function<void(const QUuid&)> sendToBack;
    /// Ends the program through its quit sequence.
    std::function<void()> quit;
    /// The login item: whether it is on, and switching it (the reason when that fails).
    std::function<bool()> loginItemEnabled;
    std::function<QString(bool)> setLoginItemEnabled;
    /// The organizer's engine, when it runs (its rules live in the store).
    Organizer* organizer = nullptr;
    /// Erases everything Tessaly keeps and quits; uninstall does the same, removes the caches
    /// and says how to remove the program.
    std::function<void()> erase;
    std::function<void()> uninstall;
    /// Why zones cannot replace this desktop's icons, in one line; empty (or unset) when they
    /// can.
    std::function<QString()> desktopIconsUnavailable;
    /// Why double-clicking the desktop does nothing in this session, in one sentence; empty
    /// (or unset) when it works.
    std::function<QString()> doubleClickUnavailable;
    /// Whether a widget under a window is known to be covered (and pauses); false in a Wayland
    /// session, where the compositor's own windows are out of Tessaly's sight. Unset: true.
    std::function<bool()> coverageSeen;
    /// The shortcuts another program holds, by their labels.
    std::function<QStringList()> failedShortcuts;
    /// The desktop-wide shortcuts as they stand (the desktop may have rebound them); unset: the
    /// standard keys on X11.
    std::function<ShortcutListing()> shortcuts;
    /// What the user should know about reaching Tessaly and keeping their changes (no tray,
    /// shortcuts another program holds, saving off), one sentence each.
    std::function<QStringList()> notices;
};
