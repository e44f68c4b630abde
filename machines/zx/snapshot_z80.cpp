// The Z80 format. Version 1 is a header and the memory of a 48K; versions 2 and 3 add a second header
// and hold the memory as numbered pages. We read all three and write the last.

#include <algorithm>

#include "devices/disc_settings.h"
#include "devices/psg/psg.h"
#include "machines/common/machine.h"
#include "machines/zx/snapshot_formats.h"
#include "machines/zx/ula.h"

namespace {

// ---- The headers, by offsets in the file

constexpr std::size_t FIRST_HEADER_SIZE = 30;
constexpr std::size_t VERSION_1_PC = 6; // 0 in the later versions
constexpr std::size_t REFRESH = 11, FLAGS = 12, IFF1 = 27, IFF2 = 28, INTERRUPT_MODE = 29;

constexpr u8 FLAG_R7 = 0x01, FLAG_PACKED = 0x20;
constexpr int FLAGS_BORDER_SHIFT = 1;
constexpr u8 FLAGS_ANCIENT = 0xFF; // the oldest files, which are always packed
constexpr u8 R7 = 0x80;

constexpr SnapRegister REGISTERS[] = {
    {&z80_af, 1, 0},        {&z80_bc, 2},       {&z80_hl, 4},   {&z80_sp, 8},
    {&z80_ir, REFRESH, 10}, {&z80_de, 13},      {&z80_bc2, 15}, {&z80_de2, 17},
    {&z80_hl2, 19},         {&z80_af2, 22, 21}, {&z80_iy, 23},  {&z80_ix, 25},
};

constexpr std::size_t SECOND_HEADER_LENGTH = 30, SECOND_HEADER = 32;
constexpr std::size_t HARDWARE = 34, PORT_7FFD = 35, OPTIONS = 37, AY_INDEX = 38, AY_REGISTERS = 39;
constexpr std::size_t LOW_T_STATES = 55, ROM_AT_0000 = 61, ROM_AT_2000 = 62, DANDANATOR = 83, PORT_1FFD = 86;
constexpr std::size_t HEADERS_SIZE = 87;
constexpr SnapRegister LATER_PC[] = {{&z80_pc, SECOND_HEADER}};

constexpr std::size_t VERSION_3_LENGTH = 54; // of the second header, without port 1FFD

// Version 3 moved the 128K up from 3, which it gave to one more kind of 48K.
enum Hardware {
    HARDWARE_48K = 0,
    HARDWARE_OLD_128K = 3,
    HARDWARE_128K,
    HARDWARE_PLUS3 = 7,
    HARDWARE_PENTAGON = 9
};

constexpr u8 OPTIONS_USUAL = 0x07;   // R and LDIR are emulated, and there is an AY
constexpr u8 OPTION_MODIFIED = 0x80; // makes a 48K a 16K, a 128K a +2 and a +3 a +2A

// ---- The pages

constexpr std::array<u8, 3> PAGES_48K{8, 4, 5}; // in the order of their addresses
constexpr int PAGE_OF_BANK_0 = 3;               // on the other models
constexpr u16 LENGTH_UNPACKED = 0xFFFF;

// A run is two of these, the count and the byte.
constexpr u8 RUN_MARK = 0xED;
constexpr int SHORTEST_RUN = 5, LONGEST_RUN = 255;
constexpr int SHORTEST_MARK_RUN = 2;     // two marks in a row would be read as a run, so they are packed
constexpr std::size_t END_MARK_SIZE = 4; // after version 1's packed memory

Bytes pack(ByteView source) {
    Bytes packed;
    for (int limit = LONGEST_RUN; !source.empty();) {
        const u8 value = source.front();
        int count = 1;
        while (count < limit && count < std::ssize(source) && source[count] == value) ++count;
        source = source.subspan(count);

        if (count >= (value == RUN_MARK ? SHORTEST_MARK_RUN : SHORTEST_RUN))
            packed.insert(packed.end(), {RUN_MARK, RUN_MARK, u8(count), value});
        else
            packed.insert(packed.end(), count, value);
        // A run straight after a lone mark would be read as starting one byte early.
        limit = value == RUN_MARK && count == 1 ? 1 : LONGEST_RUN;
    }
    return packed;
}

// Stops at the end of either.
void snap_load_rled(ByteSpan target, ByteView packed) {
    ByteReader source(packed);
    while (!source.at_end() && !target.empty()) {
        const std::size_t length = source.accept("\xED\xED") ? source.byte() : 1;
        if (source.at_end()) return;
        const ByteSpan run = target.first(std::min(length, target.size()));
        std::ranges::fill(run, source.byte());
        target = target.subspan(run.size());
    }
}

void snap_save_rled(int page, int bank, FileWriter& file) {
    const Bytes packed = snap_extended ? pack(ram_bank(bank)) : Bytes();
    const bool shrunk = !packed.empty() && packed.size() < BANK_SIZE;
    file.le16(shrunk ? u32(packed.size()) : LENGTH_UNPACKED);
    file.byte(page);
    file.write(shrunk ? ByteView(packed) : ram_bank(bank));
}

// Empty for a page that is none of the model's RAM.
ByteSpan bank_of_page(int page) {
    if (type_id == TYPE_48K) {
        const auto found = std::ranges::find(PAGES_48K, page);
        return found == PAGES_48K.end() ? ByteSpan() : ram_bank(SNAP_48K_BANKS[found - PAGES_48K.begin()]);
    }
    const int bank = page - PAGE_OF_BANK_0;
    return bank < 0 || bank >= RAM_BANKS ? ByteSpan() : ram_bank(bank);
}

void read_pages(ByteReader& file) {
    while (const u16 length = file.le16()) {
        const ByteSpan bank = bank_of_page(file.byte());
        if (length == LENGTH_UNPACKED)
            ByteReader(file.take(BANK_SIZE)).read(bank);
        else
            snap_load_rled(bank, file.take(length));
    }
}

// Runs go on from one bank into the next.
void read_packed_48k(ByteView packed) {
    Bytes memory = snap_copy_banks(SNAP_48K_BANKS);
    snap_load_rled(memory, packed.first(packed.size() - std::min(packed.size(), END_MARK_SIZE)));
    ByteReader unpacked(memory);
    snap_read_48k(unpacked);
}

// ---- The model

Hardware hardware() {
    if (type_id == TYPE_48K) return HARDWARE_48K;
    if (type_id == TYPE_PLUS3) return HARDWARE_PLUS3;
    return ula_pentagon ? HARDWARE_PENTAGON : HARDWARE_128K;
}

bool hardware_modified() {
    return ula_is_16k() || type_id == TYPE_PLUS2 || (type_id == TYPE_PLUS3 && disc_disabled);
}

// `stored` is both headers as far as they are in the file; `length` is what the second one claims.
void read_second_header(ByteView stored, std::size_t length) {
    snap_get_registers(stored, LATER_PC);
    std::array<u8, HEADERS_SIZE> header{};
    ByteReader(stored).read(header);

    const bool version_3 = length >= VERSION_3_LENGTH;
    const bool modified = header[OPTIONS] & OPTION_MODIFIED;
    if (version_3) snap_set_dandanator_byte(header[DANDANATOR]);
    if (header[HARDWARE] < (version_3 ? HARDWARE_128K : HARDWARE_OLD_128K)) {
        ula_sixteen = modified;
        return;
    }

    ula_v2 = header[PORT_7FFD] & SNAP_7FFD_BITS;
    psg_index = header[AY_INDEX];
    std::copy_n(&header[AY_REGISTERS], PSG_REGISTERS, psg_table.begin());
    if (header[HARDWARE] == HARDWARE_PLUS3 && length > VERSION_3_LENGTH) {
        type_id = TYPE_PLUS3;
        ula_v3 = header[PORT_1FFD] & SNAP_1FFD_BITS;
        disc_disabled = modified ? DISC_DISABLED_USER : 0;
    } else {
        ula_pentagon = header[HARDWARE] == HARDWARE_PENTAGON && version_3;
        type_id = modified && !ula_pentagon ? TYPE_PLUS2 : TYPE_128K;
    }
}

void read_first_header(ByteView header) {
    snap_get_registers(header, REGISTERS);
    if (snap_has(header, FLAGS)) {
        z80_low(z80_ir) = u8((header[REFRESH] & ~R7) | (header[FLAGS] & FLAG_R7 ? R7 : 0));
        snap_set_border(header[FLAGS] >> FLAGS_BORDER_SHIFT);
    }
    if (snap_has(header, IFF1)) snap_set_interrupts(header[IFF1] & 1);
    if (snap_has(header, INTERRUPT_MODE)) z80_imd = header[INTERRUPT_MODE] & SNAP_INTERRUPT_MODE;
}

} // namespace

