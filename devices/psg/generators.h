// The insides of an AY, shared by the machine's own chip and the PlayCity's: the counters that make its
// tones, noise and envelope, and the averaging of their steps into samples. A step is eight clock cycles.
#pragma once

#include <algorithm>
#include <array>

#include "devices/psg/psg.h"

inline constexpr u8 PSG_VOLUME_FROM_ENVELOPE = 0x10;
inline constexpr int PSG_SHAPES = 16, PSG_STYLES = 8;

// The volumes of shapes 8 to 15, here called styles 0 to 7: two ramps of sixteen positions each.
// Even styles repeat both ramps, odd styles hold the second.
inline constexpr auto psg_envelope = [] {
    enum Ramp { DOWN, UP, LOW, HIGH };
    constexpr int LOUDEST_VOLUME = PSG_VOLUMES - 1;
    constexpr Ramp ramps[PSG_STYLES][2] = {{DOWN, DOWN}, {DOWN, LOW}, {DOWN, UP}, {DOWN, HIGH},
                                           {UP, UP},     {UP, HIGH},  {UP, DOWN}, {UP, LOW}};
    std::array<std::array<u8, 2 * PSG_VOLUMES>, PSG_STYLES> styles{};
    for (int style = 0; style < PSG_STYLES; ++style)
        for (int position = 0; position < 2 * PSG_VOLUMES; ++position) {
            const int rising = position % PSG_VOLUMES;
            const int volumes[] = {LOUDEST_VOLUME - rising, rising, 0, LOUDEST_VOLUME};
            styles[style][position] = u8(volumes[ramps[style][position / PSG_VOLUMES]]);
        }
    return styles;
}();

inline int psg_period(const PsgRegisters& registers, int low_register) {
    return registers[low_register + 1] << 8 | registers[low_register];
}

// A period of 0 acts as 1.
struct PsgCounter {
    int limit = 0, count = 0;

    bool expires() {
        if (--count > 0) return false;
        count = limit;
        return true;
    }

    // Returns whether the running count had to be cut.
    bool set_limit(int period) {
        limit = period;
        if (count <= limit) return false;
        count = limit;
        return true;
    }
};

struct PsgNoise : PsgCounter {
    static constexpr int TAP_HIGH = 22, TAP_LOW = 17; // the bits whose difference is shifted in

    u32 lfsr = 1; // 23 bits of it take part
    bool high = false;

    void step() {
        if (!expires()) return;
        high = lfsr & 1;
        lfsr = lfsr << 1 | ((lfsr >> TAP_HIGH ^ lfsr >> TAP_LOW) & 1);
    }
};

struct PsgEnvelope : PsgCounter {
    int style = 0, position = 0;

    void restart(u8 shape) {
        // Without the shape's "continue" bit there is one ramp and then silence.
        constexpr std::array<u8, PSG_SHAPES> styles{1, 1, 1, 1, 7, 7, 7, 7, 0, 1, 2, 3, 4, 5, 6, 7};
        style = styles[shape];
        position = count = 0;
    }

    // Returns the volume during this step.
    int step() {
        const int volume = psg_envelope[style][position];
        if (expires() && ++position == 2 * PSG_VOLUMES) position = style & 1 ? PSG_VOLUMES : 0;
        return volume;
    }
};

struct PsgChannel : PsgCounter {
    bool high = false;
    bool tone_off = false, noise_off = false; // a source that is off lets the volume through
    int power = 0;                            // the volume, or PSG_VOLUMES for the envelope's

    void set_mixer(u8 mixer, int channel) {
        tone_off = mixer >> channel & PSG_MIXER_TONE_OFF;
        noise_off = mixer >> channel & PSG_MIXER_NOISE_OFF;
    }

    void set_volume(u8 volume) {
        power = volume & PSG_VOLUME_FROM_ENVELOPE ? PSG_VOLUMES : volume % PSG_VOLUMES;
    }

    bool sounds(bool noise_high) const { return (high | tone_off) & (noise_high | noise_off); }
};

// The weighted sums of the steps since the last sample.
struct PsgAverage {
    struct Levels {
        i32 left, right;
    };

    i32 left = 0, right = 0;
    int steps = 0;

    void add(i32 level, PsgWeights weights) {
        left += level * weights.left;
        right += level * weights.right;
    }

    // The remainders stay for the next sample, so that no fraction of a level is lost.
    Levels take() {
        const int divisor = steps * PSG_CENTRE;
        const Levels levels{left / divisor, right / divisor};
        *this = {left % divisor, right % divisor, 0};
        return levels;
    }
};

inline i16 psg_saturate(i32 level) {
    return i16(std::clamp<i32>(level, INT16_MIN, INT16_MAX));
}
