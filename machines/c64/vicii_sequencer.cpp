// What the VIC-II does in each cycle of a raster line. Cycles go by their index, as in vicii_pos_x.
#include "machines/c64/vicii_sequencer.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "machines/c64/cycles.h"

namespace {

constexpr int FIRST_CYCLE = -9, LAST_BUSY_CYCLE = 47;
constexpr int LAST_COMPARED_LINE = 0xFF;
constexpr int SPRITE_ROW_BYTES = 3;
constexpr int NEXT_TWO_SPRITES = 3;
constexpr u8 CRUNCH_KEPT = 0x2A, CRUNCH_MERGED = 0x15; // the counter's bits that AND and that OR
constexpr int LATE_CODES = 3;                          // that a late takeover reads off the floating bus
constexpr int FLOATING_CODE = 0xFF;

// ---- Sprites

// Decides which sprites fetch on this line.
void check_sprites() {
    const u8 enabled = vicii_table[VICII_SPRITE_ENABLE];
    const u8 tall = vicii_table[VICII_SPRITE_TALL];
    // The comparison sees only eight bits of the line, so a sprite near the top starts again from 256 on.
    const u8 startable = vicii_pos_y > LAST_COMPARED_LINE ? enabled & ~vicii_sprite_z : enabled;
    vicii_sprite_k.fill(0);
    vicii_sprite_x ^= tall;
    vicii_sprite_z = 0;

    u8 running = 0;
    for (unsigned left = startable | vicii_cow; left; left &= left - 1) {
        const int n = std::countr_zero(left);
        const u8 bit = u8(1 << n);
        const bool due =
            (startable & bit) && vicii_table[VICII_SPRITE_REGISTERS * n + VICII_SPRITE_Y] == u8(vicii_pos_y);
        if (due && vicii_sprite_y[n] == VICII_SPRITE_DONE) {
            vicii_sprite_y[n] = 0;
            vicii_sprite_x = (vicii_sprite_x & ~bit) | (tall & bit);
        }
        if (vicii_sprite_y[n] != VICII_SPRITE_DONE) running |= bit;
    }
    vicii_cow = running;
    vicii_takeover = running & 1;
}

// The chip asks for the bus three cycles before it reads.
void claim_bus_for_sprite(int n) {
    if (vicii_cow >> n & 1) vicii_takeover = 1;
}

// The bus stays taken if either of the next two sprites has asked for it already.
void fetch_sprite(int n) {
    if (!(vicii_cow >> n & 1)) return;
    const int row = vicii_attrib[VICII_SPRITE_POINTERS + n] * VICII_SPRITE_BLOCK + vicii_sprite_y[n];
    const auto byte = [row](int i) { return u32(vicii_memory[(row + i) & (VICII_BANK_SIZE - 1)]); };
    vicii_sprite_k[n] = byte(0) << 16 | byte(1) << 8 | byte(2);
    if (!(vicii_cow >> (n + 1) & NEXT_TWO_SPRITES)) vicii_takeover = 0;
}

// A crunched counter becomes a mix of its old and new values, which makes it miss the sprite's end.
void step_sprite_counters() {
    for (unsigned left = vicii_cow; left; left &= left - 1) {
        const int n = std::countr_zero(left);
        u8& counter = vicii_sprite_y[n];
        if (counter == VICII_SPRITE_DONE) continue;
        const u8 next = (counter + SPRITE_ROW_BYTES) % VICII_SPRITE_BLOCK;
        if (vicii_crunch >> n & 1)
            counter = (CRUNCH_KEPT & counter & next) | (CRUNCH_MERGED & (counter | next));
        else if (!(vicii_sprite_x >> n & 1))
            counter = next;
    }
    vicii_crunch = 0;
}

// ---- Lines and frames

void start_line() {
    if (vicii_pos_y + 1 >= vicii_len_y) {
        vicii_frame = true; // line 0 begins a cycle late
        return;
    }
    ++vicii_pos_y;
    if (vicii_pos_y == vicii_irq_y) vicii_table[VICII_IRQ_FLAGS] |= VICII_IRQ_RASTER;
    vicii_request_irq(VICII_IRQ_SOURCES);

    const u8 control = vicii_table[VICII_CONTROL_Y];
    if (vicii_pos_y == VICII_FIRST_BADLINE) vicii_ready = control & VICII_Y_DISPLAY;
    vicii_badline = vicii_ready && vicii_may_be_badline(vicii_pos_y) && vicii_starts_row(control);
    if (vicii_badline) vicii_mode &= ~VICII_MODE_IDLE;
}

void start_frame() {
    cycles_start_frame();
    vicii_frame = false;
    vicii_backup = 0;
    vicii_pos_y = 0;
    if (vicii_irq_y == 0) {
        vicii_table[VICII_IRQ_FLAGS] |= VICII_IRQ_RASTER;
        vicii_request_irq(VICII_IRQ_SOURCES);
    }
}

// ---- Rows of characters

void claim_bus_for_row() {
    vicii_takeover = vicii_badline;
    if (vicii_badline) vicii_mode &= ~VICII_MODE_IDLE;
}

void fetch_row() {
    for (int column = 0; column < VICII_COLUMNS; ++column) {
        const int offset = (vicii_cursor + column) & VICII_MATRIX_MASK;
        vicii_cache1[column] = vicii_attrib[offset];
        vicii_cache2[column] = mem_i_o[MEM_I_O_COLOURS + offset] & VICII_COLOUR_MASK;
    }
    if (vicii_takeover == VICII_TAKEOVER_LATE) std::fill_n(vicii_cache1.begin(), LATE_CODES, FLOATING_CODE);
}

void show_window() {
    vicii_lastmode = vicii_mode;
    if (!(vicii_mode & VICII_MODE_VERTICAL_BORDER)) vicii_draw_canvas();
    if (!(vicii_mode & VICII_MODE_IDLE)) vicii_cursor += VICII_COLUMNS;
}

// After the eighth line of a row the chip falls idle, unless a badline keeps it going.
void step_row_counter() {
    if (vicii_eighth == VICII_LAST_LINE_OF_ROW) {
        vicii_backup = vicii_cursor + vicii_dmadelay;
        vicii_dmadelay = 0;
        vicii_mode |= VICII_MODE_IDLE;
    }
    if (vicii_badline || !(vicii_mode & VICII_MODE_IDLE)) {
        vicii_eighth = (vicii_eighth + 1) & VICII_LAST_LINE_OF_ROW;
        vicii_mode &= ~VICII_MODE_IDLE;
    }
}

// ---- Borders. Each flip-flop turns only at the very place that the size in force selects, so a
// program that changes the size at the right moment leaves the border open.

void open_window() {
    constexpr int TOP_OF_25 = 51, BOTTOM_OF_25 = 251, TOP_OF_24 = 55, BOTTOM_OF_24 = 247;
    vicii_copy_border_l = vicii_mode & VICII_MODE_SIDE_BORDER;
    vicii_mode &= ~VICII_MODE_SIDE_BORDER;

    const bool tall = vicii_table[VICII_CONTROL_Y] & VICII_Y_25_ROWS;
    const int top = tall ? TOP_OF_25 : TOP_OF_24, bottom = tall ? BOTTOM_OF_25 : BOTTOM_OF_24;
    if (vicii_pos_y == top && vicii_ready) vicii_mode &= ~VICII_MODE_VERTICAL_BORDER;
    if (vicii_pos_y == bottom) vicii_mode |= VICII_MODE_VERTICAL_BORDER;
}

bool forty_columns() {
    return vicii_table[VICII_CONTROL_X] & VICII_X_40_COLUMNS;
}

void latch_for_painters() {
    vicii_port_22 = vicii_table[VICII_CONTROL_X];
    vicii_horizon = vicii_port_22 & VICII_SCROLL;
    vicii_copy_hits = u16(vicii_table[VICII_HIT_GRAPHICS] << 8 | vicii_table[VICII_HIT_SPRITE]);
}

// ---- Which cycles have work, as a bit for each from FIRST_CYCLE on

constexpr u64 cycle_set(std::initializer_list<int> cycles) {
    u64 set = 0;
    for (const int cycle : cycles) set |= u64{1} << (cycle - FIRST_CYCLE);
    return set;
}

constexpr u64 ALWAYS_BUSY = cycle_set({-7, -6, -2, -1, 0, 13, 15, 17, 31, LAST_BUSY_CYCLE});
constexpr u64 BUSY_WITH_38_COLUMNS = cycle_set({-8});
constexpr u64 BUSY_AT_FRAME_START = cycle_set({1});
constexpr u64 BUSY_WITH_BUS_TAKEN = cycle_set({10}); // frees it even if a reset has cut its user short
constexpr u64 BUSY_ON_BADLINE = cycle_set({11});
constexpr u64 BUSY_WITH_EARLY_GLUE = cycle_set({28});
constexpr u64 BUSY_WITH_SPRITES = cycle_set({-5, -4, -3, 1, 2, 3, 4, 5, 6, 8, 10});

} // namespace

