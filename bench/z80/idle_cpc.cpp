/*
 * Empty CPC hooks for the Z80 benchmark; 64 microseconds make 64 units.
 */
#include "bench/z80/idle_machine.h"
#include "cpu/z80/machine_cpc.h"
#include "devices/dandanator/card.h"

const double BUS_UNITS_PER_SECOND = 1e6;

void z80_trap(u16, u8) {}
void z80_irq_ack() {}
void dandanator_reset() {}
void dandanator_update() {}
