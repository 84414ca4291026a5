/*
 * Maps one key press to a zone action in two passes: first the keys that can act without Ctrl,
 * then the letter shortcuts, which need it. It keeps no state and carries nothing out; the answer
 * depends on the four arguments alone.
 */
#include "ZoneKeys.h"

namespace ZoneKeys {

Action action(int key, Qt::KeyboardModifiers modifiers, int selectedCount, bool shelfOrTag)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // Alt or Meta turns the key down even when Ctrl is held too. Shift is not looked at, so
    // Ctrl+Shift+C still gives copy.
    const bool alt = mods & (Qt::AltModifier | Qt::MetaModifier);
    if (alt)
        return Action::none;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return Action::moveBack;
    case Qt::Key_Down:
        // Down is the one arrow that Ctrl changes; Ctrl with the other three still moves the
        // selection.
        return ctrl ? Action::openSelected : Action::moveForward;
    case Qt::Key_Right:
        return Action::moveForward;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            return Action::openSelected;
        return selectedCount == 1 && !shelfOrTag ? Action::rename : Action::none;
    case Qt::Key_F2:
        return !ctrl && selectedCount == 1 && !shelfOrTag ? Action::rename : Action::none;
    case Qt::Key_Delete:
        return selectedCount > 0 ? Action::trash : Action::none;
    case Qt::Key_Backspace:
        return ctrl && selectedCount > 0 ? Action::trash : Action::none;
    case Qt::Key_Escape:
        // With nothing to cancel, Escape is the panel's: it hands the keyboard back.
        return selectedCount > 0 ? Action::clearSelection : Action::none;
    case Qt::Key_Space:
        return ctrl ? Action::none : Action::quickLook;
    default:
        break;
    }
    // The letters below count only with Ctrl, so plain typing gives none.
    if (!ctrl)
        return Action::none;
    switch (key) {
    case Qt::Key_A:
        return Action::selectAll;
    case Qt::Key_C:
        return Action::copy;
    case Qt::Key_V:
        return Action::paste;
    case Qt::Key_O:
        return Action::openSelected;
    case Qt::Key_D:
        return Action::duplicate;
    case Qt::Key_F:
        return Action::focusSearch;
    case Qt::Key_Y:
        return Action::quickLook;
    default:
        return Action::none;
    }
}

} // namespace ZoneKeys
