// The short cuts through each model's start-up.
#include "machines/zx/boost.h"

#include <initializer_list>

#include "framework/debugger/debug_state.h"
#include "machines/common/machine.h"
#include "machines/zx/memory.h"
#include "machines/zx/ula.h"

namespace {

// A stretch of the firmware: where the processor is when we meet it, and where it goes on after it.
struct Shortcut {
    u16 from, to;
};
constexpr Shortcut POWER_ON_DELAY = {0x0004, 0x0009};
constexpr Shortcut MEMORY_TEST_48K = {0x11D0, 0x11EF};
constexpr Shortcut MEMORY_TEST_128K = {0x00D1, 0x00ED};
constexpr Shortcut MEMORY_TEST_PLUS3 = {0x0119, 0x0129};
constexpr Shortcut DRIVE_DELAY_PLUS3 = {0x2140, 0x214D};

// The slot of the firmware that runs the memory test: the 128K's editor sits where the others keep 1FFD's ROM
// bit.
constexpr int START_UP_SLOT_128K = 2, START_UP_SLOT_PLUS3 = 0;

// What the 48K BASIC leaves after its memory test: the interrupt page, and in HL the first address past the
// RAM.
constexpr u8 BASIC_INTERRUPT_PAGE = 0x3F;
constexpr u16 RAM_END_16K = 0x8000, RAM_END_48K = 0x0000;

bool code_is(u16 address, std::initializer_list<u8> code) {
    for (const u8 byte : code)
        if (z80_peek(address++) != byte) return false;
    return true;
}

// DEC BC; LD A,B; OR C; JR NZ
void skip_power_on_delay() {
    if (!code_is(POWER_ON_DELAY.from + 1, {0x78, 0xB1, 0x20, 0xFB})) return;
    z80_bc = 0;
    z80_af = Z80_FLAG_Z | Z80_FLAG_V;
    z80_pc = POWER_ON_DELAY.to;
}

// The stack tells the start-up's call from those that a real disc access needs.
void skip_drive_delay() {
    constexpr int DOS_SLOT = 2;
    constexpr u8 PUSH_AF = 0xF5;
    constexpr u16 START_UP_STACK = 0x5BED;
    if (type_id == TYPE_PLUS3 && mmu_shows_rom(DOS_SLOT) && code_is(DRIVE_DELAY_PLUS3.from, {PUSH_AF}) &&
        z80_sp == START_UP_STACK && z80_a() > 1)
        z80_pc = DRIVE_DELAY_PLUS3.to;
}

} // namespace

void boost_setup() {
    for (const Shortcut delay : {POWER_ON_DELAY, DRIVE_DELAY_PLUS3})
        debug_point[delay.from] |= DEBUG_POINT_TRAP;
}

void z80_magick() {
    if (!power_boost) return;
    if (z80_pc == POWER_ON_DELAY.from) skip_power_on_delay();
    if (z80_pc == DRIVE_DELAY_PLUS3.from) skip_drive_delay();
}

// The 48K BASIC makes the border white, goes on with LD A,0x3F; LD I,A, and clears the RAM to find its end.
// NEW comes the same way with a mark in B, and must spare what lies above RAMTOP.
void boost_border_written() {
    constexpr u8 FROM_NEW = 0xFF;
    if (z80_pc != MEMORY_TEST_48K.from || !power_boost || !code_is(z80_pc, {0x3E, 0x3F, 0xED, 0x47})) return;
    if (z80_high(z80_bc) == FROM_NEW) return;
    for (int address = BANK_SIZE; address < Z80_PAGES * BANK_SIZE; ++address) z80_poke(u16(address), 0);
    z80_high(z80_ir) = BASIC_INTERRUPT_PAGE;
    z80_hl = ula_is_16k() ? RAM_END_16K : RAM_END_48K;
    z80_pc = MEMORY_TEST_48K.to;
}

// The larger models clear one bank after the other, from the last down to 0.
u8 boost_paging_written(u8 value) {
    const bool plus3 = type_id == TYPE_PLUS3;
    const Shortcut test = plus3 ? MEMORY_TEST_PLUS3 : MEMORY_TEST_128K;
    if (value != RAM_BANKS - 1 || z80_pc != test.from) return value;

    snap_done = false; // the machine has restarted itself
    if (!power_boost || !mmu_shows_rom(plus3 ? START_UP_SLOT_PLUS3 : START_UP_SLOT_128K)) return value;
    mem_ram.fill(0);
    z80_pc = test.to;
    return 0;
}
