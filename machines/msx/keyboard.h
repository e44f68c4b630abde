// The host's keys on the MSX's matrix, and its joystick on one of the two joystick ports.
// The matrix itself is the session's kbd_bit.
#pragma once

#include "machines/common/keyboard.h"

// Up, down, left and right as in joy_bit, then the two triggers. A set bit is a closed switch.
inline constexpr u8 JOY_TRIGGER_A = 0x10, JOY_TRIGGER_B = 0x20;
inline u8 joy_bits = 0;

inline bool joystick_bit = false; // setting: the joystick is in the second port
