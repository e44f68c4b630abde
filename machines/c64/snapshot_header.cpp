// Where the header keeps each chip's state.
#include "machines/c64/snapshot_header.h"

#include <algorithm>

#include "cpu/m65xx/m6510.h"
#include "framework/helpers/byte_order.h"
#include "framework/video/video_frame.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/cia.h"
#include "machines/c64/cycles.h"
#include "machines/c64/sid.h"
#include "machines/c64/vicii_sequencer.h"
#include "machines/common/machine.h"

namespace {

// ---- The layout. Numbers are little-endian.

constexpr int AT_PC = 0x20, AT_LATCHED_LINES = 0x27;
// Two 16-bit addresses, at 0x9C for the second chip and 0x9E for the third.
constexpr int AT_SID_ADDRESSES = 0x9C, AT_NOISE = 0xA8;
constexpr int AT_CYCLE = 0xE0, AT_CLOCK_PHASE = 0xE1, AT_LINE = 0xE2;
constexpr int AT_CART_MODE = 0xF0, AT_CART_BANK = 0xF1;

// The records fill 0x40 to 0x5F and 0x60 to 0x7F. The offsets below count from the start of a
// record.
constexpr int AT_CIA = 0x40, CIA_SIZE = 0x20; // each begins with its registers
constexpr int CIA_AT_COUNT_A = 0x14, CIA_AT_COUNT_B = 0x16, CIA_AT_CLOCK = 0x18, CIA_AT_SERIAL = 0x1C;
constexpr int CIA_AT_FLAGS = 0x1D, CIA_AT_EVENT_A = 0x1E, CIA_AT_EVENT_B = 0x1F;

// The serial byte keeps the bytes waiting in its two low bits, and the underflows to go, signed, above them.
constexpr int SERIAL_WAITING = 3, SERIAL_COUNT_SHIFT = 2, SERIAL_COUNT_UNIT = 1 << SERIAL_COUNT_SHIFT;

// Bit 30 is clear in the digits' mask, so the halted flag can share their word and is stripped
// again on loading.
constexpr u32 CLOCK_DIGITS = 0x9F7F7F0F, CLOCK_HALTED = 1 << 30;
constexpr int CLOCK_PHASES = 6, CLOCK_PHASE_MASK = 7;
// From 0xB0 these end at 0xDF, just short of AT_CYCLE.
constexpr int VICII_STORED_REGISTERS = 0x30;

// What is stored as it is.
struct Field {
    int offset;
    // Points at the live state, which is read when saving and written when loading.
    u8* bytes;
    std::size_t size = 1;
};
// Both directions walk this table, so a new row is saved and loaded alike. Its range must not
// overlap another's.
constexpr Field FIELDS[] = {
    {0x22, &m6510_p},
    {0x23, &m6510_a},
    {0x24, &m6510_x},
    {0x25, &m6510_y},
    {0x26, &m6510_s},
    {0x30, mmu_cfg.data(), mmu_cfg.size()},
    {AT_CIA, cia_table(0).data(), CIA_REGISTERS},
    {AT_CIA + CIA_SIZE, cia_table(1).data(), CIA_REGISTERS},
    {0x80, &mem_i_o[MEM_I_O_SID], SID_OSC3 + 1},
    {0xB0, vicii_table.data(), VICII_STORED_REGISTERS},
};

// ---- The CIAs

void save_cia(int n, ByteSpan record) {
    mputii(record, CIA_AT_COUNT_A, cia_count_a[n]);
    mputii(record, CIA_AT_COUNT_B, cia_count_b[n]);
    mputiiii(record, CIA_AT_CLOCK, mgetiiii(cia_hhmmssd[n]) | (cia_port_11[n] ? CLOCK_HALTED : 0));
    // With -2 underflows and 1 byte waiting this is -8 + 1 = -7, stored as 0xF9. Loading takes
    // 0xF9 & 3 = 1, and -7 >> 2 = -2.
    record[CIA_AT_SERIAL] = u8(cia_serials[n] * SERIAL_COUNT_UNIT + cia_serialz[n]);
    record[CIA_AT_FLAGS] = cia_port_13[n];
    // Zero means that the event's low byte equals the control register, which must already be in
    // the record.
    record[CIA_AT_EVENT_A] = u8(cia_event_a[n] ^ record[CIA_CONTROL_A]);
    record[CIA_AT_EVENT_B] = u8(cia_event_b[n] ^ record[CIA_CONTROL_B]);
}

void load_cia(int n, ByteView record) {
    // Only a low byte was stored, so CIA_EVENT is added again, except that zero stays zero for no
    // event.
    const auto event = [](int control) { return control ? CIA_EVENT + control : 0; };
    const u32 clock = mgetiiii(record, CIA_AT_CLOCK);
    cia_count_a[n] = mgetii(record, CIA_AT_COUNT_A);
    cia_count_b[n] = mgetii(record, CIA_AT_COUNT_B);
    mputiiii(cia_hhmmssd[n], 0, clock & CLOCK_DIGITS);
    cia_port_11[n] = clock & CLOCK_HALTED;
    cia_serialz[n] = record[CIA_AT_SERIAL] & SERIAL_WAITING;
    cia_serials[n] = i8(record[CIA_AT_SERIAL]) >> SERIAL_COUNT_SHIFT;
    cia_port_13[n] = record[CIA_AT_FLAGS];
    cia_event_a[n] = event(record[CIA_AT_EVENT_A] ^ record[CIA_CONTROL_A]);
    cia_event_b[n] = event(record[CIA_AT_EVENT_B] ^ record[CIA_CONTROL_B]);
    cia_restore(n);
}

// ---- The SIDs. Of the extra ones only the addresses are kept.

constexpr int SID_ADDRESS_SIZE = 2;

// An unknown third address still leaves the second chip in place. Two zeros, as saved with a
// single SID, give no extras.
u8 sid_layout(u16 second, u16 third) {
    if (second == 0xD420) return third == 0xD440 ? SID_EXTRAS_D420_D440 : SID_EXTRAS_D420;
    if (second == 0xDE00) return third == 0xDF00 ? SID_EXTRAS_DE00_DF00 : SID_EXTRAS_DE00;
    return SID_EXTRAS_NONE;
}

void load_sids(const SnapHeader& header) {
    constexpr u32 NOISE_BITS = 0xFFFFFF; // with all of them clear it would stand still
    const u32 noise = mgetiiii(header, AT_NOISE);
    // Only the low 24 bits are tested: 0x01000000 becomes 1, while 0x01000001 is kept whole.
    sid_randomize = noise & NOISE_BITS ? noise : 1;
    sid_extras =
        sid_layout(mgetii(header, AT_SID_ADDRESSES), mgetii(header, AT_SID_ADDRESSES + SID_ADDRESS_SIZE));
    for (int chip = sid_chips(); chip < SID_CHIPS_MAX; ++chip) sid_reset(chip);
    sid_all_update();
}

// ---- The beam

// Raster line k is painted from frame row 2k - 2 on, and the beam goes there a cycle before the raster does.
void load_beam(const SnapHeader& header) {
    // The file counts unmultiplied cycles, so multi_t is applied here and taken off when saving.
    // The remainder keeps a bad byte within the line.
    const int cycle = (header[AT_CYCLE] % VICII_LINE_CYCLES) << multi_t;
    // Cycles from vicii_irq_x on are held as negative positions: in a line of 63, cycle 60 becomes
    // -3.
    vicii_pos_x = cycle >= vicii_irq_x ? cycle - vicii_len_x : cycle;
    vicii_pos_y = std::min<int>(mgetii(header, AT_LINE), vicii_len_y - 1);
    vicii_frame = false;

    const int field = video_pos_y & 1;
    const int row = VIDEO_SCANLINE_ROWS * (vicii_pos_y + (cycle == 0)) - VIDEO_SCANLINE_ROWS + field;
    // Moves by the same distance as the video row, so it has to be worked out before the seek.
    frame_pos_y += row - video_pos_y;
    video_seek(cycle * VICII_CYCLE_PIXELS, row);
}

} // namespace

