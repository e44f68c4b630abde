// The CRTC's counters and addresses, and the ways of its five makes.
// The chip compares its counters with the registers ahead of time and keeps the results as flags. The makes
// differ above all in which of those comparisons a write to a register repeats.
#include "machines/cpc/crtc.h"

#include <algorithm>

#include "machines/common/machine.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/raster.h"

namespace {

constexpr int CHARACTER_BYTES = 2;
constexpr u16 ADDRESS_OFFSET = 0x07FE, ADDRESS_CARRY = 0x0800, ADDRESS_RASTER = 0x3800, ADDRESS_PAGE = 0x4000;
constexpr int LINE_COUNTER_MASK = 31, ROW_COUNTER_MASK = 127;
constexpr int VSYNC_COUNTER_MASK = 15;

// R3 holds the width of HSYNC in its low four bits and the height of VSYNC in its high four.
// A width of 0 is 16 on the types that have no other way to say it.
constexpr u8 R3_HSYNC_WIDTH = 0x0F;
constexpr int R3_VSYNC_SHIFT = 4, WIDEST_HSYNC = 16;
constexpr int SSCR_LINES_SHIFT = 4;

u16 crtc_backup = 0;   // where the next line starts, like crtc_screen
int crtc_delay_r6 = 0; // line starts until the vertical border, 0 when none is due

void set_flag(u32 flag, bool on) {
    crtc_status = on ? crtc_status | flag : crtc_status & ~flag;
}

bool inside_asic() {
    return crtc_type >= CRTC_TYPE_PLUS;
}

void begin_hsync() {
    crtc_status |= CRTC_HSYNC;
    crtc_count_r3x = 0;
}

void begin_vsync() {
    crtc_status |= CRTC_VSYNC;
    crtc_count_r3y = 0;
}

// ---- Writes

void line_total_written(u8 total) {
    if (crtc_type == 0 && total == 0) total = crtc_table[R0_LINE_TOTAL] = 1;
    // These are the short lines with which programs split the screen sideways.
    constexpr int NARROW_SPLIT = 7, WIDE_SPLIT = 39;
    if (total == (crtc_table[R7_VSYNC_POSITION] ? NARROW_SPLIT : WIDE_SPLIT))
        video_threshold = VIDEO_THRESHOLD_RAISED;
    set_flag(CRTC_LAST_COLUMN, inside_asic() ? crtc_count_r0 >= total : crtc_count_r0 == total);
}

void rows_total_written(u8 total) {
    if (crtc_type == CRTC_TYPE_PLUS)
        set_flag(CRTC_LAST_ROW, crtc_count_r4 >= total);
    else if (crtc_type == 1 || crtc_type == 4 || !(crtc_status & CRTC_LAST_RASTER))
        set_flag(CRTC_LAST_ROW, crtc_count_r4 == total);
}

void last_raster_written(u8 last) {
    if (crtc_type == 1)
        set_flag(CRTC_LAST_RASTER, crtc_count_r9 == last + (crtc_table[R8_MODE] & R8_INTERLACE_SYNC));
    else if (inside_asic())
        set_flag(CRTC_LAST_RASTER, crtc_count_r9 >= last);
    else if (crtc_count_r9 == last)
        crtc_status |= CRTC_LAST_RASTER;
    else if (!(crtc_status & CRTC_LAST_ROW) || crtc_count_r0 <= 1) // later, the frame's end is decided
        crtc_status &= ~CRTC_LAST_RASTER;
}

// ---- Addresses

u16 start_address(u8 high, u8 low) {
    return u16((high & R12_PAGE) << 10 | (high & R12_OFFSET) << 9 | low << 1);
}

void load_start_address() {
    const u8 high = crtc_table[R12_START_HIGH];
    crtc_backup = start_address(high, crtc_table[R13_START_LOW]);
    crtc_double = (high & R12_32K_SCREEN) == R12_32K_SCREEN ? ADDRESS_PAGE : 0;
}

// Reaching R1 on a row's last raster line fixes where the next row starts.
void end_display() {
    crtc_status |= CRTC_H_BORDER;
    const bool plus = plus_fitted();
    const int scroll = (plus_bank[PLUS_BANK_SSCR] & SSCR_LINES) >> SSCR_LINES_SHIFT;
    if (plus ? ((crtc_count_r9 + scroll) & LINE_COUNTER_MASK) == crtc_table[R9_LAST_RASTER]
             : crtc_status & CRTC_LAST_RASTER) {
        if ((crtc_screen ^ crtc_backup) & ADDRESS_PAGE) crtc_double = -crtc_double;
        crtc_backup = crtc_screen;
    }
    const u8 split = plus_bank[PLUS_BANK_SSSL];
    if (plus && split && split == u8(crtc_line))
        crtc_backup = start_address(plus_bank[PLUS_BANK_SSSS], plus_bank[PLUS_BANK_SSSS + 1]);
}

// ---- The vertical counters

void end_frame() {
    crtc_status &= ~(CRTC_ADJUSTING | CRTC_V_BORDER);
    crtc_count_r4 = crtc_count_r9 = 0;
    set_flag(CRTC_LAST_ROW, crtc_table[R4_ROWS_TOTAL] == 0);
    set_flag(CRTC_LAST_RASTER, crtc_table[R9_LAST_RASTER] == 0);
}

void count_adjust_line() {
    if (!(crtc_status & CRTC_ADJUSTING)) return;
    if (crtc_count_r5 == crtc_table[R5_ADJUST_LINES])
        end_frame();
    else
        crtc_count_r5 = (crtc_count_r5 + 1) & LINE_COUNTER_MASK;
}

void compare_row() {
    if (crtc_count_r4 == crtc_table[R4_ROWS_TOTAL]) crtc_status |= CRTC_LAST_ROW;
}

void count_row() {
    crtc_count_r4 = (crtc_count_r4 + 1) & ROW_COUNTER_MASK;
    compare_row();
}

void end_last_row() {
    const u8 total = crtc_table[R4_ROWS_TOTAL];
    if (total) crtc_status &= ~CRTC_LAST_ROW;
    if (crtc_count_r4 != total && crtc_type != 1 && crtc_type != CRTC_TYPE_PLUS) {
        // R4 changed under the last row: these types go back to row 0 without ending the frame.
        crtc_count_r4 = 0;
        count_adjust_line();
    } else if (crtc_table[R5_ADJUST_LINES] == 0) {
        end_frame();
    } else {
        crtc_status |= CRTC_ADJUSTING;
        count_row();
        crtc_count_r5 = 1;
    }
}

void count_line() {
    if (!(crtc_status & CRTC_LAST_RASTER)) {
        crtc_count_r9 = (crtc_count_r9 + 1) & LINE_COUNTER_MASK;
        if (crtc_count_r9 == crtc_table[R9_LAST_RASTER]) crtc_status |= CRTC_LAST_RASTER;
        compare_row();
        count_adjust_line();
        return;
    }
    crtc_count_r9 = 0;
    if (crtc_table[R9_LAST_RASTER]) crtc_status &= ~CRTC_LAST_RASTER;
    if (crtc_status & CRTC_LAST_ROW) {
        end_last_row();
    } else {
        count_row();
        count_adjust_line();
    }
}

void start_row() {
    const int row = crtc_count_r4;
    if (row == crtc_table[R6_ROWS_DISPLAYED]) crtc_delay_r6 = crtc_type == 0 && row == 0 ? 2 : 1;
    if (row != crtc_table[R7_VSYNC_POSITION]) return;
    if (crtc_type == 1 && !crtc_table[R4_ROWS_TOTAL] && !crtc_table[R5_ADJUST_LINES]) return;
    begin_vsync();
    const bool interlacing = row && (crtc_table[R8_MODE] & R8_INTERLACE_SYNC);
    set_flag(CRTC_ODD_FIELD, interlacing && !(crtc_status & CRTC_ODD_FIELD));
}

// Type 1 takes the start address afresh on every line of the first row.
bool line_takes_start_address() {
    if (crtc_count_r4) return false;
    return crtc_count_r9 == 0 ||
           (crtc_type == 1 && (crtc_table[R4_ROWS_TOTAL] || !crtc_table[R5_ADJUST_LINES]));
}

void start_line() {
    if (crtc_table[R0_LINE_TOTAL]) crtc_status &= ~CRTC_LAST_COLUMN;
    if (crtc_status & CRTC_VSYNC) {
        crtc_count_r3y = (crtc_count_r3y + 1) & VSYNC_COUNTER_MASK;
        if (crtc_count_r3y == crtc_limit_r3y) crtc_status &= ~CRTC_VSYNC;
    }
    count_line();

    crtc_line_update();
    if (line_takes_start_address()) load_start_address();
    if (crtc_count_r9 == 0) start_row();
    if (crtc_delay_r6 && --crtc_delay_r6 == 0) crtc_status |= CRTC_V_BORDER;

    crtc_count_r0 = 0;
    crtc_screen = crtc_backup;
    crtc_raster_update();
    crtc_status &= ~CRTC_H_BORDER;
}

// ---- The horizontal counters

void count_character() {
    if (++crtc_count_r0 == crtc_table[R0_LINE_TOTAL]) crtc_status |= CRTC_LAST_COLUMN;
    crtc_screen += CHARACTER_BYTES;
    if (crtc_screen & ADDRESS_CARRY) crtc_screen += crtc_double - ADDRESS_CARRY;
}

HsyncEdge count_hsync() {
    if (!(crtc_status & CRTC_HSYNC)) {
        if (crtc_count_r0 != crtc_table[R2_HSYNC_POSITION]) return HsyncEdge::NONE;
        begin_hsync();
    }
    if (crtc_count_r3x < crtc_limit_r3x) return ++crtc_count_r3x == 1 ? HsyncEdge::BEGAN : HsyncEdge::NONE;
    crtc_status &= ~CRTC_HSYNC;
    return crtc_count_r3x ? HsyncEdge::ENDED : HsyncEdge::ENDED_EMPTY;
}

// The characters before the one that brings the counter to `count`.
int characters_before(u8 count) {
    return u8(count - crtc_count_r0 - 1);
}

} // namespace

