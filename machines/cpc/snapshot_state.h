// The parts of an SNA snapshot that hold the chips' state: its header, and the chunk of the Plus's ASIC.
// The loaders set registers only; what follows from those is left to snap_load.
#pragma once

#include <array>
#include <string_view>

#include "framework/helpers/types.h"

using SnapHeader = std::array<u8, 256>;
inline constexpr std::string_view snap_magic8 = "MV - SNA";

// The word that tells how much RAM follows the header as a plain dump. It is the caller's.
inline constexpr int SNAP_DUMP_KBYTES = 0x6B;

SnapHeader snap_save_header();
void snap_load_header(const SnapHeader& header);

using SnapPlusChunk = std::array<u8, 2296>;
inline constexpr std::size_t SNAP_PLUS_LONGEST = 2303; // a longer chunk has some other layout

SnapPlusChunk snap_save_plus();
void snap_load_plus(ByteView body); // what a short one lacks is zero