int vicii_next_busy_cycle() {
    if (vicii_pos_x > LAST_BUSY_CYCLE) return std::max(vicii_pos_x, vicii_irq_x - 1);
    const u64 busy = ALWAYS_BUSY | (forty_columns() ? 0 : BUSY_WITH_38_COLUMNS) |
                     (vicii_frame ? BUSY_AT_FRAME_START : 0) | (vicii_badline ? BUSY_ON_BADLINE : 0) |
                     (vic_nouveau ? 0 : BUSY_WITH_EARLY_GLUE) | (vicii_cow ? BUSY_WITH_SPRITES : 0) |
                     (vicii_takeover ? BUSY_WITH_BUS_TAKEN : 0);
    return vicii_pos_x + std::countr_zero(busy >> (vicii_pos_x - FIRST_CYCLE));
}

void vicii_cycle() {
    const int cycle = vicii_pos_x + 1 < vicii_irq_x ? vicii_pos_x : FIRST_CYCLE;
    vicii_pos_x = cycle + 1;
    switch (cycle) {
    case FIRST_CYCLE: check_sprites(); break;
    case -8:
        if (!forty_columns()) vicii_mode |= VICII_MODE_SIDE_BORDER;
        break;
    case -7:
        if (forty_columns()) vicii_mode |= VICII_MODE_SIDE_BORDER;
        vicii_copy_border_r = vicii_mode & VICII_MODE_SIDE_BORDER;
        claim_bus_for_sprite(1);
        break;
    case -6: step_row_counter(); break;
    case -5: claim_bus_for_sprite(2); break;
    case -4: fetch_sprite(0); break;
    case -3: claim_bus_for_sprite(3); break;
    case -2:
        fetch_sprite(1);
        vicii_draw_border();
        break;
    case -1:
        claim_bus_for_sprite(4);
        cycles_end_line();
        vicii_border_sampled = 0;
        cycles_serve_peripherals();
        break;
    case 0:
        fetch_sprite(2);
        start_line();
        break;
    case 1:
        if (vicii_frame) start_frame();
        claim_bus_for_sprite(5);
        break;
    case 2: fetch_sprite(3); break;
    case 3: claim_bus_for_sprite(6); break;
    case 4: fetch_sprite(4); break;
    case 5: claim_bus_for_sprite(7); break;
    case 6: fetch_sprite(5); break;
    case 8: fetch_sprite(6); break;
    case 10:
        fetch_sprite(7);
        vicii_takeover = 0;
        break;
    case 11: claim_bus_for_row(); break;
    case 13:
        claim_bus_for_row();
        if (vicii_badline) vicii_eighth = 0;
        vicii_cursor = vicii_backup;
        break;
    case 15:
        step_sprite_counters();
        open_window();
        cycles_serve_peripherals();
        break;
    case 17:
        latch_for_painters();
        if (vicii_badline) fetch_row();
        break;
    case 28:
        if (!vic_nouveau) show_window();
        break;
    case 31:
        if (vic_nouveau) show_window();
        cycles_serve_peripherals();
        break;
    case LAST_BUSY_CYCLE: cycles_serve_peripherals(); break;
    default: break;
    }
}
