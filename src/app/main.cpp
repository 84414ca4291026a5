/*
 * Hands the command line to runTessaly() and returns its exit code.
 */
#include "ProcessEntry.h"

int main(int argc, char** argv) { return runTessaly(argc, argv); }
