// Each model's timings and wait states.
#include "machines/zx/ula.h"

#include <algorithm>

#include "machines/zx/palette.h"
#include "machines/zx/raster.h"

namespace {

constexpr int FRAMES_PER_SECOND = 50;

struct Timing {
    int limit_x, start_x, start_y, limit_y, fix_chr;
    i8 fix_out;
    int irq_0_x;
};

// By type_id. fix_chr, fix_out and the contention clock's start in the raster are tuned to one another:
// together they put a change of the border where the real machine shows it.
constexpr Timing TIMINGS[] = {
    {56, 38, 0, 312, 0, 0, 8}, // 312 lines of 224 T-states
    {57, 39, 1, 312, 1, 2, 9}, // 311 of 228
    {57, 39, 1, 312, 1, 2, 9},
    {57, 39, 1, 312, 1, 2, 8},
};
constexpr Timing PENTAGON_TIMING = {56, 38, -17, 303, 42, 7, 9}; // 320 of 224

// The ULA fetches two columns in every eight T-states of the paper, and the processor waits for it.
constexpr int COLUMNS_PER_FETCH = 2;
struct Contention {
    int first, line_length; // T-states
    std::array<u8, COLUMNS_PER_FETCH * ULA_STEP> waits;
};

// By type_id.
constexpr Contention CONTENTIONS[] = {
    {14335, 224, {6, 5, 4, 3, 2, 1, 0, 0}},
    {14361, 228, {6, 5, 4, 3, 2, 1, 0, 0}},
    {14361, 228, {6, 5, 4, 3, 2, 1, 0, 0}},
    {14365, 228, {1, 0, 7, 6, 5, 4, 3, 2}},
};

void ula_setup_clash(const Contention& contention) {
    ula_clash.fill(0);
    for (int line = 0; line < ULA_PAPER_LINES; ++line) {
        u8* const waits = ULA_CLASH_WAITS + contention.first + line * contention.line_length;
        for (int column = 0; column < ULA_PAPER_COLUMNS; column += COLUMNS_PER_FETCH)
            std::ranges::copy(contention.waits, waits + column * ULA_STEP);
    }
}

} // namespace

void ula_update() {
    ula_setup_clash(CONTENTIONS[type_id]);

    const Timing& timing = ula_pentagon ? PENTAGON_TIMING : TIMINGS[type_id];
    ula_limit_x = timing.limit_x;
    ula_start_x = timing.start_x;
    ula_start_y = timing.start_y;
    ula_limit_y = timing.limit_y;
    ula_fix_chr = timing.fix_chr;
    ula_fix_out = timing.fix_out;
    ula_irq_0_x = timing.irq_0_x;
    TICKS_PER_FRAME = (ula_limit_y - ula_start_y) * ula_limit_x * ULA_STEP;
    TICKS_PER_SECOND = TICKS_PER_FRAME * FRAMES_PER_SECOND;
}

void ula_reset() {
    ulaplus_table[ULAPLUS_MODE] = ulaplus_index = 0;
    ula_v1 = ula_v2 = ula_v3 = 0;
    ula_bitmap = 0;
    ula_attrib = ULA_ATTRIBUTES;
    video_xlat_clut();
    ula_update();
    mmu_update();
}
