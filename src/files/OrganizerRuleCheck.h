#pragma once

#include "OrganizerRule.h"

#include <QString>

/// What stands in the way of one organizer rule, in words for the rule editor, and whether the
/// engine may run it at all.
namespace OrganizerRuleCheck {

/// Enabled, with a source, and the source is not the file system's root: a rule on "/" would
/// move system folders, so it never runs, whatever it matches.
bool isRunnable(const OrganizerRule& rule);

/// Empty when the rule can do its work; otherwise one sentence saying what is wrong with its
/// folders (a missing source is only waited for, and says so).
QString problem(const OrganizerRule& rule);

} // namespace OrganizerRuleCheck
