// Where an SNA header keeps each register, and what each version of it has added.
#include "machines/cpc/snapshot_header.h"

#include "devices/fdc765/fdc765.h"
#include "devices/playcity/playcity.h"
#include "framework/helpers/byte_reader.h"
#include "framework/session/session.h"
#include "machines/common/snap_registers.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/palette.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/ppi.h"

namespace {

// Turns the emulated machine's registers into a 256-byte SNA header and back. Saving fills a
// zeroed header at these offsets and marks it as version 3. Loading masks or clamps many of the
// values, and leaves alone the state that the header's version did not yet hold. Both directions
// share PROCESSOR and PLAIN_BYTES, while fields that need converting are handled one by one. The
// CRTC's registers and counters must be loaded before load_version_3, which works out the CRTC's
// status from them.
enum Offset {
    VERSION = 0x10,
    INTERRUPT_MODE = 0x25,
    GATE_PEN = 0x2E,
    GATE_COLOUR_TABLE = 0x2F,
    GATE_MODE_AND_ROMS = 0x40,
    CRTC_SELECTED = 0x42,
    CRTC_TABLE = 0x43,
    PPI_CONTROL = 0x59,
    PSG_TABLE = 0x5B,
    PLAYCITY = PSG_TABLE + PSG_PORT_A, // that register only ever shows the keyboard

    MACHINE = 0x6D, // from version 2 on

