// The trap in BASIC's start-up.
#include "machines/cpc/boost.h"

#include "framework/debugger/debug_state.h"
#include "machines/common/machine.h"
#include "machines/cpc/memory.h"

namespace {

// Where the LDIR is in the 464's BASIC, and in the later ones.
constexpr u16 CLEARING_464 = 0xC14D, CLEARING_LATER = 0xC154;

bool at_clearing() {
    constexpr u16 UPPER_ROM = 0xC000, LDIR = 0xEDB0;
    const Bank basic = rom_page(ROM_PAGE_BASIC);
    return z80_pc == (type_id == TYPE_464 ? CLEARING_464 : CLEARING_LATER) &&
           mmu_rom.back() == ReadPage(basic.data(), UPPER_ROM) && mgetmm(basic, z80_pc - UPPER_ROM) == LDIR;
}

} // namespace

void boost_setup() {
    for (const u16 address : {CLEARING_464, CLEARING_LATER}) debug_point[address] |= DEBUG_POINT_TRAP;
}

// The last byte is left to the instruction itself, which so sets the flags.
void z80_magick() {
    if (!power_boost || gate_ram || !at_clearing() || z80_hl + 1 != z80_de || z80_bc <= 1) return;
    std::fill_n(mem_ram.begin() + z80_de, z80_bc, 0);
    z80_de += z80_bc - 1;
    z80_hl += z80_bc - 1;
    z80_bc = 1;
}
