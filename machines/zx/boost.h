// "Power-up boost": short cuts through the memory tests and the delay loops with which the original
// firmware starts. Each one first makes sure that it has met the very code it stands in for.
#pragma once

#include "framework/helpers/types.h"

// Marks the addresses at which the processor calls z80_magick.
void boost_setup();

// After every write to port FE.
void boost_border_written();

// Before every write to port 7FFD. Returns the value that the port is to take.
u8 boost_paging_written(u8 value);
