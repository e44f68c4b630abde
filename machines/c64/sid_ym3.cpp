// The first SID's voices as the nearest that an AY's three channels can play, for the YM recorder.
#include "devices/ym3/ym3.h"
#include "framework/helpers/byte_order.h"
#include "machines/c64/sid_state.h"

namespace {

constexpr int AY_NOISE_PERIOD = 6, AY_MIXER = 7, AY_VOLUMES = 8;
constexpr u8 AY_TONE_OFF = 0x01, AY_NOISE_OFF = 0x08; // channel A's bits of the mixer

// Lower notes would not fit into the AY's twelve bits.
int tone_period(int frequency) {
    constexpr int TOO_LOW = 512;
    return frequency > TOO_LOW ? (2 * SID_PHASE_PERIOD + frequency / 2) / frequency : 0;
}

// The AY's volumes are three decibels apart.
u8 ym3_write_aux(int level) {
    int threshold = SID_FULL_POWER;
    for (u8 volume = 15; volume > 0; --volume) {
        threshold = threshold * 181 / 256;
        if (level >= threshold) return volume;
    }
    return 0;
}

} // namespace

void ym3_write() {
    Ym3Frame frame{};
    frame[AY_NOISE_PERIOD] = 0xFF;
    for (int voice = 0; voice < SID_VOICES; ++voice) {
        const int frequency = sid_tone_limit[0][voice];
        const u8 shape = sid_tone_shape[0][voice];
        u8 switched_off = AY_NOISE_OFF;
        if (shape & SID_SHAPE_TEST) {
            switched_off |= AY_TONE_OFF;
        } else if (shape & SID_SHAPE_NOISE) {
            switched_off = 0;
            frame[AY_NOISE_PERIOD] &= frequency >> 5 & 31;
        } else {
            mputii(frame, 2 * voice, tone_period(frequency));
        }
        frame[AY_MIXER] |= switched_off << voice;
        frame[AY_VOLUMES + voice] = ym3_write_aux(sid_tone_power[0][voice]);
    }
    ym3_append(frame);
}
