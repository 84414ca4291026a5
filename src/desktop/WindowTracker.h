#pragma once

/// What a drag in a drag region does to its window.
namespace WindowTracker {
enum class Mode { move, resize };
} // namespace WindowTracker
