// The decoder of deflate streams (RFC 1951) and of their zlib wrapping (RFC 1950), from memory to memory.
// Both return the bytes written, or -1 when the stream is damaged, cut short or too long for the target.
#pragma once

#include "framework/helpers/byte_reader.h"

// On success `source` stands at the first byte after the stream.
int puff_main(ByteSpan target, ByteReader& source);

// Takes only streams with a 32 KB window and no preset dictionary, and checks their Adler-32.
int puff_zlib(ByteSpan target, ByteView source);
