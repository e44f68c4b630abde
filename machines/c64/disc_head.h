// The 1541's mechanism: the stepper, the motor and the head, under which the disc passes a byte at a time.
// Every track is kept as the ring of bytes that is on the disc, so a program may write what it likes there
// and read it back; the image receives those blocks that are sectors.
#pragma once

#include "framework/helpers/types.h"

inline constexpr int DISC_HEAD_SLOT = 0;

// The second VIA's port B.
inline constexpr u8 DISC_LINE_STEPPER = 0x03, DISC_LINE_MOTOR = 0x04, DISC_LINE_LED = 0x08;
inline constexpr u8 DISC_LINE_LIGHT = 0x10;   // the light passes the disc's notch, or there is no disc
inline constexpr u8 DISC_LINE_NO_SYNC = 0x80; // low while a sync mark is being read

u8 c1541_peeks_disc();   // the port's inputs
void c1541_pokes_disc(); // its outputs may have changed

inline u8 disc_head_byte = 0; // the byte read last, which is the input of that VIA's port A

// Cycles for which a change of disc still plays with the light. The drive counts it down.
inline int disc_swap_t = 0;

// A disc has been put in or taken out.
void disc_head_swap();

// After a reset or a snapshot: settles on disc_track and takes the port's outputs as they are.
void disc_head_settle();
