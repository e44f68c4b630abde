// The two formats that are a header and a plain image of a 48K's memory: SNA, to which a tail
// can add the rest of a 128K, and SP, which is only read.

#include <algorithm>

#include "machines/common/machine.h"
#include "machines/zx/snapshot_formats.h"
#include "machines/zx/ula.h"

namespace {

constexpr int RAM_START = BANK_SIZE;

// ---- SNA

constexpr std::size_t SNA_HEADER_SIZE = 27;
constexpr std::size_t SNA_INTERRUPTS = 19, SNA_STACK = 23, SNA_INTERRUPT_MODE = 25, SNA_BORDER = 26;
constexpr u8 SNA_INTERRUPTS_ENABLED = 0x04;

constexpr SnapRegister SNA_REGISTERS[] = {
    {&z80_ir, 20, 0}, {&z80_hl2, 1}, {&z80_de2, 3}, {&z80_bc2, 5}, {&z80_af2, 7}, {&z80_hl, 9},
    {&z80_de, 11},    {&z80_bc, 13}, {&z80_iy, 15}, {&z80_ix, 17}, {&z80_af, 21}, {&z80_sp, SNA_STACK},
};

// The tail is PC, port 7FFD and an extra byte. That is trdos_mapped, or this plus port 1FFD,
// or the Dandanator's slot.
constexpr std::size_t SNA_TAIL_SIZE = 4;
constexpr u8 SNA_EXTRA_PLUS3 = 0x10;

// Those that follow the tail.
std::vector<int> further_banks() {
    const std::array<int, SNAP_RAM_PAGES> paged = snap_paged_banks();
    std::vector<int> banks;
    for (int bank = 0; bank < RAM_BANKS; ++bank)
        if (std::ranges::find(paged, bank) == paged.end()) banks.push_back(bank);
    return banks;
}

u8 extra_byte() {
    if (snap_dandanator_mapped()) return snap_dandanator_byte();
    return type_id == TYPE_PLUS3 ? SNA_EXTRA_PLUS3 | (ula_v3 & SNAP_1FFD_BITS) : trdos_mapped;
}

// A file without a tail has PC on its stack. As in the machine, what is pushed outside the RAM is lost.
void push_pc(ByteSpan header, ByteSpan memory) {
    const int ram_end = RAM_START + (ula_is_16k() ? BANK_SIZE : int(memory.size()));
    u16 stack = z80_sp;
    for (const u8 half : {z80_high(z80_pc), z80_low(z80_pc)}) {
        --stack;
        if (stack >= RAM_START && stack < ram_end) memory[stack - RAM_START] = half;
    }
    mputii(header, SNA_STACK, stack);
}

void pop_pc() {
    mmu_update();
    z80_low(z80_pc) = z80_peek(z80_sp++);
    z80_high(z80_pc) = z80_peek(z80_sp++);
}

void read_tail(ByteReader& file, u8 previous_type) {
    z80_pc = file.le16();
    ula_v2 = file.byte() & SNAP_7FFD_BITS;
    const u8 extra = file.byte();
    if (const int paged = ula_v2 & PAGING_BANK) std::ranges::copy(ram_bank(0), ram_bank(paged).begin());

    if (extra < SNA_EXTRA_PLUS3) trdos_mapped = extra & 1;
    snap_set_dandanator_byte(extra);

    // Three banks make a 48K: only a further bank makes the file a larger model's, whatever the tail says.
    if (file.at_end()) return;
    if (extra >= SNAP_DANDANATOR) {
        type_id = std::max(previous_type, TYPE_128K);
    } else if (extra >= SNA_EXTRA_PLUS3) {
        type_id = TYPE_PLUS3;
        ula_v3 = extra & SNAP_1FFD_BITS;
    } else {
        type_id = std::clamp(previous_type, TYPE_128K, TYPE_PLUS2);
    }
    for (const int bank : further_banks()) file.read(ram_bank(bank));
}

// ---- SP

// The signature, the length of the memory image and its address; the older form has none of them.
constexpr std::size_t SP_PREFIX_SIZE = 6, SP_LENGTH = 2, SP_ADDRESS = 4;

// Offsets from the end of the prefix.
constexpr std::size_t SP_HEADER_SIZE = 32, SP_BORDER = 28, SP_STATUS = 30;
constexpr u8 SP_INTERRUPTS_ENABLED = 0x01, SP_INTERRUPT_MODE_2 = 0x02;

constexpr SnapRegister SP_REGISTERS[] = {
    {&z80_bc, 0},  {&z80_de, 2},   {&z80_hl, 4},   {&z80_af, 6},   {&z80_ix, 8},
    {&z80_iy, 10}, {&z80_bc2, 12}, {&z80_de2, 14}, {&z80_hl2, 16}, {&z80_af2, 18},
    {&z80_ir, 20}, {&z80_sp, 22},  {&z80_pc, 24},
};

bool is_sp_prefix(ByteView prefix) {
    return prefix.size() == SP_PREFIX_SIZE && as_text(prefix).starts_with("SP") && prefix[SP_LENGTH] == 0 &&
           prefix[SP_ADDRESS + 1] == RAM_START >> 8;
}

} // namespace

