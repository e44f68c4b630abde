// The Spectrum's share of the debugger: the hardware panel, the memory dump and the graphics view.
#include "devices/dandanator/protocol.h"
#include "devices/playcity/playcity.h"
#include "framework/debugger/grafx.h"
#include "framework/debugger/hardware_panel.h"
#include "framework/framework.h"
#include "machines/zx/palette.h"
#include "machines/zx/raster.h"

namespace {

// Draws the machine's state as text at fixed rows of the debugger, and gives the graphics view its
// access to memory. debug_info draws the ULA and the PSG on every page, and the page's lowest bit
// then decides what fills the rows from 6 down. The panels only read the emulation's globals;
// grafx_poke is the one function here that writes to the machine.
constexpr int HEADING = DEBUG_INFO_COLUMN, VALUES = DEBUG_VALUE_COLUMN;

std::string contention_signs(const UlaClashPages& tables) {
    std::string signs;
    for (int page = 0; page < Z80_PAGES; ++page) signs += debug_sign(tables[page] != ULA_CLASH_NONE);
    return signs;
}

void show_ula() {
    constexpr int SCREEN_PAGE = 1, PORT_7FFD_COLUMN = VALUES + 11, PORT_1FFD_COLUMN = VALUES + 14;
    const int time = ula_frame_time();
    // In the ordinary layouts page 1 holds the screen's bank, so its table gives the wait that an
    // access would meet at this very moment.
    debug_printf(0, HEADING, "ULA:       (%05d:%d)", time, ula_clash_mreq[SCREEN_PAGE][u16(time)]);
    debug_printf(1, VALUES, "%04X:%02X %02X:--:--", ula_bitmap, u8(ula_bus), ula_v1);
    // The dashes stay for a port that the model lacks. They start 11 and 14 characters into the
    // row, which is where the two columns come from, so a change to the format above moves them
    // too.
    if (type_id != TYPE_48K) debug_printf(1, PORT_7FFD_COLUMN, "%02X", ula_v2);
    if (type_id == TYPE_PLUS3) debug_printf(1, PORT_1FFD_COLUMN, "%02X", ula_v3);
    debug_printf(2, VALUES, "MEM:%s IO:%s", contention_signs(ula_clash_mreq).c_str(),
                 contention_signs(ula_clash_iorq).c_str());
}

void show_ulaplus() {
    debug_printf(6, HEADING, "ULAPLUS%c", debug_sign(ulaplus_in_force()));
    // Only the colours are dumped. The mode register lies outside them and shows as the sign in
    // the heading.
    debug_hexrows(7, VALUES, std::span(ulaplus_table).first(ULAPLUS_COLOURS), ulaplus_index);
}

// A lock, or else the byte of the command that is being counted.
char dandanator_state() {
    // The lock until reset is tested first, so it wins when both bits are set.
    const u8 locks = dandanator_cfg[DANDANATOR_LOCKS];
    if (locks & DANDANATOR_LOCKED_UNTIL_RESET) return 'X';
    return locks & DANDANATOR_LOCKED ? 'Z' : char('0' + dandanator_temp);
}

void show_dandanator() {
    debug_printf(8, HEADING, "DANDANATOR%c", debug_sign(mem_dandanator != nullptr));
    debug_printf(9, VALUES, "%c %02X:%02X:%02X %02X:%02X", dandanator_state(),
                 dandanator_cfg[DANDANATOR_COMMAND], dandanator_cfg[DANDANATOR_DATA1],
                 dandanator_cfg[DANDANATOR_DATA2], dandanator_cfg[DANDANATOR_SLOT],
                 dandanator_cfg[DANDANATOR_CONFIG]);
}

} // namespace

void debug_info(int page) {
    show_ula();
    debug_printf(3, HEADING, "PSG:");
    debug_hexrows(4, VALUES, psg_table, psg_index % PSG_REGISTERS);
    // Odd pages end here, since ULAplus takes the same rows as the PlayCity and the Dandanator.
    if (page & 1) return show_ulaplus();
    debug_hexrows(6, VALUES, playcity_table[0], playcity_index[0]);
    show_dandanator();
}

// There is only one address space, whatever the mode.
u8 debug_pook(bool, u16 address) {
    return z80_peek(address);
}

// ---- The graphics view

// The whole of the processor's 64 KB, and each byte drawn as its eight pixels.
constexpr int GRAFX_BYTE_W = 8;

int grafx_mask() {
    return ADDRESS_MASK;
}

u8 grafx_peek(int address) {
    // The cast wraps the address at 64 KB: 0x10000 reads 0x0000.
    return z80_peek(u16(address));
}

void grafx_poke(int address, u8 value) {
    z80_poke(u16(address), value);
}

int grafx_size(int count) {
    return count * GRAFX_BYTE_W;
}

int grafx_show(Pixel* pixels, int stride, int count, int address, int mode) {
    return grafx_show_mono(pixels, stride, count, address, mode);
}

void grafx_info(Pixel* pixels, int stride, int) {
    // Without ULAplus only the first 16 entries are renewed, so the rest could show old colours.
    const int colours = ulaplus_in_force() ? ULAPLUS_COLOURS : ULA_COLOURS;
    grafx_draw_palette(pixels, stride, std::span(video_clut).first(colours));
}
