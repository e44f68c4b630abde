// The MSX's sound: the keyclick, a cartridge's DAC and the audible tape make one level, which is mixed
// with the PSG, then with the second PSG, and last with the SCC or else with MSX-MUSIC.
#pragma once

#include "framework/helpers/types.h"

// ---- The level

inline int dac_voice = 0;      // the keyclick's, or the DAC's last sample
inline int dac_extra = 0;      // the DAC is in use and the keyclick unheard; halved every frame
inline bool dac_delay = false; // the level has been left alone for a frame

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
