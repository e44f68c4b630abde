// Rendering frames of sound and measuring what they hold.
#pragma once

#include <algorithm>
#include <vector>

#include "devices/psg/psg.h"
#include "framework/audio/audio_frame.h"
#include "parameters.h"

using Wave = std::vector<int>;

inline void start_audio_frame() {
    audio_pos_z = 0;
    audio_target = audio_frame.data();
}

// The left side of some frames, each of which `render` fills.
template <typename Render>
Wave listen(int frames, Render render) {
    Wave wave;
    for (int frame = 0; frame < frames; ++frame) {
        start_audio_frame();
        render();
        for (int i = 0; i < AUDIO_LENGTH_Z; ++i) wave.push_back(audio_frame[i].left);
    }
    return wave;
}

// How often the wave rises through its middle.
inline int count_cycles(const Wave& wave) {
    const auto [low, high] = std::ranges::minmax(wave);
    const int middle = (low + high) / 2;
    int cycles = 0;
    for (std::size_t i = 1; i < wave.size(); ++i) cycles += wave[i - 1] <= middle && wave[i] > middle;
    return cycles;
}

inline double psg_clock_hz() {
    return 8.0 * TICKS_PER_SECOND / PSG_TICKS_PER_STEP;
}
