// What happens to a finished frame of sound before it is played: stereo widening and a low-pass filter.
#pragma once

#include "framework/audio/audio_frame.h"

inline constexpr int AUDIO_FILTER_COUNT = 4;
inline constexpr u8 AUDIO_MIXMODE_MAX = 3;

inline u8 audio_filter = 0;                  // setting: none, light, middle or heavy filtering
inline u8 audio_mixmode = AUDIO_MIXMODE_MAX; // setting: 0, 25, 50 or 100% stereo separation
inline bool audio_surround = false;          // setting: widen the stereo image

// For each audio_mixmode, the pan p of a chip's three channels: 256 + p to the left, 256 - p to the right.
inline constexpr int audio_stereos[4][3] = {{0, 0, 0}, {64, 0, -64}, {128, 0, -128}, {256, 0, -256}};

// Delays the left channel by half a frame, halved `narrowing` (0 to 3) more times.
void session_surround(int narrowing);

// Filters audio_frame in place.
void audio_playframe();
