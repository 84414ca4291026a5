#pragma once

#include "ShortcutListing.h"

#include <QString>

/// What the program says about its desktop-wide shortcuts, wherever they are listed: Welcome,
/// General, the tray's rows, the no-tray notice and standard error. Where the session gives them
/// no global keys (a Wayland desktop without a shortcut service), each place says so and names
/// the commands to bind in the desktop's own keyboard settings instead.
namespace ShortcutTexts {

/// The standard keys as grabbed on X11, for when nobody says otherwise.
ShortcutListing standardListing();
/// What a shortcut does, as General lists it ("Edit layout").
QString what(const QString& command);
/// Welcome's list: "Meta+Alt+E edit layout · Meta+Alt+W hide all · …".
QString welcomeKeys(const ShortcutListing& listing);
/// One paragraph for Welcome and General when the keys work only while an X11 window has
/// focus; empty otherwise.
QString notice(const ShortcutListing& listing);
/// The same for standard error, a command per line; empty when there is nothing to say.
QString standardError(const ShortcutListing& listing);
/// Said when there is no tray: how to reach Studio.
QString noTray(const ShortcutListing& listing);
/// The exact command line that does what `command` does ("tessaly hide").
QString commandLine(const ShortcutListing& listing, const QString& command);

} // namespace ShortcutTexts
