#pragma once

/// Whether this process runs under a test harness. In test mode the data folder is a fresh
/// temporary one, and nothing outside it is changed: no hot keys, no desktop-icon changes, no
/// click watcher, no autostart changes.
namespace TestMode {

/// Computed once: set by a test binary, by TESSALY_TEST_MODE=1, or a test executable's name.
bool isOn();
/// For test binaries, before anything reads the mode.
void enable();

} // namespace TestMode
