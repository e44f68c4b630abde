/*
 * Steps the Z80 and works the tape shortcuts at random: each round of use_fasttape first plays a
 * stretch of tape, so the shortcuts start from wherever the tape then stands.
 */
#include "tests/fuzz/z80_devices.h"

#include "cpu/z80/z80.h"
#include "devices/tape/fasttape.h"
#include "devices/tape/player.h"
#include "devices/tape/tape.h"
#include "framework/state.h"

void machine_step() {
    z80_main(0);
}

void machine_play_tape(int milliseconds) {
    constexpr int PIECE_MS = 20;
    // Time passes in whole pieces, so 30 ms plays 40, and the tape is tested before each piece in
    // case it has gone.
    for (; milliseconds > 0 && tape; milliseconds -= PIECE_MS) tape_main(TICKS_PER_SECOND / 1000 * PIECE_MS);
}

void use_fasttape(Dice& dice) {
    constexpr int ROUNDS = 8, BYTES = 32, LOOP_TICKS = 59, LONGEST_PLAY_MS = 2000;
    if (!tape || dice.one_in(2)) return;
    for (int round = 0; round < ROUNDS; ++round) {
        machine_play_tape(dice.below(LONGEST_PLAY_MS));
        u8 counter = dice.byte();
        fasttape_add8(tape_status, LOOP_TICKS, counter, 1);
        fasttape_sub8(tape_status, LOOP_TICKS, counter, 1);
        if (dice.one_in(ROUNDS)) fasttape_skip(tape_status, LOOP_TICKS);
        for (int byte = 0; byte < BYTES && tape_feedable && fasttape_feedable(); ++byte)
            fasttape_feed(tape_status, LOOP_TICKS);
        if (fasttape_feedable() && dice.one_in(2)) fasttape_gotonext();
    }
}
