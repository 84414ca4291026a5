#pragma once

/// Whether the program may read the user's calendar files; the raw values follow the calendar
/// store's authorisation states (3 is full access).
enum class CalendarAccess {
    /// No root folder chosen yet.
    notDetermined = 0,
    /// A root was chosen but cannot be read.
    denied = 2,
    fullAccess = 3,
};
