#pragma once
// The state of the lock keys, which the status bar's CAP, NUM and SCRL boxes show.

#include <optional>

struct KeyLocks {
  bool caps = false, num = false, scroll = false;
  bool operator==(const KeyLocks&) const = default;
};

/// The lock keys of the keyboard the program's display uses; empty where the display
/// does not tell (no X11 display: Wayland, offscreen).
std::optional<KeyLocks> readKeyLocks();
