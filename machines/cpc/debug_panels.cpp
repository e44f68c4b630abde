// The debugger's two pages of hardware state, and its view of memory as the Gate Array would show it.
#include "devices/dandanator/card.h"
#include "devices/psg/psg.h"
#include "framework/debugger/grafx.h"
#include "framework/debugger/hardware_panel.h"
#include "framework/framework.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/palette.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/ppi.h"
#include "machines/cpc/raster.h"

namespace {

// Prints the state of the emulated chips at fixed rows and columns, and turns memory bytes into
// pixels with the current screen mode and colours. The helpers behind debug_info print their
// values first and then highlight digits by position, so a change to a format string must be
// matched in the marks that follow it. The graphics view reads memory through debug_pook and
// colours through video_clut. Writes to memory go through grafx_poke alone.
constexpr int HEADING = DEBUG_INFO_COLUMN, VALUES = DEBUG_VALUE_COLUMN;
constexpr int SPRITE_POSITION_DIGITS = 0xFFF; // three hexadecimal digits, negative ones too

// ---- The general page

// Eight pairs of digits to a row. A number beyond the table marks whatever stands in the rows below it.
constexpr int PAIRS_PER_ROW = 8, PAIR_W = 2, FIELD_WITH_COLON_W = 3;

// With the CRTC's first row of 5, index 10 marks row 6, four columns into the values.
void mark_register(int first_row, int index) {
    debug_hilight2(first_row + index / PAIRS_PER_ROW, VALUES + index % PAIRS_PER_ROW * PAIR_W);
}

// One of a row's pairs with colons between them.
void mark_field(int row, int field, bool on) {
    if (on) debug_hilight2(row, VALUES + field * FIELD_WITH_COLON_W);
}

void show_gate_array() {
    // Indexed by screen mode; mode 3 has the pixel size of mode 1.
    constexpr int BITS_PER_PIXEL[] = {4, 2, 1, 2};
    debug_printf(0, HEADING, "GATE:");
    debug_hexrows(1, VALUES, ByteView(gate_table).first(GATE_PENS));
    debug_printf(3, VALUES, "%02X %1XBPP %02X:%02X:%02X", gate_table[GATE_BORDER],
                 BITS_PER_PIXEL[gate_status & GATE_MODE], gate_mcr, gate_ram, gate_rom);
    mark_register(1, gate_index);
}

void show_crtc() {
    const u8 column = u8((video_pos_x - VIDEO_VIEW_X) / PIXELS_PER_MICROSECOND);
    const u16 scanline = u16((video_pos_y - VIDEO_VIEW_Y) / 2 + 3);
    debug_printf(4, HEADING, "CRTC:      (%03dx%03d)", hsync_limit / 2, vsync_limit / 2);
    // Stopping before R16 leaves 16 registers, which exactly fill rows 5 and 6.
    debug_hexrows(5, VALUES, ByteView(crtc_table).first(R16_PEN_HIGH));
    debug_printf(7, VALUES, "%02X:%02X:%02X:%02X %04X", crtc_count_r4, irq_timer, column, crtc_count_r0,
                 crtc_address());
    debug_printf(8, VALUES, "%02X:%02X:%02X:%02X %04X", crtc_count_r9, crtc_count_r3y, crtc_count_r5,
                 crtc_count_r3x, scanline);
    mark_register(5, crtc_index);
    // Field numbers count the pairs printed above: on row 7, 0 is the row counter, 1 the interrupt
    // timer and 3 the character counter. The flags reach bit 11, so they must be passed as a bool
    // and not as a byte.
    mark_field(7, 0, crtc_status & CRTC_LAST_ROW);
    mark_field(7, 1, irq_delay);
    mark_field(7, 3, crtc_status & CRTC_LAST_COLUMN);
    mark_field(8, 0, crtc_status & CRTC_LAST_RASTER);
    mark_field(8, 1, crtc_status & CRTC_VSYNC);
    mark_field(8, 3, crtc_status & CRTC_HSYNC);
}

void show_sound_chip() {
    debug_printf(9, HEADING, "PSG:");
    // The remainder keeps the index inside the table, whatever number was selected.
    debug_hexrows(10, VALUES, psg_table, psg_index % PSG_REGISTERS);
    debug_printf(12, VALUES, "PIO: %02X:%02X:%02X:%02X", pio_port_a, pio_port_b, pio_port_c, pio_control);
}

char card_sign(int page) {
    bool reads_card = false;
    // Without a card the loop never runs, so the sign is that of false. Page pointers are offset
    // so that a full address indexes them, and the slot's pointer needs the same offset to compare
    // equal.
    for (int slot = 0; mem_dandanator && slot < DANDANATOR_SLOTS; ++slot)
        reads_card |= mmu_rom[page] == ReadPage(dandanator_slot(slot), page * BANK_SIZE);
    return debug_sign(reads_card);
}

void show_card() {
    debug_printf(13, HEADING, "DANDANATOR%c", debug_sign(mem_dandanator));
    const ByteView active = ByteView(dandanator_cfg).subspan(CARD_LATCH_SIZE);
    debug_printf(14, VALUES, "%02X:%02X:%02X:%02X %c%c%c%c", active[CARD_FLASH], active[CARD_SETUP],
                 active[CARD_ZONE0], active[CARD_ZONE1], card_sign(0), card_sign(1), card_sign(2),
                 card_sign(3));
}

// ---- The Plus's page

char lock_sign() {
    // While the unlocking sequence is under way the counter shows as a letter: 1 gives A, 3 gives
    // C.
    return plus_gate_enabled || !plus_gate_counter ? debug_sign(plus_gate_enabled)
                                                   : char('A' + plus_gate_counter - 1);
}

void show_asic() {
    const u8 dcsr = plus_bank[PLUS_BANK_DCSR];
    debug_printf(0, HEADING, "PLUS: M:%02X D:%02X I:%02X", plus_gate_mcr, dcsr, z80_irq);
    debug_printf(1, VALUES, "SSSL:%02X SCAN:%03X", plus_bank[PLUS_BANK_SSSL], crtc_line);
    debug_printf(2, VALUES, "SSSS:%04X PRI:%02X", mgetmm(plus_bank, PLUS_BANK_SSSS),
                 plus_bank[PLUS_BANK_PRI]);
    debug_printf(3, VALUES, "SSCR:%02X IVR:%02X %c", plus_bank[PLUS_BANK_SSCR], plus_bank[PLUS_BANK_IVR],
                 lock_sign());
    for (int channel = 0; channel < PLUS_DMA_CHANNELS; ++channel) {
        const ByteView registers = plus_dma_registers(channel);
        const DmaCounters& counters = plus_dma_regs[channel];
        debug_printf(4 + channel, HEADING, "DMA%d%c %04X:%03X.%02X/%02X", channel,
                     debug_sign(dcsr >> channel & 1), mgetii(registers, DMA_ADDRESS), counters.pause_count,
                     counters.prescaler_count, registers[DMA_PRESCALER]);
    }
}

void show_sprites() {
    // The zoom digit comes after two three-digit numbers, a comma and a colon, hence offset 8.
    constexpr int FIELD_W = 11, ZOOM_DIGIT = 8;
    for (int sprite = 0; sprite < PLUS_SPRITES; ++sprite) {
        const SpriteAttributes attributes = plus_sprite(sprite);
        // Two sprites share a row: sprite 5 lands on row 9, in the right-hand field.
        const int row = 7 + sprite / 2;
        const int column = HEADING + sprite % 2 * FIELD_W;
        debug_printf(row, column, "%03X,%03X:%X", attributes.x & SPRITE_POSITION_DIGITS,
                     attributes.y & SPRITE_POSITION_DIGITS, attributes.zoom);
        if (attributes.visible()) debug_hilight(row, column + ZOOM_DIGIT, 1);
    }
}

// ---- Graphics

constexpr int GRAFX_BYTE_W = 4;
constexpr u8 ALL_BITS = 0xFF;

// Three parts of one colour and one part of the other.
Pixel tint(Pixel main, Pixel other) {
    Pixel mix = 0;
    // Adding 3 rounds up. FF over 00 gives (765 + 3) / 4 = C0, and FF over FF gives 1023 / 4 = FF,
    // so no channel spills into the next.
    for (const int shift : {0, 8, 16}) mix |= (3 * u8(main >> shift) + u8(other >> shift) + 3) / 4 << shift;
    return mix;
}

// The view has room for only half of mode 2's pixels, so it blends each two.
Pixel grafx_pixel(u8 byte, int x) {
    // A byte is always four cells wide. Mode 0 has two pixels, each drawn twice; modes 1 and 3
    // share a table of four.
    const int mode = gate_mcr & MCR_MODE;
    if (mode == 0) return video_clut[gate_mode0[x / 2][byte]];
    if (mode != 2) return video_clut[gate_mode1[x][byte]];
    // Cell 0 blends bits 7 and 6, cell 3 bits 1 and 0, with the left pixel weighing more.
    return tint(video_clut[byte >> (7 - 2 * x) & 1], video_clut[byte >> (6 - 2 * x) & 1]);
}

void draw_sprites(Pixel* corner, int stride) {
    constexpr int PER_ROW = 8;
    for (int sprite = 0; sprite < PLUS_SPRITES; ++sprite) {
        // The corner is the top right one, so the buffer must have eight sprite widths to its
        // left. Sprite 9 starts one sprite down and seven widths left.
        Pixel* const cell = corner + (sprite / PER_ROW * stride + sprite % PER_ROW - PER_ROW) * SPRITE_SIDE;
        for (int y = 0; y < SPRITE_SIDE; ++y)
            for (int x = 0; x < SPRITE_SIDE; ++x)
                cell[y * stride + x] = video_clut[CLUT_SPRITES + plus_sprite_pen(sprite, y, x)];
    }
}

} // namespace

