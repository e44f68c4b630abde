// The machine's side of the debugger: the two pages of hardware state and the graphics view.
#include "cpu/m65xx/m6502.h"
#include "cpu/m65xx/m65xx_dasm.h"
#include "devices/disc_settings.h"
#include "framework/debugger/grafx.h"
#include "framework/debugger/hardware_panel.h"
#include "framework/framework.h"
#include "framework/helpers/byte_order.h"
#include "framework/helpers/digits.h"
#include "framework/video/video_frame.h"
#include "machines/c64/cia.h"
#include "machines/c64/cycles.h"
#include "machines/c64/sid.h"
#include "machines/c64/vicii_sequencer.h"

namespace {

// Prints the state of the chips into fixed rows of the debugger's panel and draws memory as
// pixels. debug_info first brings the lagging counters up to date, then prints the memory map and
// one of two pages, chosen by bit 0 of the page number. The graphics view works on mem_ram
// directly, and draw_byte serves both its columns and the sprites.
constexpr int HEADING = DEBUG_INFO_COLUMN, VALUES = DEBUG_VALUE_COLUMN;
constexpr int FLAGS_COLUMN = 42, RIGHT_COLUMN = 55, LAST_ROW = 14;

// The processor's 64 KB, and each byte drawn as its eight pixels.
constexpr int GRAFX_BYTE_W = 8;

// ---- Both pages

// A number whose hexadecimal digits are the byte's bits.
u32 debug_info_binary(u8 byte) {
    // Bit n of the byte becomes hexadecimal digit n, so 0xA5 gives 0x10100101 and %08X prints it
    // as 10100101.
    u32 digits = 0;
    for (int bit = 0; bit < BYTE_BITS; ++bit) digits |= u32(byte >> bit & 1) << NIBBLE_BITS * bit;
    return digits;
}

void show_memory() {
    constexpr int EXPANSION_COLUMN = 42, REU_COLUMN = 40;
    constexpr int FIVE_DIGITS = 0xFFFFF;
    debug_printf(0, HEADING, "I-O:");
    if (!cart.empty())
        debug_printf(0, EXPANSION_COLUMN, "CART %02d:%1X,%02X", cart_type, cart_mode & CART_MODE_16K,
                     cart_bank);
    else if (reu_fitted())
        debug_printf(0, REU_COLUMN, "REU:%04X,%05X", reu_word, reu_size & FIVE_DIGITS);
    else if (ram_cap)
        debug_printf(0, EXPANSION_COLUMN, "GEORAM:%02X.%02X", georam_block, georam_page);
    debug_printf(1, VALUES, "[%02X:%02X] %08X", mmu_cfg[0], mmu_cfg[1], debug_info_binary(mmu_out));
}

// ---- The CIAs and the VIC-II

// Half of a chip's registers, after a sign for each of the four bits of a timer's state.
void debug_info_cias(int row, u8 state, ByteView registers) {
    // COUNTING is tested before STOPPED, so a state with both shows an asterisk, and one with
    // neither a question mark. State 6 prints as -W*.
    constexpr u8 STOPPED = 1, COUNTING = 2, WAITING = 4, LOADING = 8;
    const char motion = state & COUNTING ? '*' : state & STOPPED ? '-' : '?';
    debug_printf(row, HEADING, "%c%c%c", state & LOADING ? 'L' : '-', state & WAITING ? 'W' : '-', motion);
    debug_hexrow(row, VALUES, registers);
}

// The first CIA takes rows 2 to 4 and the second rows 5 to 7, which leaves row 8 to the clocks.
constexpr int FIRST_CIA_ROW = 2, CIA_ROWS = 3, HALF_REGISTERS = CIA_REGISTERS / 2;
constexpr int CLOCK_W = 8; // a sign and seven digits

void show_cias() {
    debug_printf(8, HEADING, "TOD ");
    for (int n = 0; n < CIA_COUNT; ++n) {
        const int row = FIRST_CIA_ROW + CIA_ROWS * n;
        debug_printf(row, HEADING, "CIA #%d: %02X %04X:%04X", n + 1, cia_port_13[n], u16(cia_count_a[n]),
                     u16(cia_count_b[n]));
        if (cia_port_13[n] & CIA_IRQ_RAISED) debug_hilight2(row, FLAGS_COLUMN);
        debug_info_cias(row + 1, cia_state_a[n], cia_table(n).first(HALF_REGISTERS));
        debug_info_cias(row + 2, cia_state_b[n], cia_table(n).last(HALF_REGISTERS));

        // The tenths fill a byte but need one digit, so the shift drops that digit and the sum
        // puts it in place of the zero above it: 0x12345607 becomes 0x1234560 + 7 = 0x1234567.
        const u32 time = mgetiiii(cia_hhmmssd[n]);
        debug_printf(8, VALUES + CLOCK_W * n, "%c%07X", debug_sign(cia_port_11[n]),
                     (time >> NIBBLE_BITS) + (time & NIBBLE));
        debug_printf(12 + n, RIGHT_COLUMN, "IEC%d:%02X %c", n + 1, u8(cia_serials[n]), '0' + cia_serialz[n]);
    }
}

void show_vicii() {
    constexpr int RASTER_MASK = 0x1FF;
    const u8 flags = vicii_table[VICII_IRQ_FLAGS];
    // The division turns pixels into cycles of the line. The casts and the mask hold the fields to
    // their widths, so that the columns stay put.
    debug_printf(9, HEADING, "VIC-II: %02X %02X%c%03X %02X", flags, u8(video_pos_x / VICII_CYCLE_PIXELS),
                 debug_sign(vicii_badline), vicii_pos_y & RASTER_MASK, vicii_mode);
    if (flags & VICII_IRQ_RAISED) debug_hilight2(9, FLAGS_COLUMN);
    debug_hexrows(10, VALUES, vicii_table.first(VICII_BORDER));
    debug_hexrow(LAST_ROW, VALUES, vicii_sprite_y);
    debug_printf(9, RIGHT_COLUMN, "ATTR:%04X", int(vicii_attrib - mem_ram.data()));
    debug_printf(10, RIGHT_COLUMN, "BASE:+%03X", vicii_backup & VICII_MATRIX_MASK);
    debug_printf(11, RIGHT_COLUMN, "Y:%c  +%03X", '0' + vicii_eighth, vicii_cursor & VICII_MATRIX_MASK);
}

// ---- The SIDs and the drive

constexpr int FIRST_SID_ROW = 3, SID_ROWS = 4;

void debug_info_sid(int chip, int row) {
    constexpr int REGISTERS_COLUMN = 40;
    const ByteView registers = sid_table(chip);
    debug_printf(row, HEADING, "$%04X:", sid_address(chip) + SID_CUTOFF_LOW);
    debug_hexrow(row, REGISTERS_COLUMN, registers.subspan(SID_CUTOFF_LOW, SID_VOICE_REGISTERS));
    debug_printf(row + 2, HEADING, "/%02X", sid_mute_byte27[chip]);
    debug_printf(row + 3, HEADING, "%02X/", sid_mute_byte28[chip]);
    for (int voice = 0; voice < SID_VOICES; ++voice) {
        // A voice's letter is a capital until it reaches the release stage: voice 1 shows B while
        // held and b afterwards.
        const bool held = sid_tone_stage[chip][voice] < SID_STAGE_RELEASE;
        debug_printf(row + 1 + voice, VALUES, "%c:", (held ? 'A' : 'a') + voice);
        debug_hexrow(row + 1 + voice, REGISTERS_COLUMN,
                     registers.subspan(voice * SID_VOICE_REGISTERS, SID_VOICE_REGISTERS));
    }
}

u8 debug_peek_c1541(u16 address) {
    return c1541_mem[address];
}

void show_drive(int row) {
    constexpr int LISTING_COLUMN = 36, ADDRESS_DIGITS = 4;
    debug_printf(row, HEADING, "6502: A=%02X X=%02X Y=%02X", m6502_a, m6502_x, m6502_y);
    // The row goes up before it is tested, which keeps the first instruction off the register line
    // and the last one on LAST_ROW. The u16 address wraps from 0xFFFF to 0.
    for (u16 address = m6502_pc; ++row <= LAST_ROW;) {
        std::array<char, DEBUG_LINE_SIZE> text;
        const u16 next = debug_dasm_any(text, address, debug_peek_c1541);
        debug_printf(row, LISTING_COLUMN, "%04X: %s", address, text.data());
        if (address == m6502_pc) debug_hilight(row, LISTING_COLUMN, ADDRESS_DIGITS);
        address = next;
    }
}

// The drive gets the rows that the chips leave, if any.
void show_sids_and_drive() {
    sid_mute();
    debug_printf(2, HEADING, "SID x%d:", sid_chips());
    int row = FIRST_SID_ROW;
    // Each chip takes four rows from row 3 on. After one the drive starts at row 7, after two at
    // row 11; after three the row is 15 and the drive is left out.
    for (int chip = 0; chip < sid_chips(); ++chip, row += SID_ROWS) debug_info_sid(chip, row);
    if (row < LAST_ROW && !disc_disabled) show_drive(row);
}

// ---- Graphics

constexpr int GRAFX_MODE_PAIRS = 2;
constexpr int PAIR_W = 2, PAIR_MASK = 3, FIRST_PAIR_SHIFT = GRAFX_BYTE_W - PAIR_W;
constexpr std::array<Pixel, 4> grafx_show2b{0x000000, 0x0080FF, 0xFF8000, 0xFFFFFF};

// In pairs, the highest two bits come first and each pair colours two pixels: 0x1B is 00 01 10 11
// and picks entries 0, 1, 2, 3. Inversion happens before that, so it turns them into 3, 2, 1, 0.
void draw_byte(Pixel* pixels, u8 bits, int mode) {
    if (mode & GRAFX_MODE_INVERSE) bits = ~bits;
    if (mode & GRAFX_MODE_PAIRS)
        for (int x = 0; x < GRAFX_BYTE_W; x += PAIR_W)
            pixels[x] = pixels[x + 1] = grafx_show2b[bits >> (FIRST_PAIR_SHIFT - x) & PAIR_MASK];
    else
        grafx_draw_bits(pixels, bits);
}

} // namespace

