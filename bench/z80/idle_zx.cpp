/*
 * Empty ZX hooks for the Z80 benchmark.
 */
#include "bench/z80/idle_machine.h"
#include "cpu/z80/machine_zx.h"
#include "devices/dandanator/protocol.h"
#include "devices/printer/printer.h"

// The header's extern declaration gives this constant external linkage, which z80_bench.cpp needs
// to link.
const double BUS_UNITS_PER_SECOND = 3.5e6;

void z80_trdos_enter() {}
void z80_trdos_leave() {}
void dandanator_reset() {}
void dandanator_update() {}
void dandanator_eeprom(std::span<const u8, DANDANATOR_SLOT_SIZE>) {}
void printer_put(u8) {}
