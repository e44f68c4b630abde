// The decoder of deflate streams (RFC 1951) and of their zlib wrapping (RFC 1950). Each returns the bytes
// written, or -1 when the stream is damaged, cut short or too long for the target.
#pragma once

#include <cstdio>
#include <functional>

#include "framework/helpers/byte_reader.h"

// On success `source` stands at the first byte after the stream.
int puff_main(ByteSpan target, ByteReader& source);

// Takes only streams with a 32 KB window and no preset dictionary, and checks their Adler-32.
int puff_zlib(ByteSpan target, ByteView source);

// Where a stream too large to be held goes: each piece in turn. False stops the inflating.
using InflateSink = std::function<bool(ByteView piece)>;

// Inflates the `size` packed bytes that follow the file's position. Only the window and a piece of each
// side are held, whatever the length; the stream fails as soon as it goes past `limit` bytes, or the sink
// refuses a piece.
i64 puff_stream(std::FILE* source, i64 size, i64 limit, const InflateSink& sink);
