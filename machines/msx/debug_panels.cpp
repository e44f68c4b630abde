// What the debugger shows of the MSX: two pages of hardware state, video RAM as its second memory, and
// the colours and sprites beside the graphics view.
#include "devices/playcity/playcity.h"
#include "devices/psg/psg.h"
#include "devices/wd1793/wd1793.h"
#include "framework/debugger/grafx.h"
#include "framework/debugger/hardware_panel.h"
#include "framework/framework.h"
#include "framework/helpers/digits.h"
#include "framework/video/video_frame.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/cmos.h"
#include "machines/msx/optional_roms.h"
#include "machines/msx/ports.h"
#include "machines/msx/raster.h"
#include "machines/msx/scc.h"
#include "machines/msx/vdp_colours.h"
#include "machines/msx/vdp_commands.h"
#include "machines/msx/vdp_sprites.h"

namespace {

constexpr int HEADING = DEBUG_INFO_COLUMN, VALUES = DEBUG_VALUE_COLUMN;
constexpr int THREE_DIGITS = 0xFFF; // what a field of three hexadecimal digits can show

// The processor's 64 KB, and each byte drawn as its eight pixels.
constexpr int GRAFX_BYTE_W = 8;

// One digit for five bits.
constexpr int BIG_DIGIT_MASK = 31;

char debug_bigdigit(u32 value) {
    return "0123456789ABCDEFGHIJKLMNOPQRSTUV"[value & BIG_DIGIT_MASK];
}

char debug_bigshiny(u32 value) {
    return char(debug_bigdigit(value) | DEBUG_INVERSE);
}

// ---- Both pages

constexpr int BANKS_SHOWN = 4, BANK_W = 4;                       // ":B12" for each
constexpr int NEO_8K_BANKS = 6, NEO_LABEL_W = 2, NEO_BANK_W = 3; // "1:" and then "B12" for each

// The variants' banks have up to thirteen bits, the highest five of them in one digit.
void show_mapper() {
    if (!cart_has_mapper()) {
        debug_printf(0, HEADING, "MAP:   - --:--:--:--");
    } else if (cart_misc == CART_UNMARKED) {
        debug_printf(0, HEADING, "MAP:   %c %02X:%02X:%02X:%02X", debug_bigdigit(cart_id), u8(cart_bank[0]),
                     u8(cart_bank[1]), u8(cart_bank[2]), u8(cart_bank[3]));
    } else if (cart_misc == CART_NEO_8K) {
        debug_printf(0, HEADING, "1:");
        for (int i = 0; i < NEO_8K_BANKS; ++i)
            debug_printf(0, HEADING + NEO_LABEL_W + NEO_BANK_W * i, "%c%02X",
                         debug_bigshiny(cart_bank[i] >> 8), u8(cart_bank[i]));
    } else {
        debug_printf(0, HEADING, "%c:--", debug_bigdigit(cart_misc));
        for (int i = 0; i < BANKS_SHOWN; ++i)
            debug_printf(0, VALUES + BANK_W * i, ":%c%02X", debug_bigdigit(cart_bank[i] >> 8),
                         u8(cart_bank[i]));
    }
}

void show_memory() {
    show_mapper();
    debug_printf(1, VALUES, "PIO%c %02X:%02X:%02X:%02X", debug_sign(cart_inserted()), pio_port_a, pio_port_b,
                 pio_port_c, pio_control);
    debug_printf(2, VALUES, "RAM%c %02X:%02X:%02X:%02X", ram_map ? '+' : '-', ram_cfg[0], ram_cfg[1],
                 ram_cfg[2], ram_cfg[3]);
}

// ---- The first page: kanji ROM, disc interface and VDP

constexpr int KANJI_ADDRESS_MASK = 0x3FFFF; // the font's 256 KB
constexpr int MOTOR_SHOWN = 0x80;           // beside the drive's number

void show_interfaces() {
    const char levels = kanji_rom[0] ? '-' : kanji_has_jis2() ? '2' : '1';
    debug_printf(3, HEADING, "    IO:%02X JIS%c:%05X", ioctl_flags, levels, kanji_p & KANJI_ADDRESS_MASK);
    debug_printf(4, HEADING, "DSK:");
    debug_printf(5, VALUES, "%02X%02X%02X--%02X%02X-- %c", diskette_command, diskette_track, diskette_sector,
                 diskette_side, u8(diskette_motor * MOTOR_SHOWN + diskette_drive),
                 debug_sign(diskette_length));
}

const char* mode_name(int mode) {
    constexpr std::array GRAPHIC_NAMES = {"G1", "G2", "G3", "G4", "G5", "G6", "??", "G7"};
    if (mode & MODE_M2) return "MC";
    if (mode & MODE_M1) return mode & MODE_M4 ? "T2" : "T1";
    return GRAPHIC_NAMES[mode];
}

// The control registers from `first` to `last`, with the one last written highlighted.
void show_registers(int row, int first, int last) {
    debug_hexrows(row, VALUES, ByteView(vdp_table).subspan(first, last - first + 1), vdp_table_last - first);
}

void show_command() {
    constexpr std::array NAMES = {"STOP", "STOP", "STOP", "STOP", "TEST", "PSET", "SRCH", "LINE",
                                  "LMMV", "LMMM", "LMCM", "LMMC", "HMMV", "HMMM", "YMMM", "HMMC"};
    const u8 flags = vdp_state[VDP_STATUS2];
    debug_printf(14, VALUES, "%s %03X%c%03X%c%03X", NAMES[int(vdp_blit_command())],
                 vdp_blit_sx & THREE_DIGITS, debug_sign(flags & S2_EXECUTING), vdp_blit_dx & THREE_DIGITS,
                 debug_sign(flags & S2_TRANSFER_READY), vdp_blit_nx & THREE_DIGITS);
}

void show_v9958() {
    debug_printf(11, HEADING, "+%02X", vdp_table[VDP_MODE25] & R25_BITS);
    debug_printf(12, HEADING, "%02X%d", vdp_table[VDP_SCROLL_COLUMNS] & R26_COLUMNS,
                 vdp_table[VDP_SCROLL_DOTS] & R27_DOTS);
    if (vdp_table_last == VDP_MODE25) debug_hilight2(11, HEADING + 1);
    if (vdp_table_last == VDP_SCROLL_COLUMNS) debug_hilight2(12, HEADING);
    if (vdp_table_last == VDP_SCROLL_DOTS) debug_hilight(12, HEADING + BYTE_DIGITS, 1);
}

// The first generation has eight control registers; one row shows the first eight status registers.
constexpr int TMS9918_REGISTERS = 8, STATUS_SHOWN = 8;
constexpr int RASTER_MASK = 0x1FF; // three digits of the line counter

void show_vdp() {
    const int mode = vdp_screen_mode();
    const auto digit = [mode](int bit) { return mode & bit ? 1 : 0; };
    debug_printf(6, HEADING, "VDP: V%cS%c %d%d%d%d%d [%s]", debug_sign(vdp_table[VDP_MODE1] & R1_DISPLAY),
                 debug_sign(!(vdp_table[VDP_MODE8] & R8_NO_SPRITES)), digit(MODE_M5), digit(MODE_M4),
                 digit(MODE_M3), digit(MODE_M2), digit(MODE_M1), mode_name(mode));
    debug_printf(7, VALUES, "%04X:%02X   %02X:%03X", vdp_where, vdp_latch,
                 u8(video_pos_x / VDP_HALF_DOTS_PER_TICK), vdp_raster & RASTER_MASK);
    if (type_id == TYPE_MSX) {
        debug_hexrow(8, VALUES, ByteView(vdp_table).first(TMS9918_REGISTERS));
        debug_printf(9, VALUES, "STATUS: %02X", vdp_state[VDP_STATUS0]);
        return;
    }
    show_registers(8, VDP_MODE0, VDP_SCROLL_Y);
    debug_printf(10, HEADING, "%02X=", vdp_raster_add8);
    show_registers(11, VDP_SX, VDP_CMR);
    debug_hexrows(13, VALUES, ByteView(vdp_state).first(STATUS_SHOWN),
                  vdp_table[VDP_STATUS_INDEX] & STATUS_NUMBER_MASK);
    show_command();
    if (type_id == TYPE_MSX2_PLUS) show_v9958();
}

// ---- The second page: clock and sound chips

// A row for each block; the three common registers follow the last.
void show_clock() {
    const auto digit = [](int index) { return cmos_table[index] & NIBBLE; };
    const auto field = [digit](int units) { return digit(units + 1) << NIBBLE_BITS | digit(units); };
    debug_printf(3, HEADING, "RTC:  %02X/%02X %02X:%02X:%02X", field(CMOS_MONTH), field(CMOS_DAY),
                 field(CMOS_HOUR), field(CMOS_MINUTE), field(CMOS_SECOND));
    for (int index = 0; index < CMOS_REGISTERS; ++index) {
        const int block = std::min(index / CMOS_BLOCK_SIZE, CMOS_BLOCKS - 1),
                  column = VALUES + index - block * CMOS_BLOCK_SIZE;
        debug_printf(4 + block, column, "%X", digit(index));
        if (index == cmos_index) debug_hilight(4 + block, column, 1);
    }
    debug_printf(4, VALUES + CMOS_BLOCK_SIZE + 1, "%02d", cmos_count);
}

// The periods, the volumes and the enable bits.
constexpr int SCC_CONTROLS = SCC_ENABLE + 1 - SCC_PERIODS;

void show_sound() {
    debug_printf(8, HEADING, "PSG:");
    debug_printf(9, HEADING, "1ST");
    debug_hexrows(8, VALUES, psg_table, psg_index & (PSG_REGISTERS - 1));
    debug_printf(11, HEADING, "2ND%c", debug_sign(!playcity_disabled));
    debug_hexrows(11, VALUES, playcity_table[0], playcity_index[0] & (PSG_REGISTERS - 1));

    debug_printf(13, HEADING, "SCC%c", sccplus_ready ? '+' : '-');
    debug_hexrows(13, VALUES, ByteView(sccplus_table).subspan(SCC_PERIODS, SCC_CONTROLS));
    debug_printf(14, HEADING, "%02X--", sccplus_table[SCC_DEFORMATION]);
    if (sccplus_debug) debug_printf(14, HEADING + BYTE_DIGITS, "%02X", sccplus_table[SCC_MODE]);
}

// ---- Video RAM

// The dump has room for the half that R#14 points into.
u8& dumped_video_byte(u16 address) {
    return vdp_ram[address + (vdp_table[VDP_RAM_BANK] & R14_UPPER_HALF ? VDP_RAM_HALF : 0)];
}

constexpr int SHEET_SPRITE = 16, SHEET_COLUMNS = 8; // pixels a side, and sprites in a band
constexpr int WHITE = 15;                           // the paper of an inverted sheet

// Every sprite is shown as a big one, whatever their size is.
void draw_sprite(Pixel* corner, int stride, int sprite, Pixel paper) {
    const int pattern =
        vdp_map_sg1 +
        PATTERN_SIZE * (vdp_byte(vdp_sprite_attributes(sprite) + SPRITE_PATTERN) & BIG_SPRITE_NUMBER);
    for (int y = 0; y < SHEET_SPRITE; ++y) {
        const Pixel ink = video_clut[vdp_sprite_colour(sprite, y) & VDP_COLOUR_CODE];
        for (int half = 0; half < 2; ++half)
            grafx_draw_bits(corner + y * stride + half * GRAFX_BYTE_W,
                            vdp_byte(pattern + half * SHEET_SPRITE + y), paper, ink);
    }
}

} // namespace

