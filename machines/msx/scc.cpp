// The SCC's two windows onto its registers, and its five channels.
#include "machines/msx/scc.h"

#include <span>

#include "framework/helpers/byte_order.h"
#include "machines/common/dac.h"
#include "machines/msx/extra_chip.h"
#include "parameters.h"

namespace {

// Where the SCC's window has things. Its last two channels share one waveform.
constexpr int MINUS_SHARED_WAVE = 0x60, MINUS_CONTROLS = 0x80, MINUS_WAVE_MIRROR = 0xA0;
constexpr int MINUS_UNUSED = 0xC0, MINUS_DEFORMATION = 0xE0;

// And the SCC+'s, beyond what the table shows.
constexpr int PLUS_CONTROL_MIRROR = 0xB0, PLUS_UNUSED = 0xE0;

constexpr u8 CONTROL_MASK = 0x0F, VOLUME_MASK = 0x0F;
constexpr u32 PERIOD_MASK = 0xFFF;
constexpr u8 DEFORMATION_SHORT_PERIODS = 0x03; // test modes, which are not rendered

// Five channels at full volume just fill a sample.
constexpr std::array<i32, 16> AMPLITUDES{0, 3, 6, 10, 13, 17, 20, 23, 27, 30, 34, 37, 40, 44, 47, 51};

std::array<i32, SCC_CHANNELS> sccplus_ampl{};
std::array<u32, SCC_CHANNELS> sccplus_tone{}; // clocks spent on the present sample of the waveform
std::array<u8, SCC_CHANNELS> sccplus_wave{};  // and which that is
SampleClock sample_clock;

void volume_update(int channel) {
    sccplus_ampl[channel] = AMPLITUDES[sccplus_table[SCC_VOLUMES + channel] & VOLUME_MASK];
    if (sccplus_ampl[channel]) sccplus_playing = true;
}

// The sixteen registers of periods, volumes and switches, which either window has twice.
void control_send(u8 offset, u8 value) {
    const int index = SCC_PERIODS + (offset & CONTROL_MASK);
    sccplus_table[index] = value;
    if (index >= SCC_VOLUMES && index < SCC_ENABLE) volume_update(index - SCC_VOLUMES);
}

// Nothing drives the bus during such a read, and the register takes that for a write.
constexpr u8 BUS_FLOATING = 0xFF;
constexpr u8 WAVE_LOW = 0x80, WAVE_HIGH = 0x7F; // the most negative and the most positive sample

void deformation_read() {
    sccplus_table[SCC_DEFORMATION] = BUS_FLOATING;
}

} // namespace

void sccplus_reset() {
    sccplus_table = {};
    for (int i = 0; i < SCC_CHANNELS * SCC_WAVE_SIZE; ++i)
        sccplus_table[i] = i & SCC_WAVE_SIZE / 2 ? WAVE_LOW : WAVE_HIGH;
    sccplus_ampl = {};
    sccplus_tone = {};
    sccplus_wave = {};
    sccplus_playing = sccplus_debug = false;
    dac_voice = dac_extra = 0;
}

void sccplus_update() {
    for (int channel = 0; channel < SCC_CHANNELS; ++channel) volume_update(channel);
}

void sccplus_minus_send(u8 offset, u8 value) {
    sccplus_debug = false;
    if (offset < MINUS_SHARED_WAVE)
        sccplus_table[offset] = value;
    else if (offset < MINUS_CONTROLS)
        sccplus_table[offset] = sccplus_table[offset + SCC_WAVE_SIZE] = value;
    else if (offset < MINUS_WAVE_MIRROR)
        control_send(offset, value);
    else if (offset >= MINUS_DEFORMATION)
        sccplus_table[SCC_DEFORMATION] = value;
}

u8 sccplus_minus_recv(u8 offset) {
    if (offset >= MINUS_DEFORMATION) deformation_read();
    if (offset >= MINUS_WAVE_MIRROR && offset < MINUS_UNUSED) offset -= MINUS_WAVE_MIRROR - MINUS_SHARED_WAVE;
    return sccplus_table[offset];
}

void sccplus_table_send(u8 offset, u8 value) {
    sccplus_debug = true;
    if (offset < SCC_PERIODS)
        sccplus_table[offset] = value;
    else if (offset < SCC_DEFORMATION)
        control_send(offset, value);
    else if (offset < PLUS_UNUSED)
        sccplus_table[SCC_DEFORMATION] = value;
}

u8 sccplus_table_recv(u8 offset) {
    if (offset >= SCC_DEFORMATION && offset < PLUS_UNUSED) deformation_read();
    if (offset >= PLUS_CONTROL_MIRROR && offset < SCC_DEFORMATION)
        offset -= PLUS_CONTROL_MIRROR - SCC_PERIODS;
    return sccplus_table[offset];
}

void sccplus_main(StereoSample* target, int count) {
    if (sccplus_table[SCC_DEFORMATION] & DEFORMATION_SHORT_PERIODS) sccplus_playing = false;

    std::array<u32, SCC_CHANNELS> periods{}; // 0 for a channel that stands still
    for (int channel = 0; channel < SCC_CHANNELS; ++channel) {
        const u32 period = mgetii(sccplus_table, SCC_PERIODS + 2 * channel) & PERIOD_MASK;
        if (sccplus_table[SCC_ENABLE] >> channel & 1 && period > 1) periods[channel] = period;
    }

    const u32 rate = TICKS_PER_SECOND;
    for (StereoSample& pair : std::span(target, count)) {
        const u32 clocks = sample_clock.next(rate);
        int sum = 0;
        for (int channel = 0; channel < SCC_CHANNELS; ++channel) {
            if (!periods[channel]) continue;
            const u32 time = sccplus_tone[channel] + clocks;
            const u8 position = sccplus_wave[channel] = u8(sccplus_wave[channel] + time / periods[channel]);
            sccplus_tone[channel] = time % periods[channel];
            sum +=
                i8(sccplus_table[channel * SCC_WAVE_SIZE + position % SCC_WAVE_SIZE]) * sccplus_ampl[channel];
        }
        audio_average(pair, sum);
    }
}
