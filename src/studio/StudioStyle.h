#pragma once

#include <QColor>
#include <QString>

class QLabel;

/// Studio's look: the style sheet of its window and the text styles its sections share.
namespace StudioStyle {

QString sheet();
QColor accent();
/// Makes a label a section heading of `points` size, bold.
void heading(QLabel* label, int points);
/// Makes a label secondary text (smaller when `caption`).
void secondary(QLabel* label, bool caption = false);

} // namespace StudioStyle
