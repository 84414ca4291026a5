#pragma once

/// Says once, on the "tessaly.startup" logging category, when the first panel began to paint:
/// the monotonic clock's reading in milliseconds, which a benchmark compares with the moment it
/// started the process. Silent unless asked for with
/// QT_LOGGING_RULES="tessaly.startup.info=true".
namespace FirstPaint {

void mark();

} // namespace FirstPaint
