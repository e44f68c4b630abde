// The VDP's four ports, its registers and the table addresses that follow from them.
#include "machines/msx/vdp.h"

#include <utility>

#include "cpu/z80/z80.h"
#include "framework/config/settings.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"
#include "machines/common/machine.h"
#include "machines/msx/memory.h"
#include "machines/msx/model.h"
#include "machines/msx/raster.h"
#include "machines/msx/vdp_colours.h"
#include "machines/msx/vdp_commands.h"
#include "machines/msx/vdp_sprites.h"

namespace {

// Turns port traffic into register changes and video RAM accesses, and keeps the values that the
// display takes from the registers. Direct and indirect register writes meet in vdp_table_send,
// which stores the value, acts on it and, where it may move a table, has vdp_update work the
// addresses out again. Data accesses go through next_byte and share its address counter with the
// control port. Reads run one byte ahead through vdp_latch. vdp_reset and vdp_restore rebuild
// everything derived after the registers were changed in bulk.
constexpr int REGISTER_MASK = 0x3F, BANK_MASK = 7, BANK_SHIFT = 14;
constexpr u8 CONTROL_REGISTER = 0x80, CONTROL_WRITING = 0x40; // in the second byte of a pair
constexpr u8 PORT_MIRROR = 0x04;

// Where each table's register lands in the address, and the boundaries the tables keep.
constexpr int NAME_SHIFT = 10, COLOUR_SHIFT = 6, COLOUR_HIGH_SHIFT = 14, PATTERN_SHIFT = 11;
constexpr int SPRITE_SHIFT = 7, SPRITE_HIGH_SHIFT = 15;
constexpr int COLOUR_HIGH_MASK = 7, SPRITE_HIGH_MASK = 3;
constexpr int ALIGN_1K = 0x1FC00, ALIGN_2K = 0x1F800, ALIGN_8K = 0x1E000, ALIGN_32K = 0x18000;
constexpr int WITHIN_64 = 0x3F, WITHIN_2K = 0x7FF, WITHIN_8K = 0x1FFF;
constexpr int BITMAP_LINE_BITS = 0x1F, BITMAP_LINE_SHIFT = 3, BITMAP_LINE_LOW = 7; // R#2 masks the high bits

// Sprites a line can show in sprite mode 1 and in sprite mode 2.
constexpr int SPRITES_PER_LINE_CLASSIC = 4, SPRITES_PER_LINE = 8;

constexpr u8 BLINK_PERIOD_MASK = 0x0F, BLINK_PERIOD_SHIFT = 4; // R#13: on time high, off time low
constexpr u8 NO_DATA = 0xFF;

// The bits that the TMS9918's registers have.
constexpr std::array<u8, 8> TMS9918_MASKS = {0x02, 0xFB, 0x0F, 0xFF, 0x07, 0x7F, 0x07, 0xFF};

u32 vdp_smash = 0; // main_t at the last write to the data port

// ---- What follows from the registers

VdpMemory memory_of(int mode) {
    // M3 with M4 is LINEAR and M3 with M5 is INTERLEAVED, but M1 with M4 is still CLASSIC.
    // next_byte relies on this to decide whether the address carries into the bank.
    if (mode & (MODE_M1 | MODE_M2) || !(mode & (MODE_M4 | MODE_M5))) return VdpMemory::CLASSIC;
    return mode & MODE_M3 && mode & MODE_M5 ? VdpMemory::INTERLEAVED : VdpMemory::LINEAR;
}

// In the later modes the low bits of a table's register mask the offset instead of adding to it.
void vdp_update() {
    vdp_memtype = memory_of(vdp_screen_mode());

    const int names = vdp_table[VDP_NAME_TABLE] << NAME_SHIFT;
    vdp_map_pn1 = names & ALIGN_2K;
    vdp_bit_bm1 = names & VDP_NAME_PAGE;
    vdp_map_pn2 = names & ALIGN_8K;
    vdp_map_bm4 = names & ALIGN_32K;
    vdp_map_bm8 = names & VDP_BITMAP_PAGE;
    vdp_bit_bmp = (vdp_table[VDP_NAME_TABLE] & BITMAP_LINE_BITS) << BITMAP_LINE_SHIFT | BITMAP_LINE_LOW;

    vdp_map_ct1 = vdp_table[VDP_COLOUR_TABLE] << COLOUR_SHIFT |
                  (vdp_table[VDP_COLOUR_TABLE_HIGH] & COLOUR_HIGH_MASK) << COLOUR_HIGH_SHIFT;
    vdp_map_ct2 = vdp_map_ct1 & ALIGN_8K;
    // With the high register 0, 0xFF in the colour table register gives base 0x2000 and mask
    // 0x1FFF, a full 8 KB. 0x9F gives the same base but mask 0x07FF, so that the offset repeats
    // every 2 KB.
    vdp_bit_ct2 = (vdp_map_ct1 & WITHIN_8K) | WITHIN_64;

    vdp_map_pg1 = vdp_table[VDP_PATTERN_TABLE] << PATTERN_SHIFT & VDP_RAM_MASK;
    vdp_map_pg2 = vdp_map_pg1 & ALIGN_8K;
    vdp_bit_pg2 = (vdp_map_pg1 & WITHIN_8K) | WITHIN_2K;

    vdp_map_sa1 = vdp_table[VDP_SPRITE_TABLE] << SPRITE_SHIFT |
                  (vdp_table[VDP_SPRITE_TABLE_HIGH] & SPRITE_HIGH_MASK) << SPRITE_HIGH_SHIFT;
    vdp_map_sa2 = vdp_map_sa1 & ALIGN_1K;
    vdp_map_sg1 = vdp_table[VDP_SPRITE_PATTERNS] << PATTERN_SHIFT & VDP_RAM_MASK;

    const bool big = vdp_table[VDP_MODE1] & R1_BIG_SPRITES;
    vdp_sprite1 = big ? BIG_SPRITE_NUMBER : SMALL_SPRITE_NUMBER;
    vdp_spritel = big ? BIG_SPRITE_SIZE : SMALL_SPRITE_SIZE;
    vdp_finalraster = vdp_table[VDP_MODE9] & R9_212_LINES ? TALL_DISPLAY_LINES : SHORT_DISPLAY_LINES;
    // Comes after vdp_memtype is set, since the sprite limit is chosen by it.
    vdp_reload();
}

// ---- Control and status registers

void request(int line, bool raised) {
    // Each source has its own bit, so dropping one request leaves the other standing.
    z80_irq = raised ? z80_irq | line : z80_irq & ~line;
}

void vdp_table_send(int number, u8 value) {
    if (type_id == TYPE_MSX) {
        // The TMS9918 decodes three bits of the number, so register 9 lands in register 1, and
        // absent bits read as 0.
        number &= TMS9918_MASKS.size() - 1;
        value &= TMS9918_MASKS[number];
    } else if (number > VDP_CMR) {
        return;
    }
    const u8 previous = vdp_table[number];
    vdp_table[number] = value;
    vdp_table_last = number;

    switch (number) {
    case VDP_MODE0:
    case VDP_SCROLL_Y:
        if (!(vdp_table[VDP_MODE0] & R0_LINE_IRQ)) request(VDP_IRQ_LINE, false);
        break;
    case VDP_MODE1:
        // The flag may have been up while interrupts were off; enabling them then raises the
        // request at once, and disabling them withdraws it.
        if (vdp_state[VDP_STATUS0] & S0_FRAME) request(VDP_IRQ_FRAME, value & R1_FRAME_IRQ);
        break;
    case VDP_PALETTE_INDEX: vdp_palette_select(previous); break;
    case VDP_INTERRUPT_LINE: request(VDP_IRQ_LINE, false); break;
    case VDP_MODE25:
    case VDP_SCROLL_COLUMNS:
    case VDP_SCROLL_DOTS:
        if (type_id != TYPE_MSX2_PLUS) vdp_table[number] = 0;
        break;
    case VDP_CLR: vdp_blit_receive(); break;
    case VDP_CMR: vdp_blit_launch(); break;
    }

    const bool shapes_display = number < VDP_COLOURS || (number > VDP_MODE8 && number < VDP_BLINK_COLOURS);
    if (value != previous && (shapes_display || number == VDP_RAM_BANK)) vdp_update();
}

void indirect_send(u8 value) {
    u8& index = vdp_table[VDP_REGISTER_INDEX];
    const int number = index & REGISTER_MASK;
    // The index register cannot be changed through itself, yet the index still steps past it.
    // After 63 comes 0.
    if (number != VDP_REGISTER_INDEX) vdp_table_send(number, value);
    if (!(index & R17_NO_INCREMENT)) index = (number + 1) & REGISTER_MASK;
}

u8 vdp_state_recv() {
    // A TYPE_MSX machine cannot write the register that selects this, so it stays at status 0.
    const int number = vdp_table[VDP_STATUS_INDEX] & STATUS_NUMBER_MASK;
    u8& status = vdp_state[number];
    // Taken before the side effects, so the program still sees the flags that its reading clears.
    u8 value = status;
    switch (number) {
    case VDP_STATUS0:
        request(VDP_IRQ_FRAME, false);
        status &= S0_SPRITE_NUMBER;
        break;
    case VDP_STATUS1:
        request(VDP_IRQ_LINE, false);
        status &= ~S1_LINE;
        if (type_id == TYPE_MSX2_PLUS) value |= S1_V9958;
        break;
    case VDP_STATUS2:
        if (!(status & S2_EXECUTING)) status &= ~S2_TRANSFER_READY;
        break;
    case VDP_COLLISION_Y:
        vdp_state[VDP_COLLISION_X] = 0;
        vdp_state[VDP_COLLISION_X + 1] = STATUS_X_PADDING;
        status = STATUS_Y_PADDING;
        break;
    case VDP_COLOUR_READ: vdp_blit_lmcm(); break;
    }
    return value;
}

// ---- Video RAM

// The byte at the address counter, which moves on. Only the later modes carry into R#14.
u8& next_byte() {
    u8& bank = vdp_table[VDP_RAM_BANK];
    // The reference is bound before the counter moves. From bank 2 and offset 0x3FFF it is address
    // 0xBFFF; then the later modes go on in bank 3, while CLASSIC wraps to the start of bank 2.
    u8& byte = vdp_byte((bank & BANK_MASK) << BANK_SHIFT | vdp_where);
    vdp_where = (vdp_where + 1) & VDP_WHERE_MASK;
    if (vdp_where == 0 && vdp_memtype != VdpMemory::CLASSIC) bank = (bank + 1) & BANK_MASK;
    return byte;
}

u8 vdp_ram_recv() {
    return next_byte();
}

void vdp_ram_send(u8 value) {
    next_byte() = value;
}

// While it is displaying, the TMS9918 now and then misses a byte that follows the last one too closely.
bool write_is_lost() {
    constexpr u32 UNLUCKY_TIMES = 0x3F, TOO_CLOSE = 25;
    // The low six bits of the clock stand in for chance: one time in 64 qualifies, and only if all
    // the other conditions hold too.
    return !(main_t & UNLUCKY_TIMES) && msx_is_plain() && !(vdp_raster_mode & MODE_BLANK) && multi_t == 0 &&
           session_fast <= 1 && main_t - vdp_smash <= TOO_CLOSE;
}

void data_send(u8 value) {
    vdp_which = VDP_NOTHING_PENDING;
    // A lost byte does not move the address counter either.
    if (!write_is_lost()) {
        // The written byte also fills the read-ahead latch, so a data read right after a write
        // returns it.
        vdp_latch = value;
        vdp_ram_send(value);
    }
    vdp_smash = main_t;
}

void control_send(u8 value) {
    if (vdp_which == VDP_NOTHING_PENDING) {
        vdp_which = value;
        return;
    }
    // Second byte of a pair. 0x55 then 0x87 puts 0x55 in register 7; 0x34 then 0x52 sets address
    // 0x1234 for writing.
    const u8 first = u8(std::exchange(vdp_which, VDP_NOTHING_PENDING));
    if (value & CONTROL_REGISTER) return vdp_table_send(value & REGISTER_MASK, first);
    vdp_where = (value << 8 | first) & VDP_WHERE_MASK;
    // An address set for reading fetches its first byte now, which leaves the counter one ahead.
    if (!(value & CONTROL_WRITING)) vdp_latch = vdp_ram_recv();
}

u8 without_mirror(u8 port) {
    return msx_is_plain() ? port : port & ~PORT_MIRROR;
}

} // namespace

