// The MSX's sound: the keyclick, a cartridge's DAC and the audible tape make one level, which is mixed
// with the PSG, then with the second PSG, and last with the SCC or else with MSX-MUSIC.
#pragma once

#include "machines/common/psg_sound.h"

// ---- The level

// The keyclick's bit has changed to this.
void keyclick_send(bool high);

// Takes an unsigned sample.
void dac_send(u8 sample);

// ---- The extra chips

// One is being mixed. Writes to them do not bring the sound up to date.
bool audio_extras_playing();
