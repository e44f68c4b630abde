// The "CPC+" chunk of an SNA snapshot, with the state of the Plus's ASIC.
// The loader sets registers only; what follows from those is left to snap_load.
#pragma once

#include <array>

#include "framework/helpers/types.h"

inline constexpr std::size_t SNAP_PLUS_SIZE = 2296;
using SnapPlusChunk = std::array<u8, SNAP_PLUS_SIZE>;
inline constexpr std::size_t SNAP_PLUS_LONGEST = 2303; // a longer chunk has some other layout

SnapPlusChunk snap_save_plus();
void snap_load_plus(ByteView body); // what a short one lacks is zero
