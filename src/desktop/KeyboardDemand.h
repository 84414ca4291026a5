#pragma once

class QWidget;

/// Which parts of a widget take typing, so a click on them gives the panel the keyboard and a
/// click anywhere else leaves it where the user works: text fields and editors that are not
/// read-only, spin boxes, editable combo boxes, and any content that declares it wants keys
/// (a to-do row, the calculator, a web page).
namespace KeyboardDemand {

/// Marks a content view (and everything inside it) as taking typing, or (false) as not taking
/// it, whatever its ancestors say. Controls inside that take typing still do.
void declare(QWidget* widget, bool wantsKeys = true);
/// Whether a click on `widget` asks for the keyboard: the nearest of it and its ancestors
/// below `top` that settles it (a declaration or a typing control) says yes. A disabled or
/// hidden widget does not.
bool wantsKeys(const QWidget* widget, const QWidget* top);

} // namespace KeyboardDemand
