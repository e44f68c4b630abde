// What the SCC and MSX-MUSIC do alike: each runs on a clock that does not divide into samples,
// and is averaged with the sound that is already in the frame.
#pragma once

#include "framework/audio/audio_frame.h"

// Deals out a second's steps among its samples, so that none is lost over time.
class SampleClock {
public:
    u32 next(u32 steps_a_second) {
        const u32 steps = remainder + steps_a_second;
        remainder = steps % AUDIO_PLAYBACK;
        return steps / AUDIO_PLAYBACK;
    }

private:
    u32 remainder = 0;
};

inline void audio_average(StereoSample& pair, int level) {
    pair = {i16((pair.left + level) >> 1), i16((pair.right + level) >> 1)};
}
