// The CPC's own menu codes, for the commands that only this machine has.
// A choice is named by its first item.
#pragma once

#include "machines/common/commands.h"

inline constexpr int MENU_RAM_SIZE = 0x8511;
inline constexpr int MENU_CRTC_TYPE = 0x8501, MENU_NEXT_CRTC_TYPE = 0xC600, MENU_V_HOLD = 0x8508;
inline constexpr int MENU_LIGHT_GUN = 0x8521, MENU_FLIP_JOYSTICK_BUTTONS = 0x4400;
inline constexpr int MENU_PLAYCITY = 0x8518, MENU_DIGIBLASTER = 0x8519;