void vdp_send(u8 port, u8 value) {
    switch (without_mirror(port)) {
    case VDP_PORT_DATA: data_send(value); break;
    case VDP_PORT_CONTROL: control_send(value); break;
    case VDP_PORT_PALETTE:
        if (type_id != TYPE_MSX) vdp_palette_send(value);
        break;
    case VDP_PORT_INDIRECT:
        if (type_id != TYPE_MSX) indirect_send(value);
        break;
    }
}

u8 vdp_recv(u8 port) {
    port = without_mirror(port);
    if (port != VDP_PORT_DATA && port != VDP_PORT_CONTROL) return NO_DATA;
    vdp_which = VDP_NOTHING_PENDING;
    // Hands out the byte fetched earlier and fetches the next. Like any access to the data port, a
    // read of either port also drops a half-finished control pair.
    return port == VDP_PORT_DATA ? std::exchange(vdp_latch, vdp_ram_recv()) : vdp_state_recv();
}

void vdp_reload() {
    // A limit already at VDP_SPRITES has been lifted, and is left so.
    if (vdp_legalsprites < VDP_SPRITES)
        vdp_legalsprites = vdp_memtype == VdpMemory::CLASSIC ? SPRITES_PER_LINE_CLASSIC : SPRITES_PER_LINE;
    const bool by_field = vdp_table[VDP_MODE9] & R9_ALTERNATE_PAGES;
    const bool even_page = by_field ? vdp_state[VDP_STATUS2] & S2_ODD_FIELD : vdp_flash < 0;
    // Without the page bit in the mask, a bitmap address falls in the even page.
    vdp_map_k32 = even_page ? VDP_RAM_MASK & ~VDP_BITMAP_PAGE : VDP_RAM_MASK;
}

