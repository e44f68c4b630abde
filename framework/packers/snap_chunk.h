// The bodies of snapshot chunks. A chunk is a four-letter id, a 32-bit little-endian stored length and
// that many bytes, which are packed whenever they are fewer than the reader expects.
#pragma once

#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"

// Snapshots may be packed and hold more than the oldest readers know. "Strict snapshots" turns it off.
inline bool snap_extended = true;

enum class SnapPacking { RLE, RLF, LZF };

// The packer that snapshots are written with, and the unpacker of any age: the bytes written, or -1.
int snap_bin2x(ByteSpan target, ByteView source);
int snap_x2bin(ByteSpan target, ByteView source, SnapPacking packing);

// Writes the stored length and the body, after the caller's id, and returns true on success.
// It packs in session_scratch, so `data` must lie elsewhere.
bool snap_savechunk(ByteView data, FileWriter& file);

// Reads a body: 0 when it filled all of `target`, else negative. What a longer one has left stays unread.
int snap_loadchunk(ByteSpan target, ByteReader& file, i64 stored_length, SnapPacking packing);
