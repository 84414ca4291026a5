#pragma once

#include <Qt>

/// What a key does in a zone, as the Linux desktop's file managers have it: Ctrl for the
/// shortcuts, F2 or Return to rename, Delete to move to the Trash (never a permanent delete).
namespace ZoneKeys {

enum class Action {
    none,
    moveBack,
    moveForward,
    openSelected,
    rename,
    trash,
    clearSelection,
    quickLook,
    selectAll,
    copy,
    paste,
    duplicate,
    focusSearch,
};

/// The action of a key with its modifiers (the keypad flag ignored), given how many files are
/// selected and whether the zone is a shelf or tag zone (which cannot rename). `none` means the
/// zone does not handle the key.
Action action(int key, Qt::KeyboardModifiers modifiers, int selectedCount, bool shelfOrTag);

} // namespace ZoneKeys
