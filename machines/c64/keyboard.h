// The host's keys and joystick on the C64's keyboard matrix and control port.
// session_kbjoy passes them on to kbd_bits, which CIA #1 scans.
#pragma once

#include <span>

#include "framework/session/input.h"

extern const std::span<const KeyBinding> kbd_map_xlt;