void crtc_reset() {
    crtc_table = {};
    crtc_table[R0_LINE_TOTAL] = 63;
    crtc_table[R3_SYNC_WIDTHS] = 0x8E;
    crtc_table[R4_ROWS_TOTAL] = 38;
    crtc_table[R9_LAST_RASTER] = 7;
    crtc_count_r0 = crtc_count_r3x = crtc_count_r3y = crtc_count_r4 = crtc_count_r5 = crtc_count_r9 = 0;
    crtc_status = crtc_before = 0;
    crtc_index = 0;
    crtc_syncs_update();
    crtc_invis_update();
}

void crtc_table_send(u8 value) {
    if (crtc_index >= CRTC_REGISTERS) return;
    value &= crtc_valid[crtc_index];
    if (value == crtc_table[crtc_index]) return;
    crtc_table[crtc_index] = value;

    switch (crtc_index) {
    case R0_LINE_TOTAL: line_total_written(value); break;
    case R3_SYNC_WIDTHS:
        crtc_syncs_update();
        if (crtc_count_r0 == crtc_table[R2_HSYNC_POSITION]) begin_hsync();
        break;
    case R4_ROWS_TOTAL: rows_total_written(value); break;
    case R6_ROWS_DISPLAYED:
        if (value == crtc_count_r4) crtc_status |= CRTC_V_BORDER;
        crtc_invis_update();
        break;
    case R7_VSYNC_POSITION:
        if (value == crtc_count_r4 && crtc_type != CRTC_TYPE_PLUS) begin_vsync();
        break;
    case R8_MODE: crtc_invis_update(); break;
    case R9_LAST_RASTER: last_raster_written(value); break;
    }
}

