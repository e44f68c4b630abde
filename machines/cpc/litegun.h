// The light guns, which the mouse stands in for. They plug into the joystick's row of the keyboard.
#pragma once

#include "framework/helpers/types.h"

inline constexpr u8 LITEGUN_NONE = 0, LITEGUN_TROJAN = 1, LITEGUN_GUNSTICK = 2, LITEGUN_WESTPHASER = 3;
inline constexpr int LITEGUN_CHOICES = 4;
inline u8 litegun = LITEGUN_NONE; // setting

// One row of kbd_bits, with the gun in the joystick's place.
u8 litegun_kbd_bit(int row);
