// CAS files: the bytes of an MSX tape, played as its firmware saves them at 1200 baud.
#include <algorithm>

#include "devices/tape/blocks.h"
#include "devices/tape/player.h"

namespace {

constexpr int SHORT_PULSE = 729, LONG_PULSE = 1458;
constexpr int BIT_0_PULSES = 2, BIT_1_PULSES = 4;

// A second of near silence, then the leader tone.
constexpr int GAP_PULSES = 5, GAP_PULSE = 700000;
constexpr int LEADER_PULSES = 9999;

} // namespace

bool tape_cas_block() {
    if (tape_peekc() < 0) return false;
    if (tape_matches(tape_filetell, tape_header_cas1)) {
        tape_skip(TAPE_CAS_STEP);
        tape_level_set(false);
        tape_head_add(GAP_PULSES, GAP_PULSE);
        tape_head_add(LEADER_PULSES, SHORT_PULSE);
        return true;
    }
    tape_kansas0n = BIT_0_PULSES;
    tape_tzxbit0 = LONG_PULSE;
    tape_kansas1n = BIT_1_PULSES;
    tape_tzxbit1 = SHORT_PULSE;

    // One 0 before each byte and two 1s after it.
    tape_kansasin = BIT_0_PULSES;
    tape_kansasi = LONG_PULSE;
    tape_kansason = 2 * BIT_1_PULSES;
    tape_kansaso = SHORT_PULSE;
    tape_kansasrl = false;
    tape_kansas = std::min(TAPE_CAS_STEP, tape_filesize - tape_filetell);
    return true;
}
