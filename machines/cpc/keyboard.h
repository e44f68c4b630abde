// The keyboard's matrix, as the host's keys and its joystick press it.
#pragma once

#include "framework/session/input.h"

// A set bit is a pressed key. Ten of the sixteen rows that the PPI can select are wired.
inline KeyMatrix kbd_bits;
inline constexpr int KBD_ROW_JOYSTICK = 9;
