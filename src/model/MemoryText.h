#pragma once

#include <QString>

/// A memory figure for people: whole kilobytes, megabytes with one decimal, gigabytes with two,
/// counted in 1024s, trailing zero decimals dropped ("812 KB", "48.5 MB", "1.25 GB").
QString memoryText(double bytes);
