// The first 256 bytes of a snapshot: the registers of the processor and of the chips that every
// machine of its generation has.
#pragma once

#include <optional>

#include "machines/common/snapshot.h"

// Where the header tells the packed lengths of the two blocks behind it. A block with 0 is not packed.
inline constexpr int SNAP_VIDEO_RAM_LENGTH = 0x10, SNAP_RAM_LENGTH = 0x12;

// The header of the running machine, with both lengths 0.
SnapHeader snap_save_header();

struct SnapKind {
    u8 generation;
    bool extended; // version 2, which is packed with LZF
};

// Nothing for what is no snapshot that we know.
std::optional<SnapKind> snap_identify(const SnapHeader& header);

// Sets the registers, and then all that follows from them except the memory map. type_id must be
// the header's already.
void snap_load_header(const SnapHeader& header);
