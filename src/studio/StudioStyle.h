#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPalette;
class QMargins;
class QLayout;
class QVBoxLayout;
class QWidget;

/// Studio's look: the style sheet of its window and the text styles its sections share.
namespace StudioStyle {

/// The window's style sheet in the light or the dark look.
QString sheet(bool dark);
/// The palette under the sheet, for the controls it does not style.
QPalette palette(bool dark);
QColor accent();
/// Makes a label a section heading of `points` size, bold.
void heading(QLabel* label, int points);
/// Makes a label secondary text (smaller when `caption`).
void secondary(QLabel* label, bool caption = false);
/// Makes a label or button text red: destructive actions and problems.
void danger(QWidget* widget);
/// Fills `section` with a vertically scrolling page and answers the page's column layout.
QVBoxLayout* scrollingColumn(QWidget* section, const QMargins& margins, int spacing);
/// Empties a layout whose widgets are rebuilt: they leave the view at once and are deleted once
/// the event that asked for the rebuild (perhaps a click on one of them) is over.
void clearLater(QLayout* layout);

} // namespace StudioStyle