void debug_info(int page) {
    show_memory();
    if (page & 1) {
        show_clock();
        show_sound();
    } else {
        show_interfaces();
        show_vdp();
    }
}

u8 debug_pook(bool mode, u16 address) {
    return mode ? dumped_video_byte(address) : z80_peek(address);
}

void debug_poke_video(u16 address, u8 value) {
    dumped_video_byte(address) = value;
}

int grafx_mask() {
    return debug_mode ? VDP_RAM_MASK : ADDRESS_MASK;
}

u8 grafx_peek(int address) {
    return debug_mode ? vdp_ram[address & VDP_RAM_MASK] : z80_peek(u16(address));
}

void grafx_poke(int address, u8 value) {
    if (debug_mode)
        vdp_ram[address & VDP_RAM_MASK] = value;
    else
        z80_poke(u16(address), value);
}

int grafx_size(int count) {
    return count * GRAFX_BYTE_W;
}

int grafx_show(Pixel* pixels, int stride, int count, int address, int mode) {
    return grafx_show_mono(pixels, stride, count, address, mode);
}

void grafx_info(Pixel* pixels, int stride, int mode) {
    Pixel* const below = grafx_draw_palette(pixels, stride, std::span(video_clut).first(VDP_PALETTE_COLOURS));
    Pixel* const sheet = below - SHEET_COLUMNS * SHEET_SPRITE;
    const Pixel paper = video_clut[mode & GRAFX_MODE_INVERSE ? WHITE : 0];
    for (int sprite = 0; sprite < VDP_SPRITES; ++sprite) {
        const int x = sprite % SHEET_COLUMNS * SHEET_SPRITE, y = sprite / SHEET_COLUMNS * SHEET_SPRITE;
        draw_sprite(sheet + y * stride + x, stride, sprite, paper);
    }
}
