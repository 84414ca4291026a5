#pragma once

#include <QString>

/// The popover's texts that are worked out from numbers.
namespace TrayTexts {

/// The result of a tidy: "Already tidy", "Moved 1 file", "Moved 3 files".
QString tidyResult(int moved);
/// The footer: "6 widgets · Home" ("1 widget · Home").
QString footer(int widgets, const QString& profile);

/// Shown when tidying is asked for and no organizer rule is on.
inline QString noRulesOn() { return QStringLiteral("No organizer rules on yet"); }

} // namespace TrayTexts
