// The C64's own menu codes, for the commands that only this machine has.
// A choice is named by its first item.
#pragma once

#include "machines/common/commands.h"

inline constexpr int MENU_EARLY_CIA = 0x8501, MENU_EARLY_GLUE = 0x8502;
inline constexpr int MENU_EARLY_SID = 0x8503, MENU_SID_SAMPLES = 0x8504, MENU_NO_SID_FILTERS = 0x8505;
inline constexpr int MENU_NO_SPRITES = 0x8506, MENU_NO_COLLISIONS = 0x8507;
inline constexpr int MENU_SID_LAYOUT = 0x8508;
inline constexpr int MENU_RAM_SIZE = 0x8511, MENU_GEORAM = 0x8518;
inline constexpr int MENU_GET_HIGH_RAM = 0x8519, MENU_PUT_HIGH_RAM = 0x851A;
inline constexpr int MENU_FLIP_JOYSTICK_PORTS = 0x4400;
inline constexpr int MENU_RESTORE = 0x9000; // the key of that name
