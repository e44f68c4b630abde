// Running a cycle in full or merely counting it, and what the raster's events set going.
#include "machines/c64/cycles.h"

#include <algorithm>

#include "devices/disc_settings.h"
#include "devices/tape/deck.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"
#include "machines/c64/c1541.h"
#include "machines/c64/cia.h"
#include "machines/c64/sid.h"
#include "machines/c64/tape.h"
#include "machines/c64/vicii_sequencer.h"

namespace {

u32 noise_t = 0;         // main_t when sid_randomize was last up to date
int ram_dirty_seen = -1; // at the last frame start

void pass_quiet_cycles(int count) {
    main_t += count;
    vicii_pos_x += count;
    video_pos_x += count * VICII_CYCLE_PIXELS;
}

// Runs a cycle in full, and then waits for as long as the VIC-II keeps the processor off the bus.
[[gnu::noinline]] int run_busy_cycles(int kind) {
    const u32 start = main_t;
    for (;;) {
        video_pos_x += VICII_CYCLE_PIXELS;
        vicii_cycle();
        if (cia_quiet_cycles() == 0) cia_step();
        ++main_t;

        const int quiet = std::min(vicii_next_busy_cycle() - vicii_pos_x, cia_quiet_cycles());
        if (vicii_takeover <= kind) {
            cycles_quiet_until = vicii_pos_x + quiet;
            // After a write that slipped through, the next read must still find the bus taken.
            if (vicii_takeover) cycles_wake();
            return int(main_t - start);
        }
        pass_quiet_cycles(quiet);
    }
}

} // namespace

int m6510_tick(int kind) {
    if (vicii_pos_x >= cycles_quiet_until) return run_busy_cycles(kind);
    pass_quiet_cycles(1);
    return 1;
}

// The register shifts once a cycle and takes in bit 22 XOR bit 17. The bits that come in reach the
// nearer tap only 18 cycles later, so that many can be made at once.
void cycles_sync_noise() {
    constexpr u32 FAR_TAP = 23, NEAR_TAP = 18;
    while (noise_t != main_t) {
        const u32 count = std::min(main_t - noise_t, NEAR_TAP);
        const u32 feedback = sid_randomize >> (FAR_TAP - count) ^ sid_randomize >> (NEAR_TAP - count);
        sid_randomize = sid_randomize << count | (feedback & ((1u << count) - 1));
        noise_t += count;
    }
}

void cycles_sync() {
    cycles_sync_noise();
    cia_sync();
}

bool cycles_tape_runs() {
    return tape_enabled && !(mmu_cfg[1] & MMU_PORT_MOTOR);
}

void cycles_serve_peripherals() {
    if (cycles_tape_runs()) {
        if (tape_thru_cia)
            m6510_62500hz_playtape();
        else if (tape_type == TAPE_TYPE_RECORDING)
            m6510_62500hz_savetape();
    } else if (!disc_disabled) {
        m6510_62500hz_disc();
    }
}

void cycles_end_line() {
    if (video_scanline_shown()) video_drawscanline();
    video_nextscanline(0);
    audio_queue += VICII_LINE_CYCLES;
}

void cycles_start_frame() {
    video_newscanlines(video_pos_x, -2);
    if (ram_dirty != ram_dirty_seen) { // the status text shows it
        ram_dirty_seen = ram_dirty;
        session_dirty = true;
    }
    mmu_port_fade();
    cia_frame();
    cycles_sync_noise();
}
