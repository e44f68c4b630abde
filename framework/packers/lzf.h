// LZF, the byte-and-nibble LZ77 format of current snapshots. Both functions return the bytes written,
// or -1 when the target is too small or the packed data is damaged. The packer works in session_h16lz.
#pragma once

#include "framework/helpers/types.h"

int bin2lzf(ByteSpan target, ByteView source);
int lzf2bin(ByteSpan target, ByteView source);
