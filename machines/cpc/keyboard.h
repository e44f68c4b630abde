// The keyboard's matrix, as the host's keys and its joystick press it.
#pragma once

#include "machines/common/keyboard.h"

// A set bit is a pressed key. Ten of the sixteen rows that the PPI can select are wired.
inline KeyMatrix kbd_bits;
inline constexpr int KBD_ROW_JOYSTICK = 9;

// The keys with which programs are started. ENTER and f1 are on the keypad.
inline constexpr u8 KBD_ENTER = kbd_code(0, 6), KBD_F1 = kbd_code(1, 5);
inline constexpr u8 KBD_RETURN = kbd_code(2, 2), KBD_CONTROL = kbd_code(2, 7);
