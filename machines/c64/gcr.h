// Group code recording, the 1541's way with bits: every nibble goes onto the disc as five bits, chosen so
// that there are never three zeros in a row, nor as many ones as make a sync mark.
#pragma once

#include "framework/helpers/types.h"

// A group is four bytes, or the five that they become.
inline constexpr int GCR_GROUP_BYTES = 4, GCR_GROUP_CODED = 5;

constexpr int gcr_size(int bytes) {
    return bytes / GCR_GROUP_BYTES * GCR_GROUP_CODED;
}

// Both convert the whole groups of `source`, for which `target` must have room. They fail if part of a
// group is left over, and the decoder also if it meets five bits that are no code.
int disc_byte2gcr(ByteSpan target, ByteView source);
int disc_gcr2byte(ByteSpan target, ByteView source);
