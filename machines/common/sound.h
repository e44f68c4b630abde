// The sound of any machine. It is rendered late: time is queued until a chip is about to change, or the
// frame ends. Each machine's sound.cpp does the mixing.
#pragma once

#include "framework/audio/audio_frame.h"
#include "framework/audio/audio_output.h"

inline int audio_queue = 0; // ticks of the machine's clock that are not yet rendered

// Completes and filters the frame's samples if they are to be heard, and empties the queue.
void sound_frame_end();

// Places the channels as the settings ask, on a machine that has stereo.
void sound_stereo_update();

// How far to the left the three places are, in 256ths. Surround mode starts from mono.
inline const auto& sound_pans() {
    return audio_stereos[audio_surround ? 0 : audio_mixmode];
}

// Frames for which a note played during a load counts as music, which is not to be sped up.
inline constexpr int TAPE_SONG_FRAMES = 240;
