#pragma once

#include <QString>

/// The popover's texts that are worked out from numbers.
namespace TrayTexts {

/// A memory figure: whole kilobytes, megabytes with one decimal, gigabytes with two, counted in
/// 1024s, trailing zero decimals dropped ("812 KB", "48.5 MB", "1.25 GB").
QString memory(double bytes);
/// The result of a tidy: "Already tidy", "Moved 1 file", "Moved 3 files".
QString tidyResult(int moved);
/// The footer: "6 widgets · Home" ("1 widget · Home").
QString footer(int widgets, const QString& profile);

/// Shown when tidying is asked for and no organizer rule is on.
inline QString noRulesOn() { return QStringLiteral("No organizer rules on yet"); }

} // namespace TrayTexts
