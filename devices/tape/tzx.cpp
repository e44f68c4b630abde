// TZX blocks, and TAP files, which are a string of the commonest of them.
#include <algorithm>

#include "devices/tape/blocks.h"
#include "devices/tape/deck.h"
#include "devices/tape/player.h"
#include "framework/helpers/digits.h"

namespace {

// The timings of the Spectrum's firmware.
constexpr int NORMAL_PILOT = 2168;
constexpr int NORMAL_SYNC_1 = 667, NORMAL_SYNC_2 = 735;
constexpr int NORMAL_BIT_0 = 855, NORMAL_BIT_1 = 1710;
constexpr int HEADER_PILOTS = 8062, DATA_PILOTS = 3222;
constexpr int FLAG_DATA = 0x80; // in a block's first byte
constexpr int TAP_PAUSE_MS = 960;
constexpr int CALL_OFFSET_SIZE = 2; // bytes of each entry of a call block

// What the block being read says of its leader and its pause.
int tape_tzxpilot = 0, tape_tzxpilots = 0;
int tape_tzxsync1 = 0, tape_tzxsync2 = 0;
int tape_tzxhold = 0;

// ---- Walking from block to block

// Passes the block at the tape's position; false when nothing follows.
bool block_pass() {
    const int id = tape_getc();
    const int size = id < 0 ? -1 : tape_tzx1size(id);
    tape_skip(size < 0 ? tape_filesize : size);
    return tape_filetell < tape_filesize;
}

// The number of the block being read or just finished; -1 before the first.
int tape_tzx1tell() {
    const int position = tape_filetell;
    int block = -1;
    for (tape_seek(tape_filebase); tape_filetell < position; block_pass()) ++block;
    tape_seek(position);
    return block;
}

void tape_tzx1seek(int block) {
    tape_seek(tape_filebase);
    while (block > 0 && block_pass()) --block;
}

// Reads a signed offset and goes that many blocks from the one that holds it.
void jump() {
    const int offset = tape_getcc();
    if (offset >= 0) tape_tzx1seek(tape_tzx1tell() + i16(offset));
}

void call_next() {
    tape_call0 = tape_filetell + std::min(CALL_OFFSET_SIZE, tape_filesize - tape_filetell);
    jump();
}

// ---- Blocks of pulses

// The pilot tone and the two sync pulses.
void tape_tzx12() {
    if (tape_tzxpilot > 0) tape_head_add(tape_tzxpilots, tape_tzxpilot);
    if (tape_tzxsync1 > 0 && tape_tzxsync2 > 0) {
        tape_head_add(1, tape_tzxsync1);
        tape_head_add(1, tape_tzxsync2);
    }
}

// Plain data: two equal pulses a bit.
void tape_tzx14(int length, int last_bits) {
    tape_codeitem[0] = {0, {tape_tzxbit0, tape_tzxbit0, TapeSymbol::END}};
    tape_codeitem[1] = {0, {tape_tzxbit1, tape_tzxbit1, TapeSymbol::END}};
    tape_bits = tape_mask = 1;
    tape_datas = tape_bit_count(length, last_bits);
    tape_feedable = true;
    tape_tzx20(tape_tzxhold);
}

void tape_tzx11(int length, int last_bits) {
    tape_tzx12();
    tape_tzx14(length, last_bits);
}

// A block as the firmware saves it; the tape stands at its flag byte.
void tape_tzx10(int length) {
    tape_tzxpilot = NORMAL_PILOT;
    tape_tzxpilots = tape_peekc() & FLAG_DATA ? DATA_PILOTS : HEADER_PILOTS;
    tape_tzxsync1 = NORMAL_SYNC_1;
    tape_tzxsync2 = NORMAL_SYNC_2;
    tape_tzxbit0 = NORMAL_BIT_0;
    tape_tzxbit1 = NORMAL_BIT_1;
    tape_tzx11(length, BYTE_BITS);
}

void normal_data() {
    tape_tzxhold = tape_getcc();
    const int length = tape_getcc();
    if (length >= 0) tape_tzx10(length);
}

void custom_data() {
    for (int* field :
         {&tape_tzxpilot, &tape_tzxsync1, &tape_tzxsync2, &tape_tzxbit0, &tape_tzxbit1, &tape_tzxpilots})
        *field = tape_getcc();
    const int last_bits = tape_getc();
    tape_tzxhold = tape_getcc();
    tape_tzx11(tape_getccc(), last_bits);
}

void pure_tone() {
    tape_tzxpilot = tape_getcc();
    tape_tzxpilots = tape_getcc();
    tape_tzxsync1 = tape_tzxsync2 = 0;
    tape_tzx12();
}

void pulse_sequence() {
    for (int count = tape_getc(); count > 0; --count) tape_head_add(1, tape_getcc());
}

void pure_data() {
    tape_tzxbit0 = tape_getcc();
    tape_tzxbit1 = tape_getcc();
    const int last_bits = tape_getc();
    tape_tzxhold = tape_getcc();
    tape_tzx14(tape_getccc(), last_bits);
}

void samples() {
    tape_mask = tape_getcc();
    tape_tzx20(tape_getcc());
    const int last_bits = tape_getc();
    tape_waves = tape_bit_count(tape_getccc(), last_bits);
}

// The symbol tables stand before the streams that use them, so each stage reads its own.
void general_data() {
    const auto stream = [](int& count, int& pulses, int& symbols) {
        count = std::max(tape_getcccc(), 0);
        pulses = tape_getc();
        const int declared = tape_getc();
        symbols = declared > 0 ? declared : int(tape_codeitem.size());
        if (!count) symbols = 0;
    };
    if (!tape_block_ends(tape_getcccc())) return;
    tape_tzx20(tape_getcc());
    stream(tape_tones, tape_toneitems, tape_tonecodes);
    stream(tape_datas, tape_dataitems, tape_datacodes);
}

void kansas_data() {
    constexpr int FIELDS_SIZE = 12;
    constexpr int NIBBLE_OF_0 = 16;                                 // a count of 0 stands for 16
    constexpr int START_FIELD = 5, STOP_FIELD = 2, FIELD_COUNT = 3; // shifts, and the mask of the number
    const int length = tape_getcccc();
    if (!tape_block_ends(length) || length < FIELDS_SIZE) return;
    tape_tzx20(tape_getcc());
    pure_tone();
    tape_tzxbit0 = tape_getcc();
    tape_tzxbit1 = tape_getcc();

    const auto nibble_count = [](int nibble) { return nibble & NIBBLE ? nibble & NIBBLE : NIBBLE_OF_0; };
    const int counts = tape_getc();
    tape_kansas0n = nibble_count(counts >> 4);
    tape_kansas1n = nibble_count(counts);

    // Three bits describe the start bits and three the stop bits: their number above their value.
    const auto framing = [](int field, int& pulses, int& pulse_length) {
        const bool one = field & 1;
        pulses = (field >> 1 & FIELD_COUNT) * (one ? tape_kansas1n : tape_kansas0n);
        pulse_length = one ? tape_tzxbit1 : tape_tzxbit0;
    };
    const int layout = tape_getc();
    framing(layout >> START_FIELD, tape_kansasin, tape_kansasi);
    framing(layout >> STOP_FIELD, tape_kansason, tape_kansaso);
    tape_kansasrl = layout & 1;
    tape_kansas = length - FIELDS_SIZE;
}

// ---- Blocks that steer the tape

void pause_or_stop() {
    const int pause = tape_getcc();
    if (!pause) tape_signal |= TAPE_SIGNAL_STOP;
    tape_tzx20(pause);
}

void loop_start() {
    tape_loops = std::max(tape_getcc(), 0);
    tape_loop0 = tape_filetell;
}

void loop_end() {
    if (tape_loops && --tape_loops) tape_seek(tape_loop0);
}

void call_sequence() {
    const int calls = tape_getcc();
    if (calls <= 0) return;
    tape_calls = calls;
    call_next();
}

void call_return() {
    if (!tape_calls) return;
    tape_seek(tape_call0);
    if (--tape_calls) call_next();
}

void stop_48k() {
    if (tape_getcccc() >= 0) tape_signal |= TAPE_SIGNAL_STOP_48K;
}

void signal_level() {
    if (tape_block_ends(tape_getcccc())) tape_level_set(tape_getc() & 1);
}

} // namespace

