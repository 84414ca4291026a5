#pragma once

#include <QtGlobal>

#include <optional>

/// Keyboard focus for windows that take it only on demand (the ICCCM's globally active input
/// model): WM_HINTS input stays false so the window manager never gives them the keyboard on a
/// click, and the program sets the focus itself when a press lands on something that takes
/// typing. Every function does nothing (or answers nothing) when the program does not run on
/// X11.
namespace X11Keyboard {

/// Rewrites the input field of the window's WM_HINTS, keeping the other fields.
void setInputHint(quint64 window, bool input);
/// The input field of the window's WM_HINTS; none when unset.
std::optional<bool> inputHint(quint64 window);

/// Gives the keyboard to the window, as of the server time of the press that asked for it.
void focus(quint64 window, quint32 time);
/// Asks the window manager to activate another client's window (as a pager would, so focus
/// stealing prevention lets it through); when the window is gone or there is no window manager
/// that follows the EWMH, the focus goes back to wherever the pointer is.
void activate(quint64 window, quint32 time);
/// The window holding the keyboard focus, 0 for none or the pointer root.
quint64 focusedWindow();

} // namespace X11Keyboard
