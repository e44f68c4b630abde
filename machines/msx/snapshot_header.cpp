// Where the header keeps each chip's state.
#include "machines/msx/snapshot_header.h"

#include <algorithm>

#include "devices/psg/psg.h"
#include "framework/helpers/digits.h"
#include "framework/packers/snap_chunk.h"
#include "framework/video/video_frame.h"
#include "machines/common/snap_registers.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/cmos.h"
#include "machines/msx/firmware.h"
#include "machines/msx/ports.h"
#include "machines/msx/raster.h"
#include "machines/msx/vdp_colours.h"
#include "machines/msx/vdp_commands.h"

namespace {

// Moves the machine's registers into a snapshot's header and back. Two tables drive the plain
// copies in both directions, while paired save and load functions treat the values that need
// splitting, scaling or a validity flag. type_id decides which fields take part, so a loader calls
// snap_identify, switches the machine to that generation, and only then calls snap_load_header.
// Loading fills the register arrays first, because the VDP's restoring step computes from them.
constexpr std::string_view SIGNATURE = "MSX SNAPSHOT V1\x1A";

// The fields that are more than a copy of some bytes. Words are little-endian.
enum Offset {
    VERSION = 0x0E, // a character of the signature
    MACHINE = 0x14,
    Z80_IFF1 = 0x3A,
    Z80_IFF2 = 0x3B,
    Z80_MODE = 0x3C,
    VDP_FIRST_BYTE = 0x60,
    // Needed because every value from 0 to 255 can be a waiting first byte, which leaves none to
    // mean that nothing waits.
    VDP_FIRST_BYTE_VALID = 0x61,
    VDP_ADDRESS = 0x64,
    BEAM_X = 0x68, // doubled
    BEAM_LINE = 0x6A,
    BLIT_SX = 0x88,
    BLIT_DX = 0x8A,
    BLIT_NX = 0x8C,
    BLIT_NZ = 0x8E,
    CLOCK = 0xD0, // two registers to a byte
    // The low and the high bytes of the bank numbers lie in separate runs, with room for eight of
    // each.
    BANKS_LOW = 0xF0,
    BANKS_HIGH = 0xF8,
};

constexpr u8 MACHINE_GENERATION = 0x0F, MACHINE_DATE_ORDER = 0x40, MACHINE_50_HZ = 0x80;
constexpr char EXTENDED_VERSION = '2';
constexpr u16 BEAM_X_SCALE = 2; // the word keeps the beam's half-dot doubled

constexpr SnapRegister REGISTERS[] = {
    {&z80_af, 0x20},  {&z80_bc, 0x22},  {&z80_hl, 0x24},       {&z80_de, 0x26}, {&z80_af2, 0x28},
    {&z80_bc2, 0x2A}, {&z80_hl2, 0x2C}, {&z80_de2, 0x2E},      {&z80_ix, 0x30}, {&z80_iy, 0x32},
    {&z80_sp, 0x34},  {&z80_pc, 0x36},  {&z80_ir, 0x39, 0x38},
};

// Bytes that are stored as the machine keeps them.
struct Field {
    int offset;
    // Points at the live state: saving reads through it and loading writes through it, so one
    // entry serves both ways.
    u8* bytes;
    int size;
    // Machines below this generation neither save nor load the field; its bytes stay 0 in their
    // snapshots.
    u8 first_generation = TYPE_MSX;
};

// For example, the eight bytes at 0x70 are copied on every machine, but the sixteen at 0x78 only
// from TYPE_MSX2 up. A new entry must not overlap another's bytes or an Offset.
constexpr Field FIELDS[] = {
    {0x40, psg_table.data(), PSG_REGISTERS},
    {0x50, &psg_index, 1},
    {0x54, &pio_port_a, 1},
    {0x55, &pio_port_b, 1},
    {0x56, &pio_port_c, 1},
    {0x57, &pio_control, 1},
    {0x58, ram_cfg.data(), 4},
    {0x5C, rom_cfg.data(), 4, TYPE_MSX2},
    {0x62, &vdp_latch, 1},
    {0x70, &vdp_table[VDP_MODE0], 8},
    {0x78, &vdp_table[VDP_MODE8], 16, TYPE_MSX2},
    {0x90, &vdp_table[VDP_SX], 16, TYPE_MSX2},
    {0xA0, vdp_palette.data(), 2 * VDP_PALETTE_COLOURS, TYPE_MSX2},
    {0xC0, &vdp_state[VDP_STATUS0], 1},
    {0xC1, &vdp_state[VDP_STATUS1], 9, TYPE_MSX2},
    {0xCA, &vdp_table[VDP_MODE25], 3, TYPE_MSX2},
    {0xCF, &msx2p_flags, 1, TYPE_MSX2},
    {0xEE, &cmos_index, 1, TYPE_MSX2},
    {0xEF, &cmos_count, 1, TYPE_MSX2},
};

void save_processor(ByteSpan header) {
    snap_put_registers(header, REGISTERS);
    header[Z80_IFF1] = header[Z80_IFF2] = z80_iff & 1; // they differ only after an NMI, and the MSX has none
    header[Z80_MODE] = z80_imd;
}

void load_processor(ByteView header) {
    snap_get_registers(header, REGISTERS);
    z80_low(z80_iff) = header[Z80_IFF1] & 1;
    z80_high(z80_iff) = header[Z80_IFF2] & 1;
    // Masked because the byte comes from a file and may hold anything.
    z80_imd = header[Z80_MODE] & SNAP_INTERRUPT_MODE;
    z80_int = Z80_INT_NONE;
}

void save_vdp(ByteSpan header) {
    // With nothing pending this byte means nothing, and the flag after it tells load_vdp to ignore
    // it.
    header[VDP_FIRST_BYTE] = u8(vdp_which);
    header[VDP_FIRST_BYTE_VALID] = vdp_which != VDP_NOTHING_PENDING;
    mputii(header, VDP_ADDRESS, vdp_where);
    mputii(header, BEAM_X, video_pos_x * BEAM_X_SCALE);
    mputii(header, BEAM_LINE, vdp_count_y);
    if (type_id == TYPE_MSX) return;
    mputii(header, BLIT_SX, vdp_blit_sx);
    mputii(header, BLIT_DX, vdp_blit_dx);
    mputii(header, BLIT_NX, vdp_blit_nx);
    mputii(header, BLIT_NZ, vdp_blit_nz);
}

void load_vdp(ByteView header) {
    vdp_which = header[VDP_FIRST_BYTE_VALID] & 1 ? header[VDP_FIRST_BYTE] : VDP_NOTHING_PENDING;
    vdp_where = mgetii(header, VDP_ADDRESS);
    if (type_id != TYPE_MSX) {
        vdp_blit_sx = mgetii(header, BLIT_SX);
        vdp_blit_dx = mgetii(header, BLIT_DX);
        vdp_blit_nx = mgetii(header, BLIT_NX);
        vdp_blit_nz = mgetii(header, BLIT_NZ);
    }
    // Has to come last: it works from the registers and the address set before it. The division
    // drops an odd word's half, so 301 gives 150.
    vdp_restore(mgetii(header, BEAM_X) / BEAM_X_SCALE, mgetii(header, BEAM_LINE));
}

void save_banks(ByteSpan header) {
    for (std::size_t i = 0; i < cart_bank.size(); ++i) {
        header[BANKS_LOW + i] = u8(cart_bank[i]);
        header[BANKS_HIGH + i] = u8(cart_bank[i] >> 8);
    }
}

void load_banks(ByteView header) {
    // A high byte of 0x01 and a low byte of 0x23 make bank 0x0123.
    for (std::size_t i = 0; i < cart_bank.size(); ++i)
        cart_bank[i] = header[BANKS_HIGH + i] << 8 | header[BANKS_LOW + i];
}

} // namespace

