// The MSX's own menu codes, for the commands that only this machine has.
// A choice is named by its first item.
#pragma once

#include "machines/common/commands.h"

inline constexpr int MENU_RAM_SIZE = 0x8511, MENU_MAPPER = 0x8501, MENU_PATCH_CARTRIDGE = 0x0510;
inline constexpr int MENU_MSX_MUSIC = 0x850E, MENU_SECOND_PSG = 0x850F;
inline constexpr int MENU_NO_SPRITES = 0x850B, MENU_NO_COLLISIONS = 0x850C, MENU_ILLEGAL_SPRITES = 0x850D;
inline constexpr int MENU_FLIP_JOYSTICK_PORTS = 0x4400, MENU_FLIP_JOYSTICK_BUTTONS = 0x4401;
