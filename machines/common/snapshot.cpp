// Packing and unpacking a snapshot's blocks, and walking through its chunks.
#include "machines/common/snapshot.h"

Bytes snap_pack_block(ByteView block, SnapHeader& header, int length_offset) {
    Bytes packed(block.size() - 1); // only its being shorter tells the reader that it is packed
    const int length = snap_extended ? snap_bin2x(packed, block) : 0;
    if (length <= 0) return {block.begin(), block.end()};
    mputii(header, length_offset, length);
    packed.resize(length);
    return packed;
}

bool snap_unpack_block(ByteSpan block, ByteReader& file, int packed_length, SnapPacking packing) {
    return snap_loadchunk(block, file, packed_length ? packed_length : std::ssize(block), packing) == 0;
}

std::optional<SnapChunk> snap_next_chunk(ByteReader& file) {
    constexpr std::size_t ID_SIZE = 4;
    const std::string_view id = file.text(ID_SIZE);
    const u32 length = file.le32();
    if (!file.ok() || i32(length) < 0) return std::nullopt;
    return SnapChunk{id, length, file.take(length)};
}

bool snap_unpack_chunk(ByteSpan target, const SnapChunk& chunk, SnapPacking packing) {
    ByteReader body(chunk.body);
    return snap_loadchunk(target, body, chunk.length, packing) == 0;
}
