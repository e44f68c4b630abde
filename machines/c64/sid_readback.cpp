// OSC3 and ENV3. Programs read them whether or not any sound is being made, so voice 3 has a second
// model, which follows the processor's clock in units of eight cycles.
#include "framework/state.h"
#include "machines/c64/cycles.h"
#include "machines/c64/sid_state.h"

namespace {

constexpr int VOICE_3 = 2;
constexpr u32 UNIT_CYCLES = 8;
constexpr int PHASE_RATIO = 2; // this phase has one more bit than the renderer's
constexpr int SHAPE_SHIFT = 4, SUSTAIN_SHIFT = 4;
constexpr u8 LOUDEST = 0xFF;
// The envelope falls faster while it is loud.
constexpr u8 FAST_FALL_ABOVE = 0xDF, MIDDLE_FALL_ABOVE = 0x9F, FAST_FALL = 3, MIDDLE_FALL = 2;

u32 sid_mute_t = 0;          // main_t at the end of the last whole unit
PerSid<u32> sid_mute_int27;  // the phase, with one more bit than the renderer's
PerSid<int> sid_mute_int28;  // units towards the envelope's next change
PerSid<bool> sid_mute_bit28; // the attack is over

u8 noise_output() {
    cycles_sync_noise();
    u32 output = 0;
    for (const int tap : {22, 20, 16, 13, 11, 7, 4, 2}) output = output << 1 | (sid_randomize >> tap & 1);
    return u8(output);
}

u8 run_oscillator(int chip, u8 control, u32 units) {
    constexpr u32 PERIOD = PHASE_RATIO * SID_PHASE_PERIOD, LATE_MODEL_DELAY = 128;
    if (control & SID_CONTROL_NOISE) return noise_output();

    const u32 phase = sid_mute_int27[chip] += units * sid_tone_limit[chip][VOICE_3];
    const int shape = control >> SHAPE_SHIFT;
    if (chip != 0 && control == 0) return 0;
    if ((shape & SID_SHAPE_PULSE) && int(phase % PERIOD) < PHASE_RATIO * sid_tone_pulse[chip][VOICE_3])
        return 0;
    const u32 delayed = (phase - (sid_nouveau ? LATE_MODEL_DELAY : 0)) % PERIOD;
    return u8(sid_shape_table[shape][delayed / (PERIOD / SID_SHAPE_LENGTH)] - SID_WAVE_LOW);
}

// This and the next return the units that they could not spend.
int rise(int chip, int units, int period) {
    u8& level = sid_mute_byte28[chip];
    for (; units >= period && !sid_mute_bit28[chip]; units -= period) {
        if (level == LOUDEST)
            sid_mute_bit28[chip] = true;
        else
            ++level;
    }
    return units;
}

int fall(int chip, int units, int period, int target) {
    u8& level = sid_mute_byte28[chip];
    for (; level > target; units -= period) {
        if (units < period) return units;
        level -= level > FAST_FALL_ABOVE ? FAST_FALL : level > MIDDLE_FALL_ABOVE ? MIDDLE_FALL : 1;
    }
    return 0;
}

void run_envelope(int chip, ByteView registers, int units) {
    constexpr int LEVELS_PER_SUSTAIN = 255 / 15;
    const SidEnvelope& envelope = sid_tone_adsr[chip][VOICE_3];
    units += sid_mute_int28[chip];
    if (registers[SID_CONTROL] & SID_CONTROL_GATE) {
        const int sustain = (registers[SID_SUSTAIN_RELEASE] >> SUSTAIN_SHIFT) * LEVELS_PER_SUSTAIN;
        units = rise(chip, units, envelope.attack);
        if (sid_mute_bit28[chip]) units = fall(chip, units, 2 * envelope.decay, sustain);
    } else {
        units = fall(chip, units, 2 * envelope.release, 0);
    }
    sid_mute_int28[chip] = units;
}

} // namespace

void sid_mute() {
    const u32 units = (main_t - sid_mute_t) / UNIT_CYCLES;
    sid_mute_t += units * UNIT_CYCLES;
    for (int chip = 0; chip < sid_chips(); ++chip) {
        const ByteView registers = sid_voice_table(chip, VOICE_3);
        sid_mute_byte27[chip] = run_oscillator(chip, registers[SID_CONTROL], units);
        run_envelope(chip, registers, int(units));
    }
}

void sid_mute_poke18(int chip, u8 value) {
    sid_mute();
    const u8 changes = value ^ sid_voice_table(chip, VOICE_3)[SID_CONTROL];
    if (changes & (SID_CONTROL_GATE | SID_CONTROL_NOISE))
        sid_mute_int27[chip] = value & SID_CONTROL_NOISE ? 1 : 0;
    if (changes & SID_CONTROL_GATE) {
        sid_mute_bit28[chip] = false;
        sid_mute_int28[chip] = 0;
    }
}
