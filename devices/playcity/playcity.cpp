// The PlayCity's chips, their place in the mix, and its timer.
#include "devices/playcity/playcity.h"

#include "devices/psg/generators.h"
#include "framework/state.h"

namespace {

// ---- The chips

struct Chip {
    std::array<PsgChannel, PSG_CHANNELS> channels;
    PsgNoise noise;
    PsgEnvelope envelope;
    std::array<i32, PSG_VOLUMES + 1> outputs{}; // as psg_outputs
    int envelope_volume = 0;
    PsgStereo stereo;
};
std::array<Chip, PLAYCITY_CHIPS> playcity_chips;

// Each sample adds the high clock to the render clock, and each step takes the low one off it.
constexpr int CARD_CLOCK = 1996800, CARD_STEP_COST = 8 * AUDIO_PLAYBACK, CARD_SETTINGS = 16;
int playcity_hiclock = CARD_CLOCK;
int playcity_loclock = CARD_STEP_COST;
int playcity_render_clock = 0;
bool playcity_render_halfstep = false; // noise and envelope take every second step
PsgAverage playcity_render_average;

constexpr u8 BOTH_CHIPS = 3;
std::array<i32, PSG_VOLUMES> playcity_outputs{}; // the whole card's volumes

// The registers do not change during one call of playcity_main, so they are read at its start.
void read_registers(Chip& chip, const PsgRegisters& registers, const PsgStereo& stereo) {
    for (int i = 0; i < PSG_CHANNELS; ++i) {
        PsgChannel& channel = chip.channels[i];
        channel.limit = psg_period(registers, PSG_TONE_A + PSG_PERIOD_REGISTERS * i);
        channel.set_volume(registers[PSG_VOLUME_A + i]);
        channel.set_mixer(registers[PSG_MIXER], i);
        channel.tone_off |= channel.limit <= PSG_ULTRASONIC;
    }
    chip.noise.limit = registers[PSG_NOISE];
    chip.envelope.limit = psg_period(registers, PSG_ENVELOPE);
    const i32* const outputs = MACHINE_HAS_PLAYCITY_CARD ? playcity_outputs.data() : psg_outputs.data();
    std::copy_n(outputs, PSG_VOLUMES, chip.outputs.begin());
    chip.outputs[PSG_VOLUMES] = chip.outputs[chip.envelope_volume];
    chip.stereo = stereo;
}

void step(Chip& chip, bool halfstep, PsgAverage& average) {
    if (halfstep) {
        chip.noise.step();
        chip.envelope_volume = chip.envelope.step();
        chip.outputs[PSG_VOLUMES] = chip.outputs[chip.envelope_volume];
    }
    for (int i = 0; i < PSG_CHANNELS; ++i) {
        PsgChannel& channel = chip.channels[i];
        if (channel.expires()) channel.high = !channel.high;
        if (channel.sounds(chip.noise.high)) average.add(chip.outputs[channel.power], chip.stereo[i]);
    }
}

// ---- The timer

constexpr u8 CTC_STOP = 0x03; // the control word that only resets the channel
constexpr u8 CTC_CONSTANT_FOLLOWS = 0x04;
constexpr u8 CTC_SLOW_PRESCALER = 0x20; // one count a scanline
constexpr int CTC_FAST_COUNTS = 16;     // otherwise
constexpr int CTC_ZERO_CONSTANT = 256;  // what a time constant of 0 counts

u8 playcity_ctc_flags = 0; // the last control word
bool playcity_ctc_awaits_constant = false;

} // namespace

void playcity_select(int chip, u8 index) {
    if (chip < PLAYCITY_CHIPS && index < PSG_REGISTERS) playcity_index[chip] = index;
}

void playcity_send(int chip, u8 value) {
    if (chip >= PLAYCITY_CHIPS || playcity_index[chip] >= PSG_REGISTERS) return;
    if (MACHINE_HAS_PLAYCITY_CARD && !(playcity_dirty >> chip & 1)) {
        playcity_dirty |= 1 << chip;
        session_dirty = true; // the mix changes with the chips in use
    }
    const int index = playcity_index[chip];
    playcity_table[chip][index] = value & psg_valid[index];
    if (index == PSG_SHAPE) playcity_chips[chip].envelope.restart(playcity_table[chip][index]);
}