    DISC_MOTOR = 0x9C, // from version 3 on
    DISC_CYLINDERS = 0x9D,
    CRTC_TYPE = 0xA4,
    CRTC_FLAGS = 0xB0,
    CRTC_IS_ADJUSTING = 0xB1,
    VSYNC_DELAY = 0xB2,
    IRQ_PENDING = 0xB4,
    IRQ_SOURCES = 0xB5,
    IS_CLASSIC = 0xB6,
    IS_PLUS = 0xB7,
    CREATOR = 0xE0,
};

// Two bytes each. PC ends at 0x24 and the second AF starts at 0x26; the byte between them is
// INTERRUPT_MODE, which is masked and so handled apart.
constexpr SnapRegister PROCESSOR[] = {
    {&z80_af, 0x11},  {&z80_bc, 0x13},  {&z80_de, 0x15},  {&z80_hl, 0x17},  {&z80_ir, 0x19},
    {&z80_iff, 0x1B}, {&z80_ix, 0x1D},  {&z80_iy, 0x1F},  {&z80_sp, 0x21},  {&z80_pc, 0x23},
    {&z80_af2, 0x26}, {&z80_bc2, 0x28}, {&z80_de2, 0x2A}, {&z80_hl2, 0x2C},
};

// The bytes that are stored just as they are, by the version that brought them.
struct PlainByte {
    u8* value;
    int offset;
    // The lowest header version that holds the byte. The loader skips the entry for older ones;
    // the saver ignores this, as it writes version 3.
    int version;
};
constexpr PlainByte PLAIN_BYTES[] = {
    {&gate_ram, 0x41, 1},      {&gate_rom, 0x55, 1},       {&pio_port_a, 0x56, 1},
    {&pio_port_b, 0x57, 1},    {&pio_port_c, 0x58, 1},     {&psg_index, 0x5A, 1},
    {&crtc_count_r0, 0xA9, 3}, {&crtc_count_r4, 0xAB, 3},  {&crtc_count_r9, 0xAC, 3},
    {&crtc_count_r5, 0xAD, 3}, {&crtc_count_r3x, 0xAE, 3}, {&crtc_count_r3y, 0xAF, 3},
    {&irq_timer, 0xB3, 3},
};

// The bits of CRTC_FLAGS. Only the two syncs are read back, since the counters tell the others.
constexpr u8 FLAG_VSYNC = 0x01, FLAG_HSYNC = 0x02;
constexpr int FLAG_BITS = 8; // one byte of them
// The position is the bit number, so the order is part of the file format: CRTC_LAST_RASTER, at
// index 6, is stored as 0x40. The first two must agree with FLAG_VSYNC and FLAG_HSYNC.
constexpr u32 FLAG_SOURCES[] = {CRTC_VSYNC,       CRTC_HSYNC,    CRTC_H_BORDER,    CRTC_V_BORDER,
                                CRTC_LAST_COLUMN, CRTC_LAST_ROW, CRTC_LAST_RASTER, CRTC_ODD_FIELD};

constexpr u8 MCR_BITS = MCR_MODE | MCR_LOWER_ROM_OFF | MCR_UPPER_ROM_OFF;
constexpr u8 COMMAND_BIT = 0x80; // stored set in both control bytes, as a program would send them
constexpr u8 PLAYCITY_ON = 0xF0; // plus the card's clock setting
constexpr u8 MACHINE_6128_PLUS = 4, MACHINE_464_PLUS = 5;
constexpr u8 CRTC_TYPE_BITS = 0x07;

void save_version_3(SnapHeader& header) {
    header[DISC_MOTOR] = disc_motor;
    std::ranges::copy(disc_track, &header[DISC_CYLINDERS]);
    header[CRTC_TYPE] = crtc_type;
    // Bits are only ever added here, which relies on the caller having zeroed the header.
    for (int bit = 0; bit < FLAG_BITS; ++bit)
        if (crtc_status & FLAG_SOURCES[bit]) header[CRTC_FLAGS] |= 1 << bit;
    header[CRTC_IS_ADJUSTING] = (crtc_status & CRTC_ADJUSTING) != 0;
    header[VSYNC_DELAY] = irq_delay;
    header[IRQ_PENDING] = z80_irq != 0;
    header[IRQ_SOURCES] = u8(z80_irq);
    header[IS_CLASSIC] = !plus_fitted();
    header[IS_PLUS] = plus_fitted();
    // The caption gets at most 31 bytes, 0xE0 to 0xFE, so that the last byte of the header stays
    // zero and ends the text.
    ByteReader(as_bytes(session_caption))
        .read(ByteSpan(header).subspan(CREATOR, header.size() - CREATOR - 1));
}

// Rebuilds the status from the syncs and from comparisons of counters with registers, so both must
// be loaded already. A counter beyond its limit counts as having reached it: with row 30, R6 at 25
// and R4 at 38, the vertical border is on but the last row is not.
void load_crtc_status(const SnapHeader& header) {
    crtc_status = 0;
    if (header[CRTC_FLAGS] & FLAG_VSYNC) crtc_status |= CRTC_VSYNC;
    if (header[CRTC_FLAGS] & FLAG_HSYNC) crtc_status |= CRTC_HSYNC;
    if (header[CRTC_IS_ADJUSTING] & 1) crtc_status |= CRTC_ADJUSTING;
    if (crtc_count_r0 >= crtc_table[R1_LINE_DISPLAYED]) crtc_status |= CRTC_H_BORDER;
    if (crtc_count_r4 >= crtc_table[R6_ROWS_DISPLAYED]) crtc_status |= CRTC_V_BORDER;
    if (crtc_count_r0 >= crtc_table[R0_LINE_TOTAL]) crtc_status |= CRTC_LAST_COLUMN;
    if (crtc_count_r4 >= crtc_table[R4_ROWS_TOTAL]) crtc_status |= CRTC_LAST_ROW;
    if (crtc_count_r9 >= crtc_table[R9_LAST_RASTER]) crtc_status |= CRTC_LAST_RASTER;
}

void load_version_3(const SnapHeader& header) {
    disc_motor = header[DISC_MOTOR];
    std::copy_n(&header[DISC_CYLINDERS], disc_track.size(), disc_track.begin());
    // Two limits: the mask drops the high bits, then the minimum keeps what is left within the
    // known types.
    crtc_type = u8(std::min(header[CRTC_TYPE] & CRTC_TYPE_BITS, CRTC_TYPES - 1));
    load_crtc_status(header);

    // Taken from the status just rebuilt. Outside a vertical sync both values below are zero,
    // whatever the header says.
    const bool in_vsync = crtc_status & CRTC_VSYNC;
    // Not stored, but derived by counting from the other end: a crtc_count_r3y of 3 gives
    // GATE_VSYNC_LINES - 3.
    gate_count_r3y = in_vsync ? GATE_VSYNC_LINES - crtc_count_r3y : 0;
    irq_delay = in_vsync ? header[VSYNC_DELAY] : 0;
    // Replaces the zero that snap_load_header set. The sources alone decide; IRQ_PENDING is not
    // consulted.
    z80_irq = header[IRQ_SOURCES] & (Z80_IRQ_RASTER | Z80_IRQ_DMA0 | Z80_IRQ_DMA1 | Z80_IRQ_DMA2);
}

// A snapshot can plug the card in, but does not take it out. It does not hold the timer, which is
// left stopped rather than running on from the program that was there before.
void load_playcity(u8 value) {
    playcity_ctc_reset();
    // From 0xF0 up, the low four bits are the clock setting, so 0xF3 means fitted with setting 3.
    // A lower value resets the card but leaves playcity_disabled as it was.
    if (value < PLAYCITY_ON) return playcity_reset();
    playcity_disabled = false;
    playcity_dirty = 0;
    playcity_setcfg(value - PLAYCITY_ON);
}

} // namespace

