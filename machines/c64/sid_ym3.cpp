// The first SID's voices as the nearest that an AY's three channels can play, for the YM recorder.
#include "devices/psg/psg.h"
#include "devices/ym3/ym3.h"
#include "framework/helpers/byte_order.h"
#include "machines/c64/sid_state.h"

namespace {

constexpr u8 AY_LOUDEST = 15;

// Lower notes would not fit into the AY's twelve bits.
int tone_period(int frequency) {
    constexpr int TOO_LOW = 512;
    constexpr int CLOCK_RATIO = 2; // the AY's 2 MHz to the SID's 1 MHz, near enough
    return frequency > TOO_LOW ? (CLOCK_RATIO * SID_PHASE_PERIOD + frequency / 2) / frequency : 0;
}

// The AY's volumes are three decibels apart.
u8 ym3_write_aux(int level) {
    constexpr int THREE_DECIBELS_DOWN = 181, IN_256THS = 256; // a half of the power
    int threshold = SID_FULL_POWER;
    for (u8 volume = AY_LOUDEST; volume > 0; --volume) {
        threshold = threshold * THREE_DECIBELS_DOWN / IN_256THS;
        if (level >= threshold) return volume;
    }
    return 0;
}

// A noisy voice's frequency, cut to the AY's five bits of noise period. With several such voices the
// period keeps the bits that they share.
constexpr u8 ANY_NOISE_PERIOD = 0xFF;
constexpr int NOISE_PERIOD_SHIFT = 5, AY_NOISE_PERIOD_MASK = 31;

} // namespace

void ym3_write() {
    Ym3Frame frame{};
    frame[PSG_NOISE] = ANY_NOISE_PERIOD;
    for (int voice = 0; voice < SID_VOICES; ++voice) {
        const int frequency = sid_tone_limit[0][voice];
        const u8 shape = sid_tone_shape[0][voice];
        u8 switched_off = PSG_MIXER_NOISE_OFF;
        if (shape & SID_SHAPE_TEST) {
            switched_off |= PSG_MIXER_TONE_OFF;
        } else if (shape & SID_SHAPE_NOISE) {
            switched_off = 0;
            frame[PSG_NOISE] &= frequency >> NOISE_PERIOD_SHIFT & AY_NOISE_PERIOD_MASK;
        } else {
            mputii(frame, PSG_PERIOD_REGISTERS * voice, tone_period(frequency));
        }
        frame[PSG_MIXER] |= switched_off << voice;
        frame[PSG_VOLUME_A + voice] = ym3_write_aux(sid_tone_power[0][voice]);
    }
    ym3_append(frame);
}
