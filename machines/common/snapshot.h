// What the machines' snapshot formats have in common: a header of 256 bytes, blocks of memory behind it that
// may be packed, and then chunks of a four-letter id, a 32-bit length and a body.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "framework/packers/snap_chunk.h"

using SnapHeader = std::array<u8, 256>;

// ---- The leading blocks. The header has a word for the packed length of each, which is 0 for a raw one.

// The block as it is to be stored: packed, if that is allowed and makes it shorter.
Bytes snap_pack_block(ByteView block, SnapHeader& header, int length_offset);

// Returns whether all of the block is there.
bool snap_unpack_block(ByteSpan block, ByteReader& file, int packed_length, SnapPacking packing);

// ---- Chunks

struct SnapChunk {
    std::string_view id;
    u32 length;    // as the file states it
    ByteView body; // which is shorter where the file ends too soon
};

// Nothing at the end of the file, or where what follows is no chunk.
std::optional<SnapChunk> snap_next_chunk(ByteReader& file);

// Returns whether the body, packed or not, fills all of `target`.
bool snap_unpack_chunk(ByteSpan target, const SnapChunk& chunk, SnapPacking packing);
