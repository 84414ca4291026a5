#pragma once

#include <QString>

/// The rule for commands that arrive from elsewhere: a command runs only when the user has
/// approved exactly that text, either by typing it in the form or with "Allow and Run".
namespace ScriptApproval {

enum class State { empty, needsApproval, approved };

/// `approvedCommand` is empty when the key is missing: an imported command always asks.
State of(const QString& command, const QString& approvedCommand);

} // namespace ScriptApproval
