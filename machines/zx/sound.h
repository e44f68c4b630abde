// The Spectrum's sound: the beeper, the Covox and the audible tape make one level, which is mixed
// with the AY chip and with the second one of the Turbosound.
#pragma once

#include "machines/common/psg_sound.h"

// ---- Settings

inline bool psg_disabled = false; // no AY-Melodik: a 48K has no AY, and the others' stereo is A-B-C
inline bool dac_disabled = true;  // no Covox

// ---- The level

void beeper_send(u8 value); // the value written to port FE
void covox_send(u8 sample);

// ---- The AY's two ports, which lead to the chip that the Turbosound has selected

void ay_select(u8 value);
void ay_send(u8 value);
u8 ay_recv();
