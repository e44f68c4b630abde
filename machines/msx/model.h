// Which of the three generations the machine is. The firmware that is loaded decides.
#pragma once

#include "framework/helpers/types.h"

inline constexpr u8 TYPE_MSX = 0, TYPE_MSX2 = 1, TYPE_MSX2_PLUS = 2, TYPE_COUNT = 3;
inline u8 type_id = TYPE_MSX2_PLUS;
