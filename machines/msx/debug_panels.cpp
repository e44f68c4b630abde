// What the debugger shows of the MSX: two pages of hardware state, video RAM as its second memory, and
// the colours and sprites beside the graphics view.
#include "devices/playcity/playcity.h"
#include "devices/psg/psg.h"
#include "devices/wd1793/wd1793.h"
#include "framework/debugger/grafx.h"
#include "framework/debugger/hardware_panel.h"
#include "framework/framework.h"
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

char debug_bigdigit(u32 value) {
    return "0123456789ABCDEFGHIJKLMNOPQRSTUV"[value & 31];
}

char debug_bigshiny(u32 value) {
    return char(debug_bigdigit(value) | DEBUG_INVERSE);
}

// ---- Both pages

// The variants' banks have up to thirteen bits, the highest five of them in one digit.
void show_mapper() {
    if (!cart_has_mapper()) {
        debug_printf(0, HEADING, "MAP:   - --:--:--:--");
    } else if (cart_misc == CART_UNMARKED) {
        debug_printf(0, HEADING, "MAP:   %c %02X:%02X:%02X:%02X", debug_bigdigit(cart_id), u8(cart_bank[0]),
                     u8(cart_bank[1]), u8(cart_bank[2]), u8(cart_bank[3]));
    } else if (cart_misc == CART_NEO_8K) {
        debug_printf(0, HEADING, "1:");
        for (int i = 0; i < 6; ++i)
            debug_printf(0, HEADING + 2 + 3 * i, "%c%02X", debug_bigshiny(cart_bank[i] >> 8),
                         u8(cart_bank[i]));
    } else {
        debug_printf(0, HEADING, "%c:--", debug_bigdigit(cart_misc));
        for (int i = 0; i < 4; ++i)
            debug_printf(0, VALUES + 4 * i, ":%c%02X", debug_bigdigit(cart_bank[i] >> 8), u8(cart_bank[i]));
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

void show_interfaces() {
    const char levels = kanji_rom[0] ? '-' : kanji_has_jis2() ? '2' : '1';
    debug_printf(3, HEADING, "    IO:%02X JIS%c:%05X", ioctl_flags, levels, kanji_p & 0x3FFFF);
    debug_printf(4, HEADING, "DSK:");
    debug_printf(5, VALUES, "%02X%02X%02X--%02X%02X-- %c", diskette_command, diskette_track, diskette_sector,
                 diskette_side, u8(diskette_motor * 128 + diskette_drive), debug_sign(diskette_length));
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
    debug_printf(14, VALUES, "%s %03X%c%03X%c%03X", NAMES[int(vdp_blit_command())], vdp_blit_sx & 0xFFF,
                 debug_sign(flags & S2_EXECUTING), vdp_blit_dx & 0xFFF, debug_sign(flags & S2_TRANSFER_READY),
                 vdp_blit_nx & 0xFFF);
}

void show_v9958() {
    debug_printf(11, HEADING, "+%02X", vdp_table[VDP_MODE25] & 0x7F);
    debug_printf(12, HEADING, "%02X%d", vdp_table[VDP_SCROLL_COLUMNS] & 0x3F, vdp_table[VDP_SCROLL_DOTS] & 7);
    if (vdp_table_last == VDP_MODE25) debug_hilight2(11, HEADING + 1);
    if (vdp_table_last == VDP_SCROLL_COLUMNS) debug_hilight2(12, HEADING);
    if (vdp_table_last == VDP_SCROLL_DOTS) debug_hilight(12, HEADING + 2, 1);
}

void show_vdp() {
    const int mode = vdp_screen_mode();
    const auto digit = [mode](int bit) { return mode & bit ? 1 : 0; };
    debug_printf(6, HEADING, "VDP: V%cS%c %d%d%d%d%d [%s]", debug_sign(vdp_table[VDP_MODE1] & R1_DISPLAY),
                 debug_sign(!(vdp_table[VDP_MODE8] & R8_NO_SPRITES)), digit(MODE_M5), digit(MODE_M4),
                 digit(MODE_M3), digit(MODE_M2), digit(MODE_M1), mode_name(mode));
    debug_printf(7, VALUES, "%04X:%02X   %02X:%03X", vdp_where, vdp_latch,
                 u8(video_pos_x / VDP_HALF_DOTS_PER_TICK), vdp_raster & 0x1FF);
    if (type_id == TYPE_MSX) {
        debug_hexrow(8, VALUES, ByteView(vdp_table).first(8));
        debug_printf(9, VALUES, "STATUS: %02X", vdp_state[VDP_STATUS0]);
        return;
    }
    show_registers(8, VDP_MODE0, VDP_SCROLL_Y);
    debug_printf(10, HEADING, "%02X=", vdp_raster_add8);
    show_registers(11, VDP_SX, VDP_CMR);
    debug_hexrows(13, VALUES, ByteView(vdp_state).first(8), vdp_table[VDP_STATUS_INDEX] & 15);
    show_command();
    if (type_id == TYPE_MSX2_PLUS) show_v9958();
}

// ---- The second page: clock and sound chips

// A row for each block; the three common registers follow the last.
void show_clock() {
    const auto digit = [](int index) { return cmos_table[index] & 15; };
    const auto field = [digit](int units) { return digit(units + 1) << 4 | digit(units); };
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

void show_sound() {
    debug_printf(8, HEADING, "PSG:");
    debug_printf(9, HEADING, "1ST");
    debug_hexrows(8, VALUES, psg_table, psg_index & 15);
    debug_printf(11, HEADING, "2ND%c", debug_sign(!playcity_disabled));
    debug_hexrows(11, VALUES, playcity_table[0], playcity_index[0] & 15);

    debug_printf(13, HEADING, "SCC%c", sccplus_ready ? '+' : '-');
    debug_hexrows(13, VALUES, ByteView(sccplus_table).subspan(SCC_PERIODS, 16));
    debug_printf(14, HEADING, "%02X--", sccplus_table[SCC_DEFORMATION]);
    if (sccplus_debug) debug_printf(14, HEADING + 2, "%02X", sccplus_table[SCC_MODE]);
}

// ---- Video RAM

// The dump has room for the half that R#14 points into.
u8& dumped_video_byte(u16 address) {
    return vdp_ram[address + (vdp_table[VDP_RAM_BANK] & R14_UPPER_HALF ? VDP_RAM_HALF : 0)];
}

constexpr int SHEET_SPRITE = 16, SHEET_COLUMNS = 8; // pixels a side, and sprites in a band

// Every sprite is shown as a big one, whatever their size is.
void draw_sprite(Pixel* corner, int stride, int sprite, Pixel paper) {
    const int pattern = vdp_map_sg1 + 8 * (vdp_byte(vdp_sprite_attributes(sprite) + SPRITE_PATTERN) & 0xFC);
    for (int y = 0; y < SHEET_SPRITE; ++y) {
        const Pixel ink = video_clut[vdp_sprite_colour(sprite, y) & 15];
        for (int half = 0; half < 2; ++half)
            grafx_draw_bits(corner + y * stride + half * 8, vdp_byte(pattern + half * SHEET_SPRITE + y),
                            paper, ink);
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
    return debug_mode ? VDP_RAM_MASK : 0xFFFF;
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
    return count * 8;
}

int grafx_show(Pixel* pixels, int stride, int count, int address, int mode) {
    return grafx_show_mono(pixels, stride, count, address, mode);
}

void grafx_info(Pixel* pixels, int stride, int mode) {
    Pixel* const below = grafx_draw_palette(pixels, stride, std::span(video_clut).first(VDP_PALETTE_COLOURS));
    Pixel* const sheet = below - SHEET_COLUMNS * SHEET_SPRITE;
    const Pixel paper = video_clut[mode & GRAFX_MODE_INVERSE ? 15 : 0];
    for (int sprite = 0; sprite < VDP_SPRITES; ++sprite) {
        const int x = sprite % SHEET_COLUMNS * SHEET_SPRITE, y = sprite / SHEET_COLUMNS * SHEET_SPRITE;
        draw_sprite(sheet + y * stride + x, stride, sprite, paper);
    }
}