SnapHeader snap_save_header() {
    SnapHeader header{};
    std::ranges::copy(SIGNATURE, header.begin());
    if (snap_extended) header[VERSION] = EXTENDED_VERSION;
    // A machine of generation 1 with both flags is stored as 0xC1. The flags only inform:
    // snap_identify takes just the generation from this byte.
    header[MACHINE] = type_id | (bios_region() & REGION_DATE_ORDER ? MACHINE_DATE_ORDER : 0) |
                      (bios_is_50_hz() ? MACHINE_50_HZ : 0);

    for (const Field& field : FIELDS)
        if (type_id >= field.first_generation) std::copy_n(field.bytes, field.size, &header[field.offset]);
    if (type_id != TYPE_MSX) nibble2byte(ByteSpan(header).subspan(CLOCK), cmos_table);
    save_processor(header);
    save_vdp(header);
    save_banks(header);
    return header;
}

std::optional<SnapKind> snap_identify(const SnapHeader& header) {
    const SnapKind kind = {u8(header[MACHINE] & MACHINE_GENERATION), header[VERSION] == EXTENDED_VERSION};
    std::string signature(SIGNATURE);
    // The two versions differ in this one character, so any other, such as a 3, fails the
    // comparison below.
    if (kind.extended) signature[VERSION] = EXTENDED_VERSION;
    // The generation's four bits can say up to 15, so it is checked before a caller switches
    // machines by it.
    if (!as_text(header).starts_with(signature) || kind.generation >= TYPE_COUNT) return std::nullopt;
    return kind;
}

void snap_load_header(const SnapHeader& header) {
    // Registers that the header lacks, or that this generation does not load, must not keep values
    // from the program that ran before.
    vdp_table = {};
    vdp_state = {};
    for (const Field& field : FIELDS)
        if (type_id >= field.first_generation) std::copy_n(&header[field.offset], field.size, field.bytes);
    if (type_id != TYPE_MSX) byte2nibble(cmos_table, ByteView(header).subspan(CLOCK));
    // The copy above went straight into psg_table, past the chip's own write path, so what depends
    // on the registers is brought up to date here.
    psg_all_update();
    load_processor(header);
    load_vdp(header);
    load_banks(header);
}
