// The keyboard's eight half-rows and the Kempston joystick, as the host's keys, its joystick
// and the Gunstick press them.
#pragma once

#include <array>

#include "machines/common/keyboard.h"

// A set bit is a pressed key. The row after the keyboard's is the Kempston port.
inline constexpr int KBD_ROWS = 8, KBD_ROW_KEMPSTON = KBD_ROWS;
inline std::array<u8, KBD_ROWS + 1> kbd_bits;

inline constexpr int KBD_ROW_ENTER = 6;
inline constexpr u8 KBD_ENTER = 0x01;

// ---- Settings

enum JoystickType : u8 {
    JOYSTICK_KEMPSTON,
    JOYSTICK_SINCLAIR_1,
    JOYSTICK_SINCLAIR_2,
    JOYSTICK_CURSOR,
    JOYSTICK_QAOP,
    JOYSTICK_TYPES,
};
inline JoystickType joy1_type = JOYSTICK_SINCLAIR_1;

inline bool litegun = false; // the mouse is a Gunstick

// One row as the machine sees it: the autorun and the Gunstick come before the user's keys.
u8 autorun_kbd_bit(int row);
