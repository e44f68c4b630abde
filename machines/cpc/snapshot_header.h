// The first 256 bytes of an SNA snapshot: the registers of the processor and of the chips.
// The loader sets registers only; what follows from those is left to snap_load.
#pragma once

#include <string_view>

#include "machines/common/snapshot.h"

inline constexpr std::string_view snap_magic8 = "MV - SNA";

// The word that tells how much RAM follows the header as a plain dump. It is the caller's.
inline constexpr int SNAP_DUMP_KBYTES = 0x6B;

SnapHeader snap_save_header();
void snap_load_header(const SnapHeader& header);
