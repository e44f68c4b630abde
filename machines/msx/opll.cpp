// The YM2413's registers, and its channels as sines.
#include "machines/msx/opll.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

#include "machines/msx/extra_chip.h"
#include "parameters.h"

namespace {

// In rhythm mode the drums take the place of the last three.
constexpr int CHANNELS = 9, CHANNELS_BESIDE_DRUMS = 6;

// The registers; each channel has one of the last two kinds.
constexpr int RHYTHM = 0x0E, FREQUENCIES = 0x10, KEYS = 0x20;
constexpr u8 RHYTHM_MODE = 0x20;
constexpr u8 KEY_ON = 0x10, KEY_OCTAVE = 0x0E, KEY_FREQUENCY_TOP = 0x01;

constexpr u16 ADDRESS_INDEX = 0x7FF4, ADDRESS_DATA = 0x7FF5, ADDRESS_ENABLE = 0x7FF6;

constexpr int TICKS_PER_STEP = 72;
constexpr int PHASE_FRACTION_BITS = 9;
constexpr int SINE_PEAK = 3640; // nine channels just fill a sample

std::array<i32, 1024> opll_sine;
std::array<u32, CHANNELS> opll_wave{};  // each channel's phase, which a key does not reset
std::array<bool, CHANNELS> opll_loud{}; // and whether it sounds
SampleClock sample_clock;

bool may_sound(int channel) {
    const bool is_drum = channel >= CHANNELS_BESIDE_DRUMS && opll_table[RHYTHM] & RHYTHM_MODE;
    return opll_table[KEYS + channel] & KEY_ON && !is_drum;
}

u32 phase_increment(int channel) {
    const u8 key = opll_table[KEYS + channel];
    const u32 frequency = (key & KEY_FREQUENCY_TOP) << 8 | opll_table[FREQUENCIES + channel];
    constexpr int OCTAVE_SHIFT = 1; // the octave sits above the frequency's top bit
    return frequency << ((key & KEY_OCTAVE) >> OCTAVE_SHIFT);
}

} // namespace

void opll_setup() {
    for (std::size_t i = 0; i < opll_sine.size(); ++i) {
        const double biased = SINE_PEAK * std::sin(2 * std::numbers::pi * double(i) / opll_sine.size()) + 0.5;
        opll_sine[i] = i32(biased); // cut towards zero, so the negative half lies one step high
    }
}

void opll_reset() {
    opll_table = {};
    opll_loud = {};
    opll_index = 0;
    opll_playing = opll_poke_i_o = false;
}

void opll_update() {
    for (int channel = 0; channel < CHANNELS; ++channel) opll_loud[channel] = may_sound(channel);
}

void opll_setindex(u8 value) {
    opll_index = value % OPLL_REGISTERS;
}

void opll_sendbyte(u8 value) {
    const u8 changed = std::exchange(opll_table[opll_index], value) ^ value;
    if (opll_index == RHYTHM && value & RHYTHM_MODE) {
        std::fill(opll_loud.begin() + CHANNELS_BESIDE_DRUMS, opll_loud.end(), false);
    } else if (const int channel = opll_index - KEYS; channel >= 0 && channel < CHANNELS) {
        opll_playing = true;
        if (changed & KEY_ON) opll_loud[channel] = may_sound(channel);
    }
}

void opll_poke(u16 address, u8 value) {
    if (address == ADDRESS_ENABLE)
        opll_poke_i_o = value & 1;
    else if (address == ADDRESS_INDEX && opll_poke_i_o)
        opll_setindex(value);
    else if (address == ADDRESS_DATA && opll_poke_i_o)
        opll_sendbyte(value);
}

void opll_main(StereoSample* target, int count) {
    std::array<u32, CHANNELS> increments;
    for (int channel = 0; channel < CHANNELS; ++channel) increments[channel] = phase_increment(channel);

    const u32 rate = (TICKS_PER_SECOND + TICKS_PER_STEP / 2) / TICKS_PER_STEP;
    for (StereoSample& pair : std::span(target, count)) {
        const u32 steps = sample_clock.next(rate);
        int sum = 0;
        for (int channel = 0; channel < CHANNELS; ++channel) {
            if (!opll_loud[channel]) continue;
            opll_wave[channel] += increments[channel] * steps;
            sum += opll_sine[(opll_wave[channel] >> PHASE_FRACTION_BITS) % opll_sine.size()];
        }
        audio_average(pair, sum);
    }
}
