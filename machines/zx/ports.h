// The port decoder. Each device looks at a few address lines only, so several may answer one port.
// The processor's side of it is declared in cpu/z80/z80_machine.h.
#pragma once

// Resets the two disc controllers and their latches.
void ports_reset();
