// The player of the pulse formats: it turns the stages that a block has armed into edges.
#include "devices/tape/player.h"

#include <algorithm>
#include <utility>

#include "devices/tape/blocks.h"
#include "devices/tape/tape.h"

namespace {

// More blocks than this in one go can only be a chain that leads nowhere, such as a jump to itself.
constexpr int MOST_BLOCKS_AT_ONCE = 98;

const TapeSymbol* symbol_in_play = tape_codeitem.data();
tape_pulse_group kansas_pulses{}; // those still to come of the part in play

void pulse(int length) {
    tape_status ^= 1;
    tape_n += length;
}

// Gives up all that the block still had to read from the file.
void streams_clear() {
    tape_tones = tape_datas = tape_kansas = tape_waves = 0;
    tape_tonecodes = tape_datacodes = 0;
    tape_time = tape_item = kansas_pulses.count = 0;
    tape_code = TapeSymbol::END;
}

void stages_clear() {
    streams_clear();
    tape_heads = tape_head = tape_tails = 0;
    tape_tail = tape_feedable = false;
}

// False when the file ends too early.
bool byte_fetch() {
    const int byte = tape_getc();
    if (byte < 0) {
        streams_clear();
        return false;
    }
    tape_byte = byte;
    return true;
}

// The bits of tape_byte from `lowest` upwards.
int byte_bits(int lowest, int mask) {
    return tape_byte >> (lowest & 7) & mask;
}

// ---- Symbols. Each function starts a pulse, or returns false when the symbol has none left.

bool symbol_begin(int number) {
    symbol_in_play = &tape_codeitem[number];
    const int length = symbol_in_play->lengths[0];
    if (length < 0) return false;
    tape_firstbit(symbol_in_play->flags);
    tape_n += length;
    tape_code = symbol_in_play->lengths[tape_item = 1];
    return true;
}

bool symbol_continue() {
    if (tape_code < 0) {
        tape_item = 0;
        return false;
    }
    pulse(tape_code);
    tape_code = symbol_in_play->lengths[++tape_item];
    return true;
}

bool symbol_is_plain(const TapeSymbol& symbol) {
    return !symbol.flags && symbol.lengths[0] >= 0 && symbol.lengths[1] >= 0 && symbol.lengths[2] < 0;
}

// ---- The stages. A step starts one pulse or does the book-keeping between two.

void head_step() {
    const tape_pulse_group& group = tape_headcode[tape_head];
    if (!tape_time) tape_time = group.count;
    pulse(group.length);
    if (--tape_time) return;
    ++tape_head;
    if (!--tape_heads && tape_type == TAPE_TYPE_PZX) tape_pzx_pulses();
}

void tone_step() {
    if (tape_tonecodes) tape_tzx19(std::exchange(tape_tonecodes, 0), tape_toneitems);
    if (tape_item) {
        if (!symbol_continue() && !--tape_time) --tape_tones;
        return;
    }
    if (!tape_time) {
        if (!byte_fetch()) return;
        tape_time = tape_getcc();
    }
    if (tape_time <= 0 || !symbol_begin(tape_byte)) {
        tape_time = 0;
        --tape_tones;
    }
}

void data_symbols_read() {
    const int symbols = std::exchange(tape_datacodes, 0);
    tape_tzx19(symbols, tape_dataitems);
    tape_bits = symbols <= 2 ? 1 : symbols <= 4 ? 2 : symbols <= 16 ? 4 : BYTE_BITS;
    tape_mask = (1 << tape_bits) - 1;
    tape_feedable = symbols <= 2 && symbol_is_plain(tape_codeitem[0]) && symbol_is_plain(tape_codeitem[1]);
}

// A symbol counts as played only once its last pulse has elapsed; fasttape_feed relies on that.
void data_step() {
    if (tape_datacodes) data_symbols_read();
    if (!tape_time) {
        if (!byte_fetch()) return;
        tape_time = BYTE_BITS;
    }
    if (tape_item ? symbol_continue() : symbol_begin(byte_bits(tape_time - tape_bits, tape_mask))) return;
    tape_time -= tape_bits;
    if (!--tape_datas) tape_time = 0;
}

void kansas_step() {
    if (kansas_pulses.count) {
        --kansas_pulses.count;
        pulse(kansas_pulses.length);
    } else if (!tape_time) {
        if (!byte_fetch()) return;
        tape_time = TAPE_KANSAS_START;
        kansas_pulses = {tape_kansasin, tape_kansasi};
    } else if (--tape_time >= TAPE_KANSAS_LAST_BIT) {
        const int bit = tape_kansasrl ? tape_time - TAPE_KANSAS_LAST_BIT : TAPE_KANSAS_FIRST_BIT - tape_time;
        kansas_pulses = byte_bits(bit, 1) ? tape_pulse_group{tape_kansas1n, tape_tzxbit1}
                                          : tape_pulse_group{tape_kansas0n, tape_tzxbit0};
    } else if (tape_time == TAPE_KANSAS_STOP) {
        kansas_pulses = {tape_kansason, tape_kansaso};
    } else {
        --tape_kansas;
    }
}

void wave_step() {
    if (!tape_time) {
        if (!byte_fetch()) return;
        tape_time = BYTE_BITS;
    }
    tape_level_set(byte_bits(--tape_time, 1));
    tape_n += tape_mask;
    --tape_waves;
}

// A pause begins with the edge that ends the last pulse, and rests low from its second millisecond on.
void tail_step() {
    const int length = std::min(tape_tails, TAPE_T_PER_MS);
    tape_level_set(!tape_tail && tape_status == tape_polarity);
    tape_tail = true;
    tape_n += length;
    tape_tails -= length;
}

// False at the end of the tape.
bool block_next() {
    stages_clear();
    if (tape_step) {
        tape_tzx20(std::exchange(tape_step, 0));
        return true;
    }
    if (tape_seekcccc) tape_seek(std::exchange(tape_seekcccc, 0));
    if (tape_type == TAPE_TYPE_TZX) return tape_tzx_block();
    if (tape_type == TAPE_TYPE_PZX) return tape_pzx_block();
    return MACHINE_HAS_CAS_IMAGES ? tape_cas_block() : tape_tap_block();
}

} // namespace

