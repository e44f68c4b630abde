/*
 * Idle MSX hooks for the Z80 benchmark; 64 microseconds make 229 units.
 */
#include "bench/z80/idle_machine.h"
#include "cpu/z80/machine_msx.h"

const double BUS_UNITS_PER_SECOND = 3.58e6;

void mmu_slowpoke(u16, u8) {}

u8 mmu_slowpeek(u16) {
    return 0xFF;
}
