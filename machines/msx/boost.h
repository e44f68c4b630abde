// The traps in the firmware: the autorun's typing, and the short cuts of "Power-up boost" through memory
// tests and delays. Each one first makes sure that it has met the code that it was made for.
#pragma once

// Marks the addresses at which the processor calls z80_magick.
void boost_setup();