void snap_save_sna(FileWriter& file) {
    std::array<u8, SNA_HEADER_SIZE> header{};
    snap_put_registers(header, SNA_REGISTERS);
    header[SNA_INTERRUPTS] = z80_low(z80_iff) ? SNA_INTERRUPTS_ENABLED : 0;
    header[SNA_INTERRUPT_MODE] = z80_imd;
    header[SNA_BORDER] = ula_v1 & ULA_BORDER;

    Bytes memory = snap_copy_banks(snap_paged_banks());

    const bool has_tail = snap_extended || type_id != TYPE_48K;
    if (!has_tail) push_pc(header, memory);
    file.write(header);
    file.write(memory);
    if (!has_tail) return;

    file.le16(z80_pc);
    file.byte(ula_v2);
    file.byte(extra_byte());
    if (snap_extended && snap_paged_banks_suffice()) return;
    for (const int bank : further_banks()) file.write(ram_bank(bank));
}

void snap_load_sna(ByteReader& file) {
    const u8 previous_type = type_id;
    snap_set_48k();
    ula_sixteen = false;

    const ByteView header = file.take(SNA_HEADER_SIZE);
    snap_get_registers(header, SNA_REGISTERS);
    if (snap_has(header, SNA_INTERRUPTS))
        snap_set_interrupts(header[SNA_INTERRUPTS] & SNA_INTERRUPTS_ENABLED);
    if (snap_has(header, SNA_INTERRUPT_MODE)) z80_imd = header[SNA_INTERRUPT_MODE] & SNAP_INTERRUPT_MODE;
    if (snap_has(header, SNA_BORDER)) snap_set_border(header[SNA_BORDER]);
    snap_read_48k(file);

    if (file.remaining() < SNA_TAIL_SIZE)
        pop_pc();
    else
        read_tail(file, previous_type);

    // The format hardly knows the models, so the user's larger machine stays.
    if (snap_extended) type_id = std::max(type_id, previous_type);
}

void snap_load_sp(ByteReader& file) {
    snap_set_48k();
    if (const ByteView prefix = file.take(SP_PREFIX_SIZE); is_sp_prefix(prefix))
        ula_sixteen = mgetii(prefix, SP_LENGTH) < 2 * BANK_SIZE;
    else
        file.seek(0);

    const ByteView header = file.take(SP_HEADER_SIZE);
    snap_get_registers(header, SP_REGISTERS);
    if (snap_has(header, SP_BORDER)) snap_set_border(header[SP_BORDER]);
    if (snap_has(header, SP_STATUS)) {
        snap_set_interrupts(header[SP_STATUS] & SP_INTERRUPTS_ENABLED);
        z80_imd = header[SP_STATUS] & SP_INTERRUPT_MODE_2 ? 2 : 1;
    }
    snap_read_48k(file);
}
