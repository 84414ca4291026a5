#pragma once

/// The process entry: parses the command line, then runs as the instance or as a client of the
/// running instance. Returns the exit code.
int runTessaly(int argc, char** argv);