u8 crtc_table_recv() {
    if (crtc_type == 1) {
        // Only register 31 reads as anything but 0, and only in a machine with more than 128 KB.
        if (crtc_index != CRTC_INDEX_MASK || ram_depth <= 1) return 0;
        return crtc_status & CRTC_HSYNC ? 0xFF : 0x7F;
    }
    if (crtc_type == 2) return 0;
    if (inside_asic() && crtc_index < R8_MODE) return crtc_table[R8_MODE + crtc_index];
    return crtc_index >= R12_START_HIGH && crtc_index < CRTC_REGISTERS ? crtc_table[crtc_index] : 0;
}

u8 crtc_table_info() {
    constexpr u8 BELOW_DISPLAY = 0x20;
    if (crtc_type == 1) return crtc_count_r4 >= crtc_table[R6_ROWS_DISPLAYED] ? BELOW_DISPLAY : 0;
    return inside_asic() ? crtc_table_recv() : NOBODY_ANSWERS;
}

void crtc_syncs_update() {
    const u8 widths = crtc_table[R3_SYNC_WIDTHS];
    crtc_limit_r3x = widths & R3_HSYNC_WIDTH;
    if (crtc_limit_r3x == 0 && crtc_type >= 2) crtc_limit_r3x = WIDEST_HSYNC;

    // Types 1 and 2 ignore the height asked for. A frame of 63 rows of five lines gets three of those rows.
    constexpr int ROWS_TOTAL_63 = 62, LAST_RASTER_5 = 4, THREE_ROWS_OF_5 = 15;
    const bool five_line_rows = crtc_table[R4_ROWS_TOTAL] == ROWS_TOTAL_63 &&
                                crtc_table[R9_LAST_RASTER] == LAST_RASTER_5 &&
                                crtc_table[R5_ADJUST_LINES] == 0;
    if (crtc_type == 1 || crtc_type == 2)
        crtc_limit_r3y = five_line_rows ? THREE_ROWS_OF_5 : 0;
    else
        crtc_limit_r3y = widths >> R3_VSYNC_SHIFT;
}

