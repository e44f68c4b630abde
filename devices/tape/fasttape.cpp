// The loaders' waits and byte loops, done on the player's stages.
#include "devices/tape/fasttape.h"

#include "devices/tape/player.h"
#include "devices/tape/tape.h"

namespace {

// A tape can go round for ever without an edge, so a long wait is handed back to the loader now and then.
constexpr int LONGEST_WAIT = 0x10000; // passes

bool waiting(int level) {
    return tape_status == (level & 1) && tape_is_playing();
}

bool leader_left() {
    return tape_heads || tape_tones || tape_datacodes;
}

// Passes the whole bytes of a stage with `count` items left, but not the last item.
void stream_shorten(int& count, int items_a_byte) {
    const int bytes = (count - 1) / items_a_byte;
    tape_skip(bytes);
    count -= bytes * items_a_byte;
}

} // namespace

int fasttape_skip(int level, int step) {
    int passes = 0;
    for (; waiting(level) && !tape_signal && passes < LONGEST_WAIT; ++passes) tape_main(step);
    return passes;
}

int fasttape_add8(int level, int step, u8& counter, int increment) {
    int passes = 0;
    for (; waiting(level) && counter + increment <= 0xFF; ++passes) {
        tape_main(step);
        counter = u8(counter + increment);
    }
    return passes;
}

int fasttape_sub8(int level, int step, u8& counter, int decrement) {
    int passes = 0;
    for (; waiting(level) && counter > decrement; ++passes) {
        tape_main(step);
        counter = u8(counter - decrement);
    }
    return passes;
}

bool fasttape_feedable() {
    return !leader_left() && tape_datas > BYTE_BITS && tape_time;
}

// The symbol in play comes to stand for the eighth bit, and the player finishes it as usual.
u8 fasttape_feed(int level, int step) {
    int bits = tape_byte;
    tape_datas -= BYTE_BITS - 1;
    if (tape_time == BYTE_BITS) {
        tape_time = 1;
    } else {
        // The loader asks during the second pulse of its first bit. If a first pulse is playing,
        // that bit has just ended.
        const bool bit_ended = tape_code >= 0;
        tape_byte = u8(tape_getc());
        bits = (bits << 8 | tape_byte) >> (tape_time + bit_ended);
        ++tape_time;
    }
    fasttape_skip(level, step);
    return u8(bits);
}

void fasttape_gotonext() {
    tape_loops = 0;
    if (leader_left()) return;
    if (tape_datas > BYTE_BITS) stream_shorten(tape_datas, BYTE_BITS / tape_bits);
    if (tape_kansas > 1) stream_shorten(tape_kansas, 1);
    if (tape_waves > BYTE_BITS) stream_shorten(tape_waves, BYTE_BITS);
}