void tape_pulses_play(i64 t_states) {
    int blocks = 0;
    for (tape_n -= t_states; tape_n < 1;) {
        if (tape_heads) {
            head_step();
        } else if (tape_tones) {
            tone_step();
        } else if (tape_datas) {
            data_step();
        } else if (tape_kansas) {
            kansas_step();
        } else if (tape_waves) {
            wave_step();
        } else if (tape_tails) {
            tail_step();
        } else if (++blocks > MOST_BLOCKS_AT_ONCE) {
            tape_close();
            tape_signal = TAPE_SIGNAL_END;
            return;
        } else if (!block_next()) {
            tape_eofmet();
            return;
        }
    }
}

void tape_pulses_reset() {
    stages_clear();
    tape_seekcccc = tape_loops = tape_calls = 0;
    tape_n = tape_t = 0;
}

void tape_level_set(bool high) {
    tape_status = high != tape_polarity;
}

void tape_firstbit(int flags) {
    constexpr int FORCED = 2;
    if (flags & FORCED) {
        tape_level_set(flags & 1);
    } else if (!(flags & 1)) {
        tape_status ^= 1;
    }
}

void tape_tzx19(int count, int pulses) {
    constexpr int LONGEST_PULSE = 32767;
    for (TapeSymbol& symbol : tape_codeitem) symbol.lengths[0] = TapeSymbol::END;
    for (TapeSymbol& symbol : std::span(tape_codeitem).first(count)) {
        symbol.flags = tape_getc();
        symbol.lengths.fill(TapeSymbol::END);
        for (int i = 0; i < pulses; ++i) {
            const int length = tape_getcc();
            if (i < TapeSymbol::MAX_PULSES && length > 0 && length <= LONGEST_PULSE)
                symbol.lengths[i] = length;
        }
    }
}

void tape_eofmet() {
    if (tape_type == TAPE_TYPE_CSW) {
        tape_step = tape_call0;
    } else if (tape_type != TAPE_TYPE_WAV) {
        tape_step = TAPE_LEAD_IN_MS;
    }
    tape_n = 0;
    tape_signal = TAPE_SIGNAL_END;
    if (tape_rewind) tape_seek(tape_filebase);
}