void crtc_invis_update() {
    set_flag(CRTC_INVISIBLE, crtc_type == 1 ? crtc_table[R6_ROWS_DISPLAYED] == 0
                                            : (crtc_table[R8_MODE] & R8_DISPLAY_OFF) == R8_DISPLAY_OFF);
}

void crtc_raster_update() {
    crtc_raster = ((crtc_count_r9 << 11) + (plus_bank[PLUS_BANK_SSCR] << 7)) & ADDRESS_RASTER;
}

HsyncEdge crtc_step() {
    if (crtc_status & CRTC_LAST_COLUMN)
        start_line();
    else
        count_character();
    if (crtc_count_r0 == crtc_table[R1_LINE_DISPLAYED]) end_display();
    return count_hsync();
}

int crtc_quiet_time() {
    if (crtc_status & CRTC_LAST_COLUMN) return 0;
    int before_sync_edge = 0;
    if (!(crtc_status & CRTC_HSYNC))
        before_sync_edge = characters_before(crtc_table[R2_HSYNC_POSITION]);
    else if (crtc_count_r3x)
        before_sync_edge = std::max(crtc_limit_r3x - crtc_count_r3x, 0);
    return std::min({before_sync_edge, characters_before(0), characters_before(crtc_table[R0_LINE_TOTAL]),
                     characters_before(crtc_table[R1_LINE_DISPLAYED]),
                     (~crtc_screen & ADDRESS_OFFSET) / CHARACTER_BYTES});
}

void crtc_skip(int characters) {
    crtc_count_r0 += characters;
    crtc_screen += characters * CHARACTER_BYTES;
    if (crtc_status & CRTC_HSYNC) crtc_count_r3x += characters;
}
