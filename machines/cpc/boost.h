// "Power-up boost": the block move with which BASIC clears its memory at start is done in one go.
#pragma once

// Marks the addresses at which the processor calls z80_magick.
void boost_setup();
