// Drawing the debugger: its panels as text, over the picture and the beam's cross-hair.
#include "framework/debugger/screen.h"

#include <optional>

#include "framework/debugger/hardware_panel.h"
#include "framework/framework.h"
#include "framework/helpers/digits.h"
#include "framework/state.h"
#include "framework/ui/modal.h"
#include "framework/video/colour.h"
#include "framework/video/font.h"
#include "framework/video/video_frame.h"

namespace {

// debug_config
constexpr u8 CONFIG_TRANSLUCENT = 1, CONFIG_LIGHT = 2;
// The style lies in bits 2 and 3, above the two flags. A debug_config of 6 is light, not
// translucent, and has style 1, plain.
constexpr int CONFIG_FONT_SHIFT = 2, CONFIG_FONT_MASK = 3;
enum FontStyle { FONT_BOLD, FONT_PLAIN, FONT_OBLIQUE }; // and the fourth is heavier than bold

constexpr Pixel BLACK = 0x000000, WHITE = 0xFFFFFF;

// ---- Text

u8 styled_row(const FontGlyph& glyph, int y) {
    // Higher bits lie further left, so >> moves a row to the right. The heaviest style adds a copy
    // moved one pixel left, and the return type drops the bit that leaves the cell.
    const u8 row = glyph[y];
    switch (debug_config >> CONFIG_FONT_SHIFT & CONFIG_FONT_MASK) {
    case FONT_BOLD: return font_bold(row);
    case FONT_PLAIN: return row;
    case FONT_OBLIQUE: return y < FONT_H / 2 ? row >> 1 : (row & ~1) | row >> 1;
    default: return font_bold(row) | row << 1;
    }
}

// The ink casts a shadow, and the picture shows dimly through the rest.
void draw_translucent_row(Pixel* target, u8 row, Pixel paper, Pixel ink) {
    // Pixels go from left to right, so that ink replaces the shadow of the pixel before it. The
    // shadow also reaches the row below and one pixel past the cell, which is why rows have to be
    // drawn from top to bottom.
    for (int x = 0; x < FONT_W; ++x, ++target) {
        if (row & FONT_LEFT_PIXEL >> x) {
            target[0] = ink;
            target[1] = target[VIDEO_VIEW_W] = target[VIDEO_VIEW_W + 1] = paper;
        } else {
            target[0] = video_mean(target[0], paper);
        }
    }
}

// ---- The picture behind it

// The panels return to the program counter and the stack pointer whenever the machine has moved on.
void follow_machine() {
    // If any of these fields differs, the machine has run since the last drawing. The frame and
    // the beam catch a loop that comes back to the same instruction.
    struct Moment {
        u16 pc;
        u32 frame;
        int x, y;
        bool operator==(const Moment&) const = default;
    };
    // Empty at first, so the first drawing always anchors the panels.
    static std::optional<Moment> last_drawn;
    const Moment now{debug_where(), video_pos_z, video_pos_x, video_pos_y};
    // Resetting at every drawing instead would undo the user's scrolling while the machine stands
    // still.
    if (last_drawn != now) debug_reset();
    last_drawn = now;
}

void draw_cross_hair() {
    // The two values are complements, and XOR with either changes every pixel it touches, so the
    // lines show on any picture.
    constexpr Pixel DASHES[] = {0x00FFFF, 0xFF0000};
    constexpr int DASH_W = 16, DASH_H = 2;
    constexpr int WIDTH = 2; // the beam's pixel and its pair
    // Rounds down to the even pixel of a pair: 101 becomes 100. The range checks below test only
    // the first of the two lines, so the view's origin and size must be even for the second to lie
    // inside as well.
    const int beam_x = (video_pos_x & ~1) - VIDEO_VIEW_X, beam_y = (video_pos_y & ~1) - VIDEO_VIEW_Y;
    if (beam_y >= 0 && beam_y < VIDEO_VIEW_H)
        for (int y = beam_y; y < beam_y + WIDTH; ++y)
            for (int x = 0; x < VIDEO_VIEW_W; ++x)
                debug_frame[y * VIDEO_VIEW_W + x] ^= DASHES[x / DASH_W % 2];
    if (beam_x >= 0 && beam_x < VIDEO_VIEW_W)
        for (int y = 0; y < VIDEO_VIEW_H; ++y)
            for (int x = beam_x; x < beam_x + WIDTH; ++x)
                debug_frame[y * VIDEO_VIEW_W + x] ^= DASHES[y / DASH_H % 2];
}

// ---- Panels

constexpr int ADDRESS_DIGITS = 4;

void write_registers() {
    for (int row = 0; row < DEBUG_PANEL_ROWS; ++row) {
        std::array<char, DEBUG_LINE_SIZE> line{};
        debug_regs(line, row);
        debug_printf(row, DEBUG_SIDE_COLUMN, "%s", line.data());
    }
}

void write_stack() {
    // 16 bits wide, so the listing wraps from the top of memory to 0.
    u16 address = debug_panel3_w;
    for (int row = DEBUG_PANEL_ROWS; row < DEBUG_ROWS; ++row, address += DEBUG_STACK_WORD) {
        debug_printf(row, DEBUG_SIDE_COLUMN, "%04X:%04X", address, debug_pull(address));
        // debug_match is shared and belongs to the latest debug_pull, so it has to be read before
        // the next row's call.
        if (debug_match) debug_hilight(row, DEBUG_SIDE_COLUMN, ADDRESS_DIGITS);
    }
}

char point_sign(u8 point) {
    if (point & DEBUG_POINT_BREAK) return '@';
    // Position 0 is the blank in debug_list, so an address without a register shows nothing. A
    // position beyond the list shows a blank as well.
    const std::size_t logged = point & DEBUG_POINT_LOG;
    return logged < debug_list().size() ? debug_list()[logged] : ' ';
}

void write_disassembly() {
    u16 address = debug_panel0_w;
    for (int row = 0; row < DEBUG_PANEL_ROWS; ++row) {
        std::array<char, DEBUG_LINE_SIZE> line{};
        const u16 next = debug_longdasm(line, address);
        // Four digits, a colon and the sign fill columns 0 to 5, which puts the instruction at
        // DEBUG_CODE_COLUMN, where write_cursor expects it.
        debug_printf(row, 0, "%04X:%c%s", address, point_sign(debug_point[address]), line.data());
        if (debug_match) debug_hilight(row, 0, ADDRESS_DIGITS);
        address = next;
    }
}

void write_memory() {
    // With 16 bytes from column 5, the digits end at 36, the separator takes 37 and the characters
    // 38 to 53, just short of the side panels at 55.
    constexpr int SEPARATOR_COLUMN = DEBUG_DUMP_COLUMN + 2 * DEBUG_DUMP_BYTES;
    for (int row = DEBUG_PANEL_ROWS; row < DEBUG_ROWS; ++row) {
        const u16 address = debug_dump_address(row);
        debug_printf(row, 0, "%04X:", address);
        debug_printf(row, SEPARATOR_COLUMN, "%c", debug_mode ? '\\' : '/');
        for (int i = 0; i < DEBUG_DUMP_BYTES; ++i) {
            const u8 byte = debug_pook(debug_mode, u16(address + i));
            debug_printf(row, DEBUG_DUMP_COLUMN + BYTE_DIGITS * i, "%02X", byte);
            debug_printf(row, SEPARATOR_COLUMN + 1 + i, "%c",
                         font_is_printable(byte) ? byte : (byte & DEBUG_INVERSE) | '.');
        }
    }
}

// It covers the last line of the disassembly, all but the address.
void write_status() {
    // Has to follow write_disassembly, whose last row would otherwise overwrite it.
    debug_printf(DEBUG_PANEL_ROWS - 1, ADDRESS_DIGITS, "%c. BREAK%c  Timer %010u   XY %04d,%03d  H:help!",
                 GLYPH_TWO_DOTS, debug_sign(debug_break), main_t - stop_t, video_pos_x, video_pos_y);
}

void write_cursor() {
    switch (debug_panel) {
    case DEBUG_PANEL_CODE: return debug_hilight(0, DEBUG_CODE_COLUMN + debug_panel0_x, 1);
    case DEBUG_PANEL_REGISTERS:
        return debug_hilight(debug_panel1_w, DEBUG_SIDE_VALUE_COLUMN + debug_panel1_x, 1);
    case DEBUG_PANEL_MEMORY:
        // The row is fixed, as debug_dump_address moves the dump around it; only the column
        // follows the address. For 1234 hexadecimal the remainder is 4, so the cursor is at 5 + 2
        // * 4 = 13, or 14 on the second digit.
        return debug_hilight(
            DEBUG_DUMP_CURSOR_ROW,
            DEBUG_DUMP_COLUMN + BYTE_DIGITS * (debug_panel2_w % DEBUG_DUMP_BYTES) + debug_panel2_x, 1);
    default: return debug_hilight(DEBUG_PANEL_ROWS, DEBUG_SIDE_VALUE_COLUMN + debug_panel3_x, 1);
    }
}

} // namespace

