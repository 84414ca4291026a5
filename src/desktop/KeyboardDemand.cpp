/*
 * Decides from a click's widget whether the keyboard is wanted, by walking up its ancestors until
 * one gives an answer. declare() leaves that answer as a dynamic property on a widget, and
 * takesTyping() reads it back during the walk.
 */
#include "KeyboardDemand.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <optional>

namespace KeyboardDemand {
namespace {
const char* const property = "tessalyWantsKeys";

/// True or false when the widget settles it (a declaration, a typing control); none to ask
/// its parent.
std::optional<bool> takesTyping(const QWidget* w)
{
    // Read before the control checks, so a declaration on a text field outranks its read-only
    // state.
    if (const QVariant declared = w->property(property); declared.isValid())
        return declared.toBool();
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    // No answer differs from false here: false ends the walk in wantsKeys(), none continues it.
    return std::nullopt;
}
} // namespace

void declare(QWidget* widget, bool wantsKeys)
{
    if (widget)
        widget->setProperty(property, wantsKeys);
}

bool wantsKeys(const QWidget* widget, const QWidget* top)
{
    // Stops short of `top`, whose own declaration is not consulted. A null widget skips the loop
    // and gives false.
    for (const QWidget* w = widget; w && w != top; w = w->parentWidget()) {
        if (!w->isEnabled() || !w->isVisible())
            return false;
        if (const auto settled = takesTyping(w))
            return *settled;
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace KeyboardDemand