void debug_info(int page) {
    if (page & 1) {
        show_asic();
        show_sprites();
    } else {
        show_gate_array();
        show_crtc();
        show_sound_chip();
        show_card();
    }
}

u8 debug_pook(bool mode, u16 address) {
    // False reads the RAM pages directly, even where a ROM is selected for reading. The whole
    // address is the index because the page pointers already allow for the page's start.
    return mode ? z80_peek(address) : mmu_ram[address >> Z80_PAGE_BITS][address];
}

int grafx_mask() {
    return ADDRESS_MASK;
}

u8 grafx_peek(int address) {
    // The cast wraps addresses, so a view that runs past FFFF continues at 0000.
    return debug_pook(debug_mode, u16(address));
}

void grafx_poke(int address, u8 value) {
    z80_poke(u16(address), value);
}

int grafx_size(int count) {
    return count * GRAFX_BYTE_W;
}

int grafx_show(Pixel* pixels, int stride, int count, int address, int mode) {
    // Flipping the byte before it is decoded inverts the pen numbers, not the colours.
    const u8 inversion = mode & GRAFX_MODE_INVERSE ? ALL_BITS : 0;
    for (int i = 0; i < count; ++i) {
        const u8 byte = grafx_peek(address + i) ^ inversion;
        // Each byte gets a pixel row of its own, so the strip is count rows high.
        for (int x = 0; x < GRAFX_BYTE_W; ++x) pixels[i * stride + x] = grafx_pixel(byte, x);
    }
    // The next strip's address wraps too: FFF0 plus 20 hexadecimal gives 0010.
    return (address + count) & grafx_mask();
}

void grafx_info(Pixel* pixels, int stride, int) {
    const std::span colours(video_clut.data(), plus_fitted() ? CLUT_ENTRIES : GATE_PENS);
    // The palette comes first because it returns the corner from which the sprites are laid out.
    Pixel* const below = grafx_draw_palette(pixels, stride, colours);
    if (plus_fitted()) draw_sprites(below, stride);
}
