#pragma once

#include <QString>

/// The number texts of the system widgets.
namespace SystemFormat {

/// The fraction as a whole percent, cut toward zero: 0.47 gives "47%". Figures that are
/// decimal fractions in print (0.29) count as exactly that, not as the binary value just below.
QString percent(double fraction);
/// Bytes counted in 1024s in MB, GB or TB, with the largest unit that keeps the figure at 1 or
/// more (MB below that): one decimal for MB, two above, trailing zero decimals dropped, 0 as a
/// number ("0 MB", "512 MB", "7.5 GB").
QString memorySize(double bytes);
/// Bytes per second: "0 KB/s" below 1024, else KB, MB or GB like `memorySize` (one decimal for
/// KB and MB) followed by "/s"; negative rates count as 0.
QString transferRate(double bytesPerSecond);

} // namespace SystemFormat