void debug_info(int page) {
    // Must come before the printing, or the CIAs' counters could be those of an earlier cycle.
    cycles_sync();
    show_memory();
    if (page & 1) {
        show_sids_and_drive();
    } else {
        show_cias();
        show_vicii();
    }
}

u8 debug_pook(bool mode, u16 address) {
    // The page's pointer is indexed with the whole address, not its low byte, so the tables must
    // hold pointers set back by the page's start: 0xE123 reads element 0xE123 of entry 0xE1.
    return mode ? mmu_rom[address >> 8][address] : mmu_ram[address >> 8][address];
}

int grafx_mask() {
    return ADDRESS_MASK;
}

u8 grafx_peek(int address) {
    return mem_ram[u16(address)];
}

void grafx_poke(int address, u8 value) {
    mem_ram[u16(address)] = value;
}

int grafx_size(int count) {
    return count * GRAFX_BYTE_W;
}

// Draws a column one byte wide, each byte a line below the last. From 0xFFFE, four bytes come from
// 0xFFFE, 0xFFFF, 0 and 1, and the result is 2, the address that follows.
int grafx_show(Pixel* pixels, int stride, int count, int address, int mode) {
    for (int i = 0; i < count; ++i) draw_byte(pixels + i * stride, grafx_peek(address + i), mode);
    return u16(address + count);
}

// The colours, and below them the sprites in two rows.
void grafx_info(Pixel* pixels, int stride, int mode) {
    constexpr int SWATCH_W = 6, SPRITE_W = 24, SPRITE_H = 21, SPRITES_ACROSS = 4;
    Pixel* const corner =
        grafx_draw_palette(pixels, stride, video_clut, SWATCH_W) - SPRITES_ACROSS * SPRITE_W;
    for (int n = 0; n < VICII_SPRITES; ++n) {
        const u8* data = vicii_memory + vicii_attrib[VICII_SPRITE_POINTERS + n] * VICII_SPRITE_BLOCK;
        // Sprite 5, for example, lands 21 lines down and 24 pixels to the right of the corner.
        Pixel* const sprite = corner + n / SPRITES_ACROSS * SPRITE_H * stride + n % SPRITES_ACROSS * SPRITE_W;
        for (int y = 0; y < SPRITE_H; ++y)
            for (int x = 0; x < SPRITE_W; x += GRAFX_BYTE_W)
                draw_byte(sprite + y * stride + x, *data++, mode);
    }
}
