// What the Spectrum's Dandanator asks of the machine beyond its memory map.
#include "cpu/z80/z80_machine.h"
#include "devices/dandanator/protocol.h"

void dandanator_restart() {
    z80_pc = 0;
    z80_iff = 0;
}