SnapHeader snap_save_header() {
    SnapHeader header{};
    std::ranges::copy(snap_magic8, header.begin());
    header[VERSION] = 3;
    snap_put_registers(header, PROCESSOR);
    header[INTERRUPT_MODE] = z80_imd & SNAP_INTERRUPT_MODE;
    for (const PlainByte& field : PLAIN_BYTES) header[field.offset] = *field.value;

    header[GATE_PEN] = gate_index;
    std::ranges::copy(gate_table, &header[GATE_COLOUR_TABLE]);
    header[GATE_MODE_AND_ROMS] = (gate_mcr & MCR_BITS) | COMMAND_BIT;
    header[CRTC_SELECTED] = crtc_index;
    std::ranges::copy(crtc_table, &header[CRTC_TABLE]);
    header[PPI_CONTROL] = pio_control | COMMAND_BIT;
    std::ranges::copy(psg_table, &header[PSG_TABLE]);
    // Has to come after the PSG's table, since it overwrites one of the bytes copied there.
    header[PLAYCITY] = playcity_disabled ? 0 : PLAYCITY_ON + playcity_clock;

    // A Plus is told apart by its RAM: any ram_depth but zero makes it a 6128 Plus.
    header[MACHINE] = !plus_fitted() ? type_id : ram_depth ? MACHINE_6128_PLUS : MACHINE_464_PLUS;
    save_version_3(header);
    return header;
}

void snap_load_header(const SnapHeader& header) {
    // A version of 0 is read as 1, so that the oldest fields are still loaded.
    const int version = std::max<int>(header[VERSION], 1);
    // Headers before version 3 do not tell the interrupt sources, so for them nothing stays
    // pending.
    z80_irq = 0;
    z80_int = Z80_INT_NONE;
    z80_halted = -1; // a HALT at PC is yet to run
    snap_get_registers(header, PROCESSOR);
    z80_iff &= Z80_IFF_ENABLED;
    z80_imd = header[INTERRUPT_MODE] & SNAP_INTERRUPT_MODE;
    for (const PlainByte& field : PLAIN_BYTES)
        if (version >= field.version) *field.value = header[field.offset];

    gate_table_select(header[GATE_PEN]);
    // The border's colour follows the pens' and is included, hence the <=. The remainder keeps
    // each entry a valid colour number.
    for (int pen = 0; pen <= GATE_BORDER; ++pen)
        gate_table[pen] = header[GATE_COLOUR_TABLE + pen] % GATE_COLOURS;
    gate_mcr = header[GATE_MODE_AND_ROMS] & MCR_BITS;
    crtc_index = header[CRTC_SELECTED] & CRTC_INDEX_MASK;
    for (int index = 0; index < CRTC_REGISTERS; ++index)
        crtc_table[index] = header[CRTC_TABLE + index] & crtc_valid[index];
    // Here the command bit is forced on and kept, whereas gate_mcr above is stored without it.
    pio_control = header[PPI_CONTROL] | COMMAND_BIT;
    std::copy_n(&header[PSG_TABLE], psg_table.size(), psg_table.begin());
    load_playcity(header[PLAYCITY]);

    // A version 1 header names no machine, so the current one stays. Numbers above TYPE_PLUS are
    // brought down to it.
    if (version >= 2) type_id = std::min(header[MACHINE], TYPE_PLUS);
    if (version >= 3) load_version_3(header);
}
