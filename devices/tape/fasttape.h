// Fast loading: does the work of a loader's waiting loops and byte loops directly on the tape player.
// A level is bit 0 of its argument; a step is the machine time of one pass of the loop, above 0.
#pragma once

#include "framework/helpers/types.h"

// The three waits run while the tape is at `level` and return the passes made: none unless a tape
// is open for playing.

// Waits for an edge or a tape event. A silence of about a second or more takes several calls.
int fasttape_skip(int level, int step);

// These count each pass as the loop would, and leave the pass that ends the count to the loop itself.
int fasttape_add8(int level, int step, u8& counter, int increment);
int fasttape_sub8(int level, int step, u8& counter, int decrement);

// The player is within a block's data, with more than a byte to go. Feeding needs tape_feedable as well.
bool fasttape_feedable();

// Takes eight data bits, the first one highest, and runs the tape to the edge that the loader awaits.
u8 fasttape_feed(int level, int step);

// Jumps to the last byte of the data in play, and out of any loop of blocks.
void fasttape_gotonext();
