// One emulated frame of sound, which the machine's chips fill while it runs.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// The machines whose frames are longest show this many a second.
inline constexpr int AUDIO_SLOWEST_FRAMES = 50;

inline constexpr int AUDIO_PLAYBACK = 44100;                                   // sample pairs a second
inline constexpr int AUDIO_LENGTH_MAX = AUDIO_PLAYBACK / AUDIO_SLOWEST_FRAMES; // and in the longest frame
inline int AUDIO_LENGTH_Z = AUDIO_LENGTH_MAX; // and in a frame at the present rate

struct StereoSample {
    i16 left, right;
};

inline std::array<StereoSample, AUDIO_LENGTH_MAX> audio_frame;
inline StereoSample* audio_target = audio_frame.data(); // the next pair to write
inline int audio_pos_z = 0;                             // pairs written in this frame

// The frame being emulated will be heard or recorded; otherwise the chips need not render it.
inline bool audio_required = false;

// The reasons for which the sound is silent, if any.
inline u8 audio_disabled = 0;
inline constexpr u8 AUDIO_DISABLED_USER = 1;    // switched off, or there is no audio device
inline constexpr u8 AUDIO_DISABLED_MACHINE = 2; // the tape is being sped up
inline constexpr u8 AUDIO_DISABLED_UNPACED = 8; // this frame does not run in real time
