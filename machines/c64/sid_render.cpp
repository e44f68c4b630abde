// Turns the SIDs' state into sound, a step of sixteen cycles at a time.
#include <algorithm>
#include <limits>

#include "framework/audio/audio_frame.h"
#include "framework/helpers/integers.h"
#include "machines/c64/sid_state.h"
#include "parameters.h"

namespace {

constexpr int STEP_CYCLES = 16;

// ---- Voices

PerSid<u32> sid_noise{1, 1, 1};  // shift registers
PerSidVoice<int> sid_tone_noisy; // the sample that a noise voice holds

void step_envelope(int chip, int voice) {
    constexpr int ATTACK_RISE = 80, RESTING_PERIOD = 512;
    constexpr int FADE_KEPT = 506, FADE_SCALE = 512; // what a resting level keeps of itself
    const SidEnvelope& envelope = sid_tone_adsr[chip][voice];
    u8& stage = sid_tone_stage[chip][voice];
    int& level = sid_tone_power[chip][voice];
    int& countdown = sid_tone_cycle[chip][voice];
    const int faded = level * FADE_KEPT / FADE_SCALE;

    countdown = RESTING_PERIOD;
    if (stage == SID_STAGE_ATTACK) {
        countdown = envelope.attack;
        level = std::min(level + ATTACK_RISE, SID_FULL_POWER);
        if (level == SID_FULL_POWER) stage = SID_STAGE_DECAY;
    } else if (stage == SID_STAGE_DECAY) {
        if (level <= envelope.sustain) return;
        countdown = envelope.decay;
        level = std::max(faded, envelope.sustain);
    } else if (faded > 0) {
        countdown = envelope.release;
        level = faded;
    } else {
        stage = SID_STAGE_FINISHED;
        level = 0;
    }
}

[[gnu::always_inline]] inline int wave_at(u8 shape, u32 phase) {
    constexpr int PHASES_PER_ENTRY = SID_PHASE_PERIOD / SID_SHAPE_LENGTH;
    return sid_shape_table[shape][phase / PHASES_PER_ENTRY];
}

// Returns the voice's output, which stays as it was while there is no waveform.
[[gnu::always_inline]] inline int step_voice(int chip, int voice) {
    constexpr int NOISE_CLOCK = 1 << 16;
    if (--sid_tone_cycle[chip][voice] <= 0) step_envelope(chip, voice);

    int& output = sid_tone_value[chip][voice];
    const u8 shape = sid_tone_shape[chip][voice];
    if (shape & SID_SHAPE_TEST) return output;

    auto& phases = sid_tone_count[chip];
    const int before = phases[voice];
    int phase = before + sid_tone_limit[chip][voice];
    if (phase >= SID_PHASE_PERIOD) {
        phase -= SID_PHASE_PERIOD;
        phases[sid_tone_syncc[chip][voice]] = phase;
    }
    phases[voice] = phase;
    if (shape == 0) return output;

    int wave;
    if (shape < SID_SHAPE_PULSE) {
        const int ring = phases[sid_tone_ringg[chip][voice]] & SID_PHASE_PERIOD / 2;
        wave = wave_at(shape, phase ^ ring);
    } else if (shape < SID_SHAPE_NOISE) {
        wave = wave_at(shape, phase);
        if (phase < sid_tone_pulse[chip][voice]) wave = SID_WAVE_LOW;
    } else {
        int& held = sid_tone_noisy[chip][voice];
        wave = held = (phase ^ before) >= NOISE_CLOCK ? i8(sid_noise[chip]) : held;
    }
    return output = wave * sid_tone_power[chip][voice];
}

// ---- Chips

PerSid<int> sid_render_d; // the fourth voice, smoothed

// A state-variable filter. Some of the input leaks past it: half in the early chip.
[[gnu::always_inline]] inline i64 step_filter(int chip, int input) {
    // Left in silence, the integrators would sink into the denormal numbers, which are very slow.
    constexpr double HUM = 1e-20;
    double &low = sid_filter_l[chip], &band = sid_filter_b[chip];
    const double damped = input + HUM - sid_filter_qu[chip] * band;
    low += sid_filter_fu[chip] * band;
    const double high = damped - low;
    band += sid_filter_fu[chip] * high;

    const double passes = sid_filter_lw[chip] * low + sid_filter_bw[chip] * band + sid_filter_hw[chip] * high;
    // Negative levels may come out one step high, which nobody hears; std::llround would cost a call.
    const double biased = passes + 0.5;
    const i64 output = i64(biased);
    return sid_nouveau ? output + ((input - output) >> 8) : (input + output) >> 1;
}

// The filter is stable at every setting, but a program could pump it up by changing them all the time.
void limit_filter(int chip) {
    constexpr double LIMIT = 1e9;
    sid_filter_l[chip] = std::clamp(sid_filter_l[chip], -LIMIT, LIMIT);
    sid_filter_b[chip] = std::clamp(sid_filter_b[chip], -LIMIT, LIMIT);
}

template <bool FILTERS>
[[gnu::always_inline]] inline i64 step_chip(int chip) {
    u32& noise = sid_noise[chip];
    constexpr int NOISE_TAP_HIGH = 22, NOISE_TAP_LOW = 17;
    noise = noise << 1 | ((noise >> NOISE_TAP_HIGH ^ noise >> NOISE_TAP_LOW) & 1);

    int direct = 0, filter_input = 0;
#pragma GCC unroll 3
    for (int voice = 0; voice < SID_VOICES; ++voice) {
        const int output = step_voice(chip, voice);
        direct += output & sid_filter_raw[chip][voice];
        filter_input += output & sid_filter_flt[chip][voice];
    }

    const int fourth_voice = xtoy(sid_render_d[chip], sid_voice[chip]);
    sid_render_d[chip] = FILTERS ? fourth_voice : sid_voice[chip];
    const i64 filtered = FILTERS ? step_filter(chip, filter_input) : 0;
    return (direct + fourth_voice + filtered) * sid_mixer[chip] >> 8;
}

// ---- Samples

int sid_render_t = 0; // cycles still to render; a step may borrow some from the next call
int sid_render_p = 0; // the sample clock, which counts down

// The sums of the steps that make up the next sample, and how many those are: in the end, one or two.
i64 sid_render_l = 0, sid_render_r = 0;
int sid_render_n = 0;
static_assert(TICKS_PER_SECOND <= 2 * STEP_CYCLES * AUDIO_PLAYBACK);

// What the division leaves over stays in the sum.
i16 take_sample(i64& sum, int steps) {
    const i64 sample = steps == 1 ? sum / 256 : sum / 512;
    sum -= sample * steps * 256;
    return i16(std::clamp<i64>(sample, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max()));
}

template <int CHIPS, bool FILTERS>
void sid_render() {
    int budget = sid_render_t, clock = sid_render_p, steps = sid_render_n,
        room = AUDIO_LENGTH_Z - audio_pos_z;
    i64 left = sid_render_l, right = sid_render_r;
    StereoSample* target = audio_target;

    for (; budget >= 0; budget -= STEP_CYCLES) {
#pragma GCC unroll 3
        for (int chip = 0; chip < CHIPS; ++chip) {
            const i64 mix = step_chip<FILTERS>(chip);
            left += mix * sid_stereo[chip].left >> 8;
            right += mix * sid_stereo[chip].right >> 8;
        }
        ++steps;
        clock -= STEP_CYCLES * AUDIO_PLAYBACK;
        if (clock > 0) continue;

        clock += TICKS_PER_SECOND;
        *target++ = {take_sample(left, steps), take_sample(right, steps)};
        steps = 0;
        if (--room == 0) budget %= STEP_CYCLES; // nothing carries into the next frame
    }

    for (int chip = 0; chip < CHIPS; ++chip) limit_filter(chip);
    sid_render_t = budget;
    sid_render_p = clock;
    sid_render_n = steps;
    sid_render_l = left;
    sid_render_r = right;
    audio_target = target;
    audio_pos_z = AUDIO_LENGTH_Z - room;
}

template <bool FILTERS>
void render_fitted_chips() {
    switch (sid_chips()) {
    case 1: sid_render<1, FILTERS>(); break;
    case 2: sid_render<2, FILTERS>(); break;
    default: sid_render<3, FILTERS>(); break;
    }
}

void sid_main(int cycles) {
    if (audio_pos_z >= AUDIO_LENGTH_Z) return;
    sid_render_t += cycles;
    if (sid_filters)
        render_fitted_chips<true>();
    else
        render_fitted_chips<false>();
}

} // namespace

void audio_sync() {
    if (audio_required && audio_queue) sid_main(audio_queue);
    audio_queue = 0;
}

// A frame is 1228 steps and a half, so its own cycles can end one step short of the last sample.
void sid_complete_audio() {
    sid_main(TICKS_PER_FRAME + STEP_CYCLES);
}
