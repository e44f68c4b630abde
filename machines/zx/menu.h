// The Spectrum's own menu codes, for the commands that only this machine has.
// A choice is named by its first item.
#pragma once

#include "machines/common/commands.h"

inline constexpr int MENU_PENTAGON = 0xC600, MENU_16K = 0x8514;
inline constexpr int MENU_SNOW = 0x8511, MENU_ISSUE_2 = 0x8512, MENU_ULAPLUS = 0x8513;
inline constexpr int MENU_CHROMATRONS = 0x851A;
inline constexpr int MENU_NMOS_OUT = 0x8515, MENU_NEC_FLAGS = 0x8516;
inline constexpr int MENU_MELODIK = 0x8517, MENU_TURBOSOUND = 0x8518, MENU_COVOX = 0x8519;
inline constexpr int MENU_JOYSTICK_TYPE = 0x8521, MENU_GUNSTICK = 0x8528;
