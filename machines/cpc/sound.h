// The CPC's sound: its AY chip, mixed with the Digiblaster on the printer port, the audible tape
// and the PlayCity's two chips.
#pragma once

#include "framework/helpers/types.h"
#include "machines/common/dac.h"

// ---- The Digiblaster

inline bool dac_disabled = true; // setting

// Takes a signed sample.
void dac_send(u8 sample);
void dac_silence();

// ---- Rendering

inline int audio_queue = 0; // microseconds not yet rendered

// Renders some more microseconds at the present level.
void audio_main(int time);

// Renders the queue, if this frame will be heard.
void audio_catch_up();

// Completes and filters the frame's samples, and lets the Digiblaster's level sink back when it is left
// alone.
void sound_frame_end();

// Places the channels of all three chips as the settings ask.
void sound_stereo_update();
