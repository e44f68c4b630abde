// The run-length formats of older snapshots. Every function returns the bytes written, or -1 when the
// target is too small or the packed data is damaged.
#pragma once

#include "framework/helpers/types.h"

// RLF: runs behind an escape byte, and a checksum.
int bin2rlf(ByteSpan target, ByteView source);
int rlf2bin(ByteSpan target, ByteView source);

// The oldest format, which is only read: a doubled byte is followed by a count of further copies.
int rle2bin(ByteSpan target, ByteView source);