// Register writes do not call this, so new table addresses count at once, but a new mode, blanking
// or sprite setting waits for the next call.
void vdp_mode_update() {
    vdp_raster_mode = vdp_screen_mode();
    if (!(vdp_table[VDP_MODE1] & R1_DISPLAY) || vdp_state[VDP_STATUS2] & S2_VERTICAL_RETRACE) {
        vdp_raster_mode += MODE_BLANK;
        vdp_blit_budget = VDP_BUDGET_BLANK;
    } else if (vdp_table[VDP_MODE8] & R8_NO_SPRITES || vdp_raster_mode & MODE_M1) {
        vdp_blit_budget = VDP_BUDGET_DISPLAY;
    } else {
        vdp_raster_mode += MODE_SPRITES;
        vdp_blit_budget = VDP_BUDGET_SPRITES;
    }
}

void vdp_frame() {
    constexpr int FRAMES_PER_UNIT = 10;
    const u8 periods = vdp_table[VDP_BLINK_PERIODS];
    if (vdp_flash >= 0) {
        // A period byte of 0x42 counts 40 frames down and then 20 up from -20. With a low half of
        // 0 the count settles at 0 and never turns negative.
        if (--vdp_flash <= 0) vdp_flash = -FRAMES_PER_UNIT * (periods & BLINK_PERIOD_MASK);
    } else if (++vdp_flash == 0) {
        vdp_flash = FRAMES_PER_UNIT * (periods >> BLINK_PERIOD_SHIFT);
    }
    vdp_state[VDP_STATUS2] &= ~S2_ODD_FIELD;
    if (video_interlaces) vdp_state[VDP_STATUS2] |= S2_ODD_FIELD;
}

