// A single-pass deflate encoder (RFC 1951) for screenshots and snapshot pages; it works in session_h16lz.
// Every function returns the bytes written, or -1 when the target is too small.
#pragma once

#include "framework/helpers/types.h"

// One block of greedy matches in the fixed codes.
int huff_static(ByteSpan target, ByteView source);

// Stored blocks, which add 5 bytes to every 65535.
int huff_stored(ByteSpan target, ByteView source);

// The first of those two that fits.
int huff_main(ByteSpan target, ByteView source);

// The same as a zlib stream (RFC 1950), which adds 6 bytes.
int huff_zlib(ByteSpan target, ByteView source);
