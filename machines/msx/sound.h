// The MSX's sound: the keyclick, a cartridge's DAC and the audible tape make one level, which is mixed
// with the PSG, then with the second PSG, and last with the SCC or else with MSX-MUSIC.
#pragma once

#include "framework/helpers/types.h"
#include "machines/common/dac.h"

// ---- The level

// The keyclick's bit has changed to this.
void keyclick_send(bool high);

// Takes an unsigned sample.
void dac_send(u8 sample);

// ---- Rendering

inline int audio_queue = 0; // T-states not yet rendered

// Renders some more T-states at the present level.
void audio_main(int time);

// A chip is mixed whose writes do not bring the sound up to date.
bool audio_extras_playing();

// Completes and filters the frame's samples, clears audio_queue, and lets the level sink back when it is
// left alone.
void sound_frame_end();
