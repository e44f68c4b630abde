// Matching loader patterns against the Z80's memory, and feeding the loops they find.
#include "devices/tape/traps.h"

#include <algorithm>

#include "cpu/z80/z80_machine.h"
#include "devices/tape/player.h"
#include "devices/tape/tape.h"
#include "framework/helpers/byte_reader.h"

namespace {

constexpr int JUMP_LENGTH = 2; // a relative jump counts from the end of its two bytes

// Examines the address unless the index already holds a kind of this table.
int kind_at(FasttapePatterns patterns, u16 address) {
    u8& kind = z80_tape_index[address];
    // Z80_TAPE_UNEXAMINED lies above the size of a table of fewer than 255 patterns. The size
    // itself means that no pattern matched, and is kept so that the address is not searched again.
    if (kind > patterns.size()) {
        const auto matches = [address](const fasttape_pattern& pattern) {
            return fasttape_test(pattern, address);
        };
        kind = u8(std::ranges::find_if(patterns, matches) - patterns.begin());
    }
    return kind;
}

} // namespace

void z80_tape_reset() {
    z80_tape_index.fill(Z80_TAPE_UNEXAMINED);
}

// A pattern is a string of records: a signed offset from where the last comparison ended, a count,
// and that many expected bytes. A count of 0 ends it as a match, except in a jump record, where
// the count is a displacement.
bool fasttape_test(const fasttape_pattern& pattern, u16 address) {
    for (ByteReader records(pattern);;) {
        const u8 offset = records.byte();
        const u8 count = records.byte();
        if (offset == FASTTAPE_JUMP) {
            // The word in memory is an absolute address, the pattern's a distance, so code matches
            // wherever it is loaded. At 0x8001 a count of 0xF0, or -16, expects 0x7FF3.
            if (z80_peek_word(address) != u16(address + JUMP_LENGTH + i8(count))) return false;
            address += JUMP_LENGTH;
            continue;
        }
        if (!count) return true;
        address = u16(address + i8(offset));
        for (const u8 expected : records.take(count))
            if (z80_peek(address++) != expected) return false;
    }
}

int z80_tape_testload(FasttapePatterns loaders) {
    const int kind = kind_at(loaders, z80_pc);
    // A value that z80_tape_feed has left is kept; only 0 becomes -1.
    if (kind < std::ssize(loaders) && !tape_skipping) tape_skipping = -1;
    return kind;
}

int z80_tape_testfeed(FasttapePatterns byte_loops, u16 address) {
    return kind_at(byte_loops, address);
}

u16 z80_tape_spystack(int offset) {
    return z80_peek_word(u16(z80_sp + offset));
}

void z80_tape_hitstack(int offset, u16 word) {
    z80_poke(u16(z80_sp + offset), u8(word));
    z80_poke(u16(z80_sp + offset + 1), u8(word >> 8));
}

int z80_tape_feedkind(FasttapePatterns byte_loops, int offset) {
    if (!tape_feedable || !fasttape_feedable()) return int(byte_loops.size());
    return z80_tape_testfeed(byte_loops, z80_tape_spystack(offset));
}

void z80_tape_feed(int level, int step, u8& bits, u8& counter) {
    const u8 byte = fasttape_feed(level, step);
    // A byte of 0xA5 leaves 0xD2 in `bits` and 0xFF in `counter`. The marker also keeps
    // tape_skipping from becoming 0.
    bits = FED_MARKER | byte >> 1;
    counter = byte & 1 ? 0xFF : 0;
    tape_skipping = bits;
}