// The first 0x20 bytes stay zero here, for snap_save to fill with the signature and packed
// lengths.
SnapHeader snap_save_header() {
    SnapHeader header{};
    cycles_sync();
    // Has to come before save_cia, which compares the events with the control registers copied
    // here.
    for (const Field& field : FIELDS) std::copy_n(field.bytes, field.size, &header[field.offset]);
    mputii(header, AT_PC, m6510_pc);
    header[AT_LATCHED_LINES] = u8(m6510_int);
    for (int n = 0; n < CIA_COUNT; ++n) save_cia(n, ByteSpan(header).subspan(AT_CIA + n * CIA_SIZE));
    header[AT_CLOCK_PHASE] = u8(CLOCK_PHASES - vicii_n_cia);

    for (int chip = 1; chip < sid_chips(); ++chip)
        mputii(header, AT_SID_ADDRESSES + SID_ADDRESS_SIZE * (chip - 1), sid_address(chip));
    mputiiii(header, AT_NOISE, sid_randomize);

    // The position may be negative, so a whole line is added before the remainder: -3 in a line of
    // 63 is stored as 60.
    header[AT_CYCLE] = u8(((vicii_pos_x + vicii_len_x) % vicii_len_x) >> multi_t);
    mputii(header, AT_LINE, vicii_pos_y);

    // Without a cartridge both bytes stay zero.
    if (cart_inserted()) {
        header[AT_CART_MODE] = cart_mode;
        header[AT_CART_BANK] = cart_bank;
    }
    return header;
}

void snap_load_header(const SnapHeader& header) {
    cycles_sync();
    for (const Field& field : FIELDS) std::copy_n(&header[field.offset], field.size, field.bytes);
    m6510_pc = mgetii(header, AT_PC);
    // Other bits in the file's byte are dropped.
    m6510_int = header[AT_LATCHED_LINES] & (M6510_IRQ_NMI | M6510_IRQ_CIA | M6510_IRQ_VICII);
    for (int n = 0; n < CIA_COUNT; ++n) load_cia(n, ByteView(header).subspan(AT_CIA + n * CIA_SIZE));
    // The inverse of the saving: 2 is stored as 4 and comes back as 2. The mask keeps odd bytes in
    // range, so 8 gives -2 & 7 = 6.
    vicii_n_cia = (CLOCK_PHASES - header[AT_CLOCK_PHASE]) & CLOCK_PHASE_MASK;

    load_sids(header);
    load_beam(header);
    vicii_restore();

    // Rebuilt rather than stored, so it needs the VIC-II's registers and the first CIA's flags
    // loaded above. The second CIA is absent because it drives the NMI.
    m6510_irq = (vicii_table[VICII_IRQ_FLAGS] & VICII_IRQ_RAISED ? M6510_IRQ_VICII : 0) |
                (cia_port_13[0] & CIA_IRQ_RAISED ? M6510_IRQ_CIA : 0);
    // Must be set before snap_load calls recall_cartridge, which looks at the mode. The remainder
    // keeps the bank below CART_BANKS.
    cart_mode = header[AT_CART_MODE] & CART_MODE_16K;
    cart_bank = header[AT_CART_BANK] % CART_BANKS;
}
