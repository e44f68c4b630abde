// The CPC's sound: its AY chip, mixed with the Digiblaster on the printer port, the audible tape
// and the PlayCity's two chips.
#pragma once

#include "machines/common/psg_sound.h"

inline bool dac_disabled = true; // setting: no Digiblaster

// Takes a signed sample.
void dac_send(u8 sample);
void dac_silence();
