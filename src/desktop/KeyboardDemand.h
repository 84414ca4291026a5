#pragma once

class QWidget;

/// Which parts of a widget take typing, so a click on them gives the panel the keyboard and a
/// click anywhere else leaves it where the user works: text fields and editors that are not
/// read-only, spin boxes, editable combo boxes, and any content that declares it wants keys
/// (a to-do row, the calculator, a web page).
namespace KeyboardDemand {

/// Marks a content view (and everything inside it) as taking typing, or clears the mark.
void declare(QWidget* widget, bool wantsKeys = true);
/// Whether a click on `widget` asks for the keyboard: it, or an ancestor below `top`, takes
/// typing. A disabled or hidden widget does not.
bool wantsKeys(const QWidget* widget, const QWidget* top);

} // namespace KeyboardDemand
