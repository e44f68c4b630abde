// Saving and loading snapshot chunks, packed where that makes them shorter.
#include "framework/packers/snap_chunk.h"

#include "framework/helpers/scratch.h"
#include "framework/packers/lzf.h"
#include "framework/packers/rle.h"

int snap_bin2x(ByteSpan target, ByteView source) {
    return bin2lzf(target, source);
}

int snap_x2bin(ByteSpan target, ByteView source, SnapPacking packing) {
    if (packing == SnapPacking::LZF) return lzf2bin(target, source);
    return packing == SnapPacking::RLF ? rlf2bin(target, source) : rle2bin(target, source);
}

// The scratch offered to the packer is no larger than the data, so data that will not shrink makes
// it return -1 and is stored as it is. An equal length is stored unpacked too, because
// snap_loadchunk takes any body of at least the target's size as plain.
bool snap_savechunk(ByteView data, FileWriter& file) {
    ByteView body = data;
    if (snap_extended) {
        const ByteSpan room(reinterpret_cast<u8*>(session_scratch.data()),
                            std::min(data.size(), session_scratch.size()));
        const int length = snap_bin2x(room, data);
        // Only its being shorter tells the reader that a body is packed.
        if (length > 0 && length < std::ssize(data)) body = room.first(length);
    }
    file.le32(u32(body.size()));
    file.write(body);
    return file.ok();
}

int snap_loadchunk(ByteSpan target, ByteReader& file, i64 stored_length, SnapPacking packing) {
    const int size = int(target.size());
    if (stored_length >= size) return int(file.read(target)) - size;
    // A body packed by snap_savechunk never outgrows the scratch, so a greater length counts as
    // damage.
    if (stored_length < 0 || stored_length > std::ssize(session_scratch)) return -1;
    // For a 100-byte target, 100 unpacked bytes give 0, 60 give -40 and a failure gives -101.
    return snap_x2bin(target, file.take(stored_length), packing) - size;
}
