// What the block readers of the pulse formats share.
#include "devices/tape/blocks.h"

#include <algorithm>
#include <limits>

#include "devices/tape/player.h"

bool tape_block_ends(int length) {
    if (length < 0) {
        tape_seek(tape_filesize);
        return false;
    }
    // Capping the length before adding keeps the sum from overflowing and the end within the file.
    tape_seekcccc = tape_filetell + std::min(length, tape_filesize - tape_filetell);
    return true;
}

int tape_bit_count(i64 bytes, int last_bits) {
    const int unused = last_bits > 0 && last_bits < BYTE_BITS ? BYTE_BITS - last_bits : 0;
    // Two bytes with last_bits 3 give 16 - 5 = 11; zero bytes would give -5, hence the floor.
    return int(std::clamp<i64>(BYTE_BITS * bytes - unused, 0, std::numeric_limits<int>::max()));
}

void tape_head_add(int count, int length) {
    // A zero length is kept, a zero count is not.
    if (count > 0 && length >= 0) tape_headcode[tape_head + tape_heads++] = {count, length};
}

void tape_tzx20(int pause) {
    tape_tails = std::max(pause, 0) * TAPE_T_PER_MS;
}