void vdp_reset() {
    vdp_ram.fill(0);
    vdp_table.fill(0);
    vdp_state.fill(0);
    vdp_state[VDP_STATUS2] = S2_ALWAYS_SET;
    vdp_state[VDP_COLLISION_X + 1] = STATUS_X_PADDING;
    vdp_state[VDP_COLLISION_Y + 1] = STATUS_Y_PADDING;
    vdp_state[VDP_FOUND_X + 1] = STATUS_X_PADDING;
    vdp_smash = 0;
    vdp_where = 0;
    vdp_which = VDP_NOTHING_PENDING;
    // With the registers cleared the display is off, so the mode worked out next is a blank one.
    vdp_update();
    vdp_mode_update();
    vdp_palette_reset();
}

// Expects vdp_table and vdp_state to be loaded. The interrupt requests are not stored: they follow
// from each status flag together with its enable bit.
void vdp_restore(int x, int line) {
    vdp_where &= VDP_WHERE_MASK;
    request(VDP_IRQ_FRAME, vdp_state[VDP_STATUS0] & S0_FRAME && vdp_table[VDP_MODE1] & R1_FRAME_IRQ);
    request(VDP_IRQ_LINE, vdp_state[VDP_STATUS1] & S1_LINE && vdp_table[VDP_MODE0] & R0_LINE_IRQ);
    vdp_update();
    vdp_blit_restore();
    video_xlat_clut();
    vdp_raster_seek(x, line);
}
