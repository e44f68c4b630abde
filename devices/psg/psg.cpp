// The machine's own AY: register writes and the rendering loop.
#include "devices/psg/psg.h"

#include "devices/playcity/playcity.h"
#include "devices/psg/generators.h"
#include "framework/audio/audio_frame.h"
#include "parameters.h"

namespace {

struct Chip {
    std::array<PsgChannel, PSG_CHANNELS> channels;
    PsgNoise noise;
    PsgEnvelope envelope;
    bool halfstep = false; // noise and envelope take every second step
};
Chip psg_chip;

// A tone too high to hear stays at this level. That is high, for programs that play samples through
// the volume, until two mixer writes in a row show that the program makes its wave with the mixer.
bool psg_ultra_beep = false;
bool psg_ultra_hits = false; // another register was written since the mixer

int psg_render_pending = 0; // ticks handed in; a step is due while it is not negative
int psg_render_clock = 0;   // a sample is due when it is not positive
PsgAverage psg_render_average;

constexpr int STEP_COST = AUDIO_PLAYBACK * PSG_TICKS_PER_STEP;

// Runs the steps that are due, until the audio frame is full.
void psg_render(int level) {
    Chip& chip = psg_chip;
    PsgAverage average = psg_render_average;
    int pending = psg_render_pending;
    int clock = psg_render_clock;

    for (; pending >= 0; pending -= PSG_TICKS_PER_STEP) {
        chip.halfstep = !chip.halfstep;
        if (chip.halfstep) {
            chip.noise.step();
            psg_outputs[PSG_VOLUMES] = psg_outputs[chip.envelope.step()];
        }
        for (int i = 0; i < PSG_CHANNELS; ++i) {
            PsgChannel& channel = chip.channels[i];
            if (channel.expires())
                channel.high = channel.limit > PSG_ULTRASONIC ? !channel.high : psg_ultra_beep;
            if (channel.sounds(chip.noise.high)) average.add(psg_outputs[channel.power], psg_stereo[i]);
        }
        average.add(-level, PsgWeights{});
        ++average.steps;

        clock -= STEP_COST;
        if (clock > 0) continue;
        clock += TICKS_PER_SECOND;
        const auto [left, right] = average.take();
        *audio_target++ = {psg_saturate(left), psg_saturate(right)};
        // Time beyond the frame's end is dropped, but for the fraction of a step.
        if (++audio_pos_z >= AUDIO_LENGTH_Z) pending %= PSG_TICKS_PER_STEP;
    }

    psg_render_average = average;
    psg_render_pending = pending;
    psg_render_clock = clock;
}

} // namespace

void psg_reset() {
    psg_index = 0;
    psg_table = {};
    psg_table[PSG_MIXER] = PSG_MIXER_RESET;
    psg_all_update();
    playcity_reset();
}

void psg_table_sendto(int index, u8 value) {
    if (index >= PSG_REGISTERS) return;
    if (index != PSG_MIXER)
        psg_ultra_beep = true;
    else if (!psg_ultra_hits)
        psg_ultra_beep = false;
    psg_ultra_hits = index != PSG_MIXER;

    value &= psg_valid[index];
    if (value == psg_table[index] && index != PSG_SHAPE) return;
    psg_table[index] = value;
    psg_reg_update(index);
}

void psg_reg_update(int index) {
    if (index < PSG_NOISE) {
        PsgChannel& channel = psg_chip.channels[index / PSG_PERIOD_REGISTERS];
        const bool cut = channel.set_limit(psg_period(psg_table, index & ~1));
        if (cut && channel.limit <= PSG_ULTRASONIC) channel.high = psg_ultra_beep;
    } else if (index == PSG_NOISE) {
        psg_chip.noise.set_limit(psg_table[PSG_NOISE] & psg_valid[PSG_NOISE]);
    } else if (index == PSG_MIXER) {
        for (int i = 0; i < PSG_CHANNELS; ++i) psg_chip.channels[i].set_mixer(psg_table[PSG_MIXER], i);
    } else if (index <= PSG_VOLUME_C) {
        psg_chip.channels[index - PSG_VOLUME_A].set_volume(psg_table[index]);
    } else if (index < PSG_SHAPE) {
        psg_chip.envelope.set_limit(psg_period(psg_table, PSG_ENVELOPE));
    } else if (index == PSG_SHAPE) {
        psg_hard_log = psg_table[PSG_SHAPE] & psg_valid[PSG_SHAPE];
        psg_chip.envelope.restart(psg_hard_log);
    }
}

void psg_all_update() {
    for (int index = 0; index <= PSG_SHAPE; ++index) psg_table[index] &= psg_valid[index];
    for (int index = 0; index <= PSG_SHAPE; ++index) psg_reg_update(index);
}

void psg_weight(int full_scale) {
    const int previous = psg_outputs[PSG_VOLUMES - 1];
    psg_outputs[PSG_VOLUMES] = (psg_outputs[PSG_VOLUMES] * full_scale + previous / 2) / previous;

    // Two volumes down is half the level; one is the square root of that.
    constexpr int ONE = 65536, ROOT_OF_HALF = 46341;
    for (int volume = 1; volume < PSG_VOLUMES; ++volume) {
        const int below_full = PSG_VOLUMES - 1 - volume;
        psg_outputs[volume] = full_scale * (below_full & 1 ? ROOT_OF_HALF : ONE) / ONE >> below_full / 2;
    }
}

void psg_main(int ticks, int level) {
    if (audio_pos_z >= AUDIO_LENGTH_Z) return;
    psg_render_pending += ticks;
    if (psg_render_pending >= 0) psg_render(level);
}
