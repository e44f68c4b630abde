// The first 256 bytes of a snapshot, past its signature and its packed lengths: the processor, the CIAs,
// the first SID, the VIC-II with its beam, and the cartridge's banking.
#pragma once

#include <array>

#include "framework/helpers/types.h"

using SnapHeader = std::array<u8, 256>;

void snap_store_chips(SnapHeader& header);

// Leaves the memory map to the caller, since it depends on the chunks as well.
void snap_restore_chips(const SnapHeader& header);