// The cells must stay within one row: beyond its end, the index into debug_buffer would go on to
// the next row while the pixels ran off to the right.
void session_debug_print(int row, int column, int count) {
    const Pixel paper = debug_config & CONFIG_LIGHT ? WHITE : BLACK;
    const Pixel ink = paper ^ WHITE;
    // The graphics view gets opaque text whatever the setting.
    const auto draw_row =
        debug_config & CONFIG_TRANSLUCENT && !debug_grafx ? draw_translucent_row : font_draw_row;
    for (; count > 0; --count, ++column) {
        const u8 cell = debug_buffer[row * DEBUG_COLUMNS + column];
        const u8 character = cell & ~DEBUG_INVERSE;
        // Cells that nobody wrote are still NUL from the clearing and are drawn as spaces.
        const FontGlyph& glyph = onscreen_chrs[character ? character : ' '];
        const u8 inversion = cell & DEBUG_INVERSE ? 0xFF : 0;
        Pixel* const corner =
            &debug_frame[(DEBUG_GRID_Y + row * FONT_H) * VIDEO_VIEW_W + DEBUG_GRID_X + column * FONT_W];
        for (int y = 0; y < FONT_H; ++y)
            draw_row(corner + y * VIDEO_VIEW_W, styled_row(glyph, y) ^ inversion, paper, ink);
    }
}

void session_debug_show() {
    debug_buffer.fill('\0');
    // Comes before the panels are written, because debug_reset may change the addresses that they
    // start from.
    follow_machine();
    session_backupvideo(debug_frame);
    draw_cross_hair();
    // The graphics view takes over here, with the picture and the cross-hair already in
    // debug_frame.
    if (debug_grafx) return debug_grafx_show();

    // In this order, so that the hardware panel can use the lines which the registers leave empty.
    write_registers();
    write_stack();
    debug_info(debug_page);
    write_disassembly();
    write_memory();
    write_status();
    // Comes after the panels, since text written later would replace the highlighted cell.
    write_cursor();
    // Until here the panels exist only as cells in debug_buffer; this turns them into pixels.
    for (int row = 0; row < DEBUG_ROWS; ++row) session_debug_print(row, 0, DEBUG_COLUMNS);
}
