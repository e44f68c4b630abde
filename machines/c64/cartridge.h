// Cartridges: the CRT file and the banking registers of each kind. A BASIC program (PRG) comes in through
// the same door, and waits in cart_path for the autorun. The banks and the lines are in memory.h.
#pragma once

#include "machines/c64/memory.h"
#include "machines/common/cartridge.h"

// Not after a program, which leaves the port empty.
inline bool cart_inserted() {
    return !cart.empty();
}

// The processor's accesses to $DE00-$DFFF. No cartridge drives the bus there, but one notices reads.
void cart_recv(u16 address);
void cart_send(u16 address, u8 value);
