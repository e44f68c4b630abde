// The level that a Z80 machine adds to its AY's sound: that of a beeper or keyclick, or of a DAC.
// No steady level gets through to the speaker, so it sinks back when it is left alone.
#pragma once

#include <utility>

inline int dac_voice = 0;
inline bool dac_delay = false; // it has been left alone for a frame

// A DAC is in use, which holds the level and keeps the beeper unheard. Halved every frame.
inline int dac_extra = 0;
inline constexpr int DAC_JUST_WRITTEN = 128;

// Left alone, the level loses a sixty-fourth of itself a frame.
inline constexpr int DAC_KEPT = 63, DAC_SHARES = 64;

inline void dac_frame_end() {
    dac_extra >>= 1;
    if (!dac_extra && std::exchange(dac_delay, true)) dac_voice = dac_voice * DAC_KEPT / DAC_SHARES;
}
