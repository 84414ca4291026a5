#pragma once

#include "CommandLine.h"

/// Carries a command to the running instance over the session bus and prints its answer.
namespace ControlClient {

/// The process exit code: 0 done, 1 failed or no running instance.
int send(const Command& command);

/// Asks a running instance to open Studio; false when none answers.
bool reopen();
/// Whether a running instance holds the control name on the session bus.
bool instanceRuns();

} // namespace ControlClient
