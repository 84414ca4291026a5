// The stall watchdog for a build of the program that does not carry it (an older one, to compare
// with): loaded with LD_PRELOAD, it starts on the main thread before main() and reads
// TESSALY_STALL_LOG like the program itself.
#include "StallWatch.h"

#include <QString>

#include <cstdlib>

namespace {
__attribute__((constructor)) void startStallWatch()
{
    if (const char* path = std::getenv("TESSALY_STALL_LOG"); path && *path)
        StallWatch::install(QString::fromLocal8Bit(path), pthread_self());
}
} // namespace
