// PZX blocks. Unlike TZX, they state the level at which they begin.
#include "devices/tape/blocks.h"
#include "devices/tape/deck.h"
#include "devices/tape/player.h"

namespace {

constexpr int WORD_FLAG = 0x8000; // marks a repeat count, or the upper half of a long duration
constexpr int DATA_FIELDS_SIZE = 8;
constexpr int WORD_SIZE = 2;    // bytes of each pulse length
constexpr int PAUSE_SIZE = 4;   // bytes of a pause's duration
constexpr int LAST_BITS = 0x07; // of a data block's count: the bits used of its last byte
constexpr int PLAIN_PULSES = 2; // in each symbol of a standard bit

int block_remaining() {
    return tape_seekcccc - tape_filetell;
}

// The block's next word, or -1 past its end.
int block_word() {
    return block_remaining() >= WORD_SIZE ? tape_getcc() : -1;
}

void symbol_read(TapeSymbol& symbol, int pulses) {
    symbol.flags = 0;
    symbol.lengths.fill(TapeSymbol::END);
    for (int pulse = 0; pulse < pulses; ++pulse) {
        const int length = block_word();
        if (pulse < TapeSymbol::MAX_PULSES && length < WORD_FLAG) symbol.lengths[pulse] = length;
    }
}

void data_block(int size) {
    if (block_remaining() < DATA_FIELDS_SIZE) return;
    const int count = tape_getcccc(); // its sign bit is the level of the first pulse
    tape_tails = tape_getcc();
    const int pulses_0 = tape_getc();
    const int pulses_1 = tape_getc();
    symbol_read(tape_codeitem[0], pulses_0);
    symbol_read(tape_codeitem[1], pulses_1);
    tape_bits = tape_mask = 1;
    tape_datas =
        tape_bit_count(size - DATA_FIELDS_SIZE - WORD_SIZE * (pulses_0 + pulses_1), count & LAST_BITS);
    tape_feedable = pulses_0 == PLAIN_PULSES && pulses_1 == PLAIN_PULSES;
    if (tape_datas) tape_level_set(count >= 0); // the first edge turns it over
}

} // namespace

void tape_pzx_pulses() {
    tape_head = 0;
    while (!tape_heads) {
        int count = 1;
        int length = block_word();
        if (length > WORD_FLAG) {
            count = length - WORD_FLAG;
            length = block_word();
        }
        if (length >= WORD_FLAG) {
            const int low = block_word();
            length = low < 0 ? low : (length - WORD_FLAG) << 16 | low;
        }
        if (length < 0) return;
        tape_head_add(length ? count : count % 2, length); // empty pulses cancel out in pairs
    }
}

bool tape_pzx_block() {
    constexpr int DURATION_MASK = 0x7FFFFFFF;
    const int tag = tape_getcccc();
    if (tag <= 0) return false;
    const int size = tape_getcccc();
    if (!tape_block_ends(size)) return false;
    switch (tag) {
    case PZX_PULSES:
        if (size == 0 || size % WORD_SIZE) break;
        tape_level_set(true); // the first pulse is low
        tape_pzx_pulses();
        break;
    case PZX_DATA: data_block(size); break;
    case PZX_PAUSE:
        if (block_remaining() >= PAUSE_SIZE) tape_tails = tape_getcccc() & DURATION_MASK;
        break;
    case PZX_STOP: tape_signal |= block_word() > 0 ? TAPE_SIGNAL_STOP_48K : TAPE_SIGNAL_STOP; break;
    }
    return true;
}
