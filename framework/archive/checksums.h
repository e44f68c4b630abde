// CRC-32 as ZIP, GZIP and PNG use it, and the Adler-32 of zlib streams.
// Each comes as a step over a running value and as the finished checksum of one buffer.
#pragma once

#include "framework/helpers/types.h"

// The CRC register after `bytes`, with no inversion before or after.
u32 ccitt32(u32 crc, ByteView bytes);
u32 puff_ccitt32(ByteView bytes);

u32 puff_adler32(ByteView bytes, u32 running = 1);
