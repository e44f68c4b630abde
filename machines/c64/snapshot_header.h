// The first 256 bytes of a snapshot, past its signature and its packed lengths: the processor, the CIAs,
// the first SID, the VIC-II with its beam, and the cartridge's banking.
#pragma once

#include "machines/common/snapshot.h"

SnapHeader snap_save_header();

// Leaves the memory map to the caller, since it depends on the chunks as well.
void snap_load_header(const SnapHeader& header);
