// The traps in the BIOS and the SUB-ROM, each with the opcode that it expects to find.
#include "machines/msx/boost.h"

#include <algorithm>

#include "framework/debugger/debug_state.h"
#include "framework/state.h"
#include "machines/common/machine.h"
#include "machines/msx/autorun.h"
#include "machines/msx/memory.h"

namespace {

constexpr u8 DJNZ = 0x10, DEC_HL = 0x2B, INC_L = 0x2C, LD_A = 0x3E, PUSH_HL = 0xE5;

// The primary slots of pages 0 and 1.
constexpr u8 LOW_PAGES = 0x0F, BIOS_AND_BASIC = 0x00, SUB_ROM_AND_BASIC = 0x03;

// ---- Typing

constexpr u16 KEY_WAIT = 0x10CB;
constexpr u16 IDLE_HOOK = 0xFD9F; // holds a RET, unless something has claimed it

void type_key() {
    if (!autorun_is_typing() || mem_rom[KEY_WAIT] != PUSH_HL) return;
    z80_a() = autorun_next();
    z80_pc = IDLE_HOOK;
}

// ---- The SUB-ROM counts the mapper's segments by visiting them all, which is not to count as their use

constexpr u16 MAPPER_COUNTED = 0x2C76;

void forget_mapper_sweep() {
    const ByteView code = ByteView(mem_rom).subspan(ROM_SUB + MAPPER_COUNTED);
    if (ps_slot[0] != slots_sub || z80_hl != ram_bit + 1 || code[0] != PUSH_HL || code[1] != LD_A) return;
    ram_dirty = RAM_FIRST_64K;
    session_dirty = true; // the title may have caught the count under way
}

// ---- Power-up boost: a loop's counter is put near its end

constexpr u8 LAST_OF_PAGE = 0xFF; // the low byte of the final address in a 256-byte page
constexpr u8 PAUSE_LEFT = 2;      // turns of the pause loop that are kept

void finish_ram_page() {
    z80_l() = LAST_OF_PAGE;
}

void finish_delay() {
    z80_hl = 1;
}

void shorten_pause() {
    z80_b() = std::min<u8>(z80_b(), PAUSE_LEFT);
}

constexpr u8 FIRST_MSX = 1 << TYPE_MSX, LATER_MSX = 1 << TYPE_MSX2 | 1 << TYPE_MSX2_PLUS;

struct Shortcut {
    u16 address;
    u8 opcode;
    u8 generations;
    void (*take)();
};

constexpr Shortcut SHORTCUTS[] = {
    {0x030D, INC_L, FIRST_MSX, finish_ram_page},
    {0x0370, INC_L, FIRST_MSX, finish_ram_page},
    {0x045C, INC_L, LATER_MSX, finish_ram_page},
    {0x04BF, INC_L, LATER_MSX, finish_ram_page},
    {0x7BC1, DEC_HL, FIRST_MSX | LATER_MSX, finish_delay},
    {0x7D12, DJNZ, FIRST_MSX | LATER_MSX, shorten_pause},
    {0x7D68, INC_L, FIRST_MSX | LATER_MSX, finish_ram_page},
};

void take_shortcut() {
    for (const Shortcut& shortcut : SHORTCUTS)
        if (z80_pc == shortcut.address && mem_rom[z80_pc] == shortcut.opcode &&
            shortcut.generations >> type_id & 1)
            shortcut.take();
}

} // namespace

void boost_setup() {
    for (const u16 address : {KEY_WAIT, MAPPER_COUNTED}) debug_point[address] |= DEBUG_POINT_TRAP;
    for (const Shortcut& shortcut : SHORTCUTS) debug_point[shortcut.address] |= DEBUG_POINT_TRAP;
}

void z80_magick() {
    if ((pio_port_a & LOW_PAGES) != (z80_pc == MAPPER_COUNTED ? SUB_ROM_AND_BASIC : BIOS_AND_BASIC)) return;
    if (z80_pc == MAPPER_COUNTED)
        forget_mapper_sweep();
    else if (z80_pc == KEY_WAIT)
        type_key();
    else if (power_boost)
        take_shortcut();
}