u8 playcity_recv(int chip) {
    if (chip >= PLAYCITY_CHIPS || playcity_index[chip] >= PSG_REGISTERS) return PSG_NO_REGISTER;
    return playcity_table[chip][playcity_index[chip]];
}

void playcity_reset() {
    for (PsgRegisters& registers : playcity_table) {
        registers = {};
        registers[PSG_MIXER] = PSG_MIXER_RESET;
    }
    playcity_setcfg(0);
    playcity_active = false;
}

void playcity_main(StereoSample* frame, int count) {
    std::array<Chip*, PLAYCITY_CHIPS> playing{};
    int playing_count = 0;
    for (int chip = 0; chip < PLAYCITY_CHIPS; ++chip) {
        if (playcity_table[chip][PSG_MIXER] == PSG_MIXER_RESET) continue;
        read_registers(playcity_chips[chip], playcity_table[chip], playcity_stereo[chip]);
        playing[playing_count++] = &playcity_chips[chip];
    }
    if (playing_count == 0 || count < 1) return;

    const int sample_gain = MACHINE_HAS_PLAYCITY_CARD ? playcity_hiclock : TICKS_PER_SECOND;
    const int step_cost = MACHINE_HAS_PLAYCITY_CARD ? playcity_loclock : AUDIO_PLAYBACK * PSG_TICKS_PER_STEP;
    PsgAverage average = playcity_render_average;
    int clock = playcity_render_clock;
    bool halfstep = playcity_render_halfstep;

    for (StereoSample& sample : std::span(frame, count)) {
        // Once is enough, unless the clock setting has just changed.
        do clock += sample_gain;
        while (clock < 0);
        for (; clock >= 0; clock -= step_cost) {
            halfstep = !halfstep;
            for (Chip* chip : std::span(playing).first(playing_count)) step(*chip, halfstep, average);
            ++average.steps;
        }
        const auto [left, right] = average.take();
        sample = {psg_saturate(sample.left - left), psg_saturate(sample.right - right)};
    }

    playcity_render_average = average;
    playcity_render_clock = clock;
    playcity_render_halfstep = halfstep;
}

void playcity_setcfg(int setting) {
    if (setting >= CARD_SETTINGS) return;
    playcity_clock = u8(setting);
    playcity_hiclock = setting ? setting * CARD_CLOCK - CARD_CLOCK / 2 : CARD_CLOCK;
    playcity_loclock = setting ? setting * CARD_STEP_COST : CARD_STEP_COST;
}

void playcity_card_reset() {
    playcity_reset();
    playcity_ctc_reset();
    if (playcity_dirty) session_dirty = true;
    playcity_dirty = 0;
}

void playcity_mix_update() {
    if (playcity_disabled || !playcity_dirty) return;
    std::copy_n(psg_outputs.begin(), PSG_VOLUMES, playcity_outputs.begin());
    if (playcity_dirty != BOTH_CHIPS) {
        playcity_stereo.fill(psg_stereo);
        return;
    }
    // Three chips: the card's two to the sides at half the level, the machine's own in the centre.
    for (i32& output : playcity_outputs) output /= 2;
    const auto [channel_a, channel_b, channel_c] = psg_stereo;
    playcity_stereo.front().fill(channel_c);
    playcity_stereo.back().fill(channel_a);
    psg_stereo.fill(channel_b);
}

bool playcity_ctc_send(u8 value) {
    if (playcity_ctc_awaits_constant) {
        playcity_ctc_count = value ? value : CTC_ZERO_CONSTANT;
        playcity_ctc_awaits_constant = false;
        return false;
    }
    playcity_ctc_flags = value;
    playcity_ctc_awaits_constant = value & CTC_CONSTANT_FOLLOWS;
    // A count that would run out within this scanline gets its interrupt before it is stopped.
    const bool fires = value == CTC_STOP && playcity_ctc_count > 0 && playcity_ctc_count < CTC_FAST_COUNTS;
    if (fires) playcity_ctc_count = -1;
    if (value != CTC_STOP) playcity_ctc_count = 0;
    return fires;
}

bool playcity_ctc_scanline() {
    if (playcity_ctc_count <= 0) return false;
    playcity_ctc_count -= playcity_ctc_flags & CTC_SLOW_PRESCALER ? 1 : CTC_FAST_COUNTS;
    return playcity_ctc_count <= 0;
}

void playcity_ctc_reset() {
    playcity_ctc_count = 0;
    playcity_ctc_flags = 0;
    playcity_ctc_awaits_constant = false;
}