int tape_tzx1size(int id) {
    const auto after = [](int fields, int (*read_length)()) {
        tape_skip(fields);
        return read_length();
    };
    const auto fixed = [](int fields) {
        tape_skip(fields);
        return 0;
    };
    switch (id) {
    case TZX_NORMAL_DATA: return after(2, tape_getcc);
    case TZX_CUSTOM_DATA: return after(15, tape_getccc);
    case TZX_PURE_DATA: return after(7, tape_getccc);
    case TZX_SAMPLES: return after(5, tape_getccc);
    case TZX_MESSAGE: return after(1, tape_getc);
    case TZX_CUSTOM_INFO: return after(16, tape_getcccc);
    case TZX_SNAPSHOT: return after(1, tape_getccc);
    case TZX_PULSES: return 2 * tape_getc();
    case TZX_HARDWARE: return 3 * tape_getc();
    case TZX_CALL: return 2 * tape_getcc();
    case TZX_GROUP_START:
    case TZX_TEXT: return tape_getc();
    case TZX_SELECT:
    case TZX_ARCHIVE_INFO: return tape_getcc();
    case TZX_GROUP_END:
    case TZX_LOOP_END:
    case TZX_RETURN: return 0;
    case TZX_PAUSE:
    case TZX_JUMP:
    case TZX_LOOP_START: return fixed(2);
    case TZX_PURE_TONE:
    case TZX_STOP_48K: return fixed(4);
    case TZX_EMULATION_INFO: return fixed(8);
    case TZX_GLUE: return fixed(9);
    default: return tape_getcccc();
    }
}

bool tape_tzx_block() {
    const int id = tape_getc();
    if (id <= 0) return false;
    switch (id) {
    case TZX_NORMAL_DATA: normal_data(); break;
    case TZX_CUSTOM_DATA: custom_data(); break;
    case TZX_PURE_TONE: pure_tone(); break;
    case TZX_PULSES: pulse_sequence(); break;
    case TZX_PURE_DATA: pure_data(); break;
    case TZX_SAMPLES: samples(); break;
    case TZX_GENERAL_DATA: general_data(); break;
    case TZX_KANSAS: kansas_data(); break;
    case TZX_PAUSE: pause_or_stop(); break;
    case TZX_JUMP: jump(); break;
    case TZX_LOOP_START: loop_start(); break;
    case TZX_LOOP_END: loop_end(); break;
    case TZX_CALL: call_sequence(); break;
    case TZX_RETURN: call_return(); break;
    case TZX_STOP_48K: stop_48k(); break;
    case TZX_LEVEL: signal_level(); break;
    default: return tape_block_ends(tape_tzx1size(id));
    }
    return true;
}

bool tape_tap_block() {
    const int length = tape_getcc();
    if (length <= 0) return false;
    tape_tzxhold = TAP_PAUSE_MS;
    tape_tzx10(length);
    return true;
}
