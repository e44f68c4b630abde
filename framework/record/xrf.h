// The run-length coding of XRF films. A stream alternates blocks of literal bytes with runs; their
// lengths are gamma codes, in bit bytes that stand among the data wherever a new one was needed.
#pragma once

#include "framework/helpers/types.h"

// Room enough for the stream of any `count` bytes.
constexpr std::size_t xrf_bound(std::size_t count) {
    return count + count / BYTE_BITS + 16;
}

// Encodes `count` bytes that lie |step| apart, with their top bits flipped if `step` is negative.
// Returns the size of the stream.
std::size_t xrf_encode(ByteSpan target, ByteView source, std::size_t count, int step);
