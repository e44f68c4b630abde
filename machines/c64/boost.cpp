// The traps in the KERNAL, each with the opcode that it expects to find.
#include "machines/c64/boost.h"

#include "cpu/m65xx/m6510.h"
#include "framework/debugger/debug_state.h"
#include "framework/state.h"
#include "machines/c64/autorun.h"
#include "machines/c64/kernal.h"
#include "machines/c64/t64.h"
#include "machines/c64/tape.h"
#include "machines/common/machine.h"

namespace {

// The KERNAL is testing the switch under the deck's keys.
void press_play() {
    if (!tape || !power_boost) return;
    tape_enabled = 1;
    session_dirty = true;
}

// LOAD has turned to the tape. It leaves through a routine that ends with the carry clear.
void load_from_archive() {
    constexpr u16 LOAD_EXIT = 0xF8D0;
    if (tape_type != TAPE_TYPE_T64) return;
    t64_loadfile();
    m6510_pc = LOAD_EXIT;
    m6510_x = mem_ram[KERNAL_LOAD_POINTER];
    m6510_y = mem_ram[KERNAL_LOAD_POINTER + 1];
}

// The test looks for the end of BASIC's RAM, which the last page below the ROM shows as well as all would.
void shorten_memory_test() {
    constexpr u8 FIRST_PAGE = 0x04, LAST_PAGE = 0x9F;
    if (power_boost && mem_ram[KERNAL_TESTED_PAGE] == FIRST_PAGE) mem_ram[KERNAL_TESTED_PAGE] = LAST_PAGE;
}

// The pause after "FOUND" ends at a key of the bottom row, which is in Y: the space bar will do.
void skip_found_pause() {
    constexpr u8 NO_KEY = 0xFF, SPACE_BAR = 0xEF;
    if ((tape_skipload || tape_fastload) && m6510_y == NO_KEY) m6510_y = SPACE_BAR;
}

struct Trap {
    u16 address;
    u8 opcode; // another firmware has another there, and is left alone
    void (*spring)();
};

constexpr Trap TRAPS[] = {
    {0xF830, 0x24, press_play},          // BIT $01
    {0xF539, 0x20, load_from_archive},   // JSR
    {0xFD6E, 0xB1, shorten_memory_test}, // LDA ($C1),Y
    {0xE4E4, 0xC8, skip_found_pause},    // INY
};

} // namespace

void boost_setup() {
    for (const Trap& trap : TRAPS) debug_point[trap.address] = DEBUG_POINT_TRAP;
    debug_point[KERNAL_CHRIN] = DEBUG_POINT_TRAP;
}

void m6510_magick() {
    if (m6510_pc == KERNAL_CHRIN) return autorun_step();
    for (const Trap& trap : TRAPS)
        if (m6510_pc == trap.address && kernal_shows(trap.address, trap.opcode)) return trap.spring();
}