void snap_save_z80(FileWriter& file) {
    std::array<u8, HEADERS_SIZE> header{};
    snap_put_registers(header, REGISTERS);
    header[FLAGS] = u8((header[REFRESH] & R7 ? FLAG_R7 : 0) | (ula_v1 & ULA_BORDER) << FLAGS_BORDER_SHIFT);
    header[REFRESH] &= u8(~R7);
    header[IFF1] = header[IFF2] = z80_low(z80_iff);
    header[INTERRUPT_MODE] = z80_imd;

    mputii(header, SECOND_HEADER_LENGTH, HEADERS_SIZE - SECOND_HEADER);
    snap_put_registers(header, LATER_PC);
    header[HARDWARE] = hardware();
    header[PORT_7FFD] = type_id == TYPE_48K ? 0 : ula_v2;
    header[OPTIONS] = OPTIONS_USUAL | (hardware_modified() ? OPTION_MODIFIED : 0);
    header[AY_INDEX] = psg_index;
    std::ranges::copy(psg_table, &header[AY_REGISTERS]);
    header[LOW_T_STATES] = 9; // the position in the frame is not kept: all our files have the same
    header[ROM_AT_0000] = header[ROM_AT_2000] = ula_v3 & PLUS3_SPECIAL ? 0 : 0xFF;
    header[DANDANATOR] = snap_dandanator_byte();
    header[PORT_1FFD] = type_id == TYPE_PLUS3 ? ula_v3 : 0;
    file.write(header);

    const std::vector<int> banks = snap_banks_in_use();
    for (std::size_t i = 0; i < banks.size(); ++i)
        snap_save_rled(type_id == TYPE_48K ? PAGES_48K[i] : PAGE_OF_BANK_0 + banks[i], banks[i], file);
}

void snap_load_z80(ByteReader& file) {
    snap_set_48k();
    ula_sixteen = ula_pentagon = false;

    const ByteView header = file.take(FIRST_HEADER_SIZE);
    read_first_header(header);
    const u8 flags = snap_has(header, FLAGS) ? header[FLAGS] : 0;
    if (const u16 pc = mgetii(header, VERSION_1_PC); pc || flags == FLAGS_ANCIENT) {
        z80_pc = pc;
        if (flags & FLAG_PACKED)
            read_packed_48k(file.rest());
        else
            snap_read_48k(file);
        return;
    }

    const std::size_t length = file.le16();
    file.seek(0);
    read_second_header(file.take(SECOND_HEADER + length), length);
    read_pages(file);
}
