// The SID's registers, and what a write to each does to the voices and the filter.
#include "machines/c64/sid.h"

#include <algorithm>
#include <cmath>

#include "framework/helpers/byte_order.h"
#include "framework/helpers/digits.h"
#include "machines/c64/sid_state.h"

namespace {

// Register bytes become the numbers that the renderer works with: phase steps, envelope periods,
// path masks and filter coefficients. sid_send renders the sound due so far, stores the byte and
// lets sid_reg_update derive the rest from the table, so a byte must be stored before it can act.
// sid_update repeats that last step for a whole chip, which is how a reset takes effect. sid_frame
// moves the slower levels on once a frame.
constexpr int LAST_VOICE = SID_VOICES - 1;
constexpr u8 MODE_LOW_PASS = 0x10, MODE_BAND_PASS = 0x20, MODE_HIGH_PASS = 0x40, MODE_VOICE_3_OFF = 0x80;
constexpr int PULSE_TO_PHASE = 8; // the width's twelve bits are the phase's top twelve
constexpr int LOUDEST_SUSTAIN = 15;
constexpr double CUTOFF_STEPS = 256.0, CUTOFF_CURVE = 1.25;
constexpr int MIXER_FULL = 255, MIXER_EASING = 4; // each frame the mixer moves a quarter of the way
constexpr int VOICE_DECAY = 64;                   // and a volume at rest fades by a 64th

// ---- Voices

void update_pulse_width(int chip, int voice) {
    constexpr int WIDEST = 0xFFF;
    const int width = mgetii(sid_voice_table(chip, voice), SID_PULSE_WIDTH) & WIDEST;
    // The renderer holds the wave low below this phase. 0x800 becomes 0x80000, half the period;
    // 0xFFF merely shifted would leave the last 256 phases high, so it takes the whole period.
    sid_tone_pulse[chip][voice] = width == WIDEST ? SID_PHASE_PERIOD : width << PULSE_TO_PHASE;
}

void update_control(int chip, int voice) {
    const ByteView registers = sid_voice_table(chip, voice);
    const u8 control = registers[SID_CONTROL];

    // The voice before this one, in a ring: 0 has 2, 1 has 0 and 2 has 1. Sync is stored under the
    // neighbour, whose wrap restarts this voice; ring modulation is stored under this voice, which
    // reads the neighbour's phase.
    const int neighbour = (voice + LAST_VOICE) % SID_VOICES;
    sid_tone_syncc[chip][neighbour] = u8(control & SID_CONTROL_SYNC ? voice : SID_SPARE_PHASE);
    sid_tone_ringg[chip][voice] = u8(control & SID_CONTROL_RING ? neighbour : SID_SPARE_PHASE);

    u8& stage = sid_tone_stage[chip][voice];
    const bool gate = control & SID_CONTROL_GATE;
    // Only a change of the gate starts a stage, so rewriting the same byte leaves the envelope
    // running. The zero countdown makes the next step act at once, from the level already reached.
    if (gate != (stage < SID_STAGE_RELEASE)) {
        stage = gate ? SID_STAGE_ATTACK : SID_STAGE_RELEASE;
        sid_tone_cycle[chip][voice] = 0;
    }

    u8& shape = sid_tone_shape[chip][voice];
    shape = control >> NIBBLE_BITS;
    // step_voice returns early on the test flag, so the output set here holds. Without pulse or
    // noise the frequency's high byte sets the wave: 0 gives -128 and 255 gives 127.
    if (control & SID_CONTROL_TEST) {
        const bool high = shape & (SID_SHAPE_PULSE | SID_SHAPE_NOISE);
        const int wave = high ? SID_WAVE_HIGH : SID_WAVE_LOW + registers[SID_FREQUENCY + 1];
        sid_tone_value[chip][voice] = wave * sid_tone_power[chip][voice];
        sid_tone_count[chip][voice] = 0;
        shape |= SID_SHAPE_TEST;
    }
}

// A faster rate does not wait for the slower one to run out.
void hasten_stage(int chip, int voice, u8 stage, int period) {
    int& countdown = sid_tone_cycle[chip][voice];
    // With 2500 steps left, a period of 8 cuts the wait to 8, but 4000 leaves it alone.
    if (sid_tone_stage[chip][voice] == stage) countdown = std::min(countdown, period);
}

void update_voice(int chip, int voice, int index) {
    const ByteView registers = sid_voice_table(chip, voice);
    const int high = registers[index] >> NIBBLE_BITS, low = registers[index] & NIBBLE;
    SidEnvelope& envelope = sid_tone_adsr[chip][voice];
    switch (index) {
    case SID_FREQUENCY:
    case SID_FREQUENCY + 1: sid_tone_limit[chip][voice] = mgetii(registers, SID_FREQUENCY); break;
    case SID_PULSE_WIDTH:
    case SID_PULSE_WIDTH + 1: update_pulse_width(chip, voice); break;
    case SID_CONTROL: update_control(chip, voice); break;
    case SID_ATTACK_DECAY:
        envelope.attack = sid_adsr_table[high];
        envelope.decay = sid_adsr_table[low];
        hasten_stage(chip, voice, SID_STAGE_ATTACK, envelope.attack);
        hasten_stage(chip, voice, SID_STAGE_DECAY, envelope.decay);
        break;
    case SID_SUSTAIN_RELEASE:
        // Rounded to the nearest level: 8 gives 5825, and 15 gives exactly 10922, from which
        // nothing decays.
        envelope.sustain = (high * SID_FULL_POWER + LOUDEST_SUSTAIN / 2) / LOUDEST_SUSTAIN;
        envelope.release = sid_adsr_table[low];
        hasten_stage(chip, voice, SID_STAGE_RELEASE, envelope.release);
        break;
    }
}

// ---- Filter and volume

void update_routing(int chip) {
    constexpr double MOST_DAMPING = 1.44, RESONANCE_STEP = 0.0625;
    const u8 routing = sid_table(chip)[SID_ROUTING], mode = sid_table(chip)[SID_VOLUME];
    // With the filters switched off the renderer skips step_filter, and a voice sent there would
    // vanish, so it goes direct instead.
    const bool in_use = sid_filters && (mode & (MODE_LOW_PASS | MODE_BAND_PASS | MODE_HIGH_PASS));
    for (int voice = 0; voice < SID_VOICES; ++voice) {
        const bool heard = voice != LAST_VOICE || !(mode & MODE_VOICE_3_OFF);
        const bool filtered = in_use && (routing >> voice & 1);
        sid_filter_flt[chip][voice] = heard && filtered ? ~0 : 0;
        sid_filter_raw[chip][voice] = heard && !filtered ? ~0 : 0;
    }
    sid_filter_qu[chip] = MOST_DAMPING - (routing >> NIBBLE_BITS) * RESONANCE_STEP;
}

// The volume at which the fourth voice came to rest, or MOVING until the end of a frame that has moved it.
constexpr u8 MOVING = 16;
// MOVING lies above the volumes 0 to 15, so until the frame ends every write differs from it, even
// a return to the old volume.
PerSid<u8> sid_delay;

u8 volume(int chip) {
    return sid_table(chip)[SID_VOLUME] & NIBBLE;
}

void update_volume(int chip) {
    constexpr std::array LEVELS{-126, -122, -116, -108, -96, -80, -56, -24,
                                24,   56,   80,   96,   108, 116, 122, 126};
    const u8 mode = sid_table(chip)[SID_VOLUME];
    sid_filter_lw[chip] = mode & MODE_LOW_PASS ? 1 : 0;
    sid_filter_bw[chip] = mode & MODE_BAND_PASS ? 1 : 0;
    sid_filter_hw[chip] = mode & MODE_HIGH_PASS ? 1 : 0;
    if (sid_samples && volume(chip) != sid_delay[chip]) {
        sid_delay[chip] = MOVING;
        sid_voice[chip] = LEVELS[volume(chip)] * 2 * SID_FULL_POWER;
    }
    update_routing(chip);
}

void sid_reg_update(int chip, int index) {
    if (index < SID_CUTOFF_LOW)
        update_voice(chip, index / SID_VOICE_REGISTERS, index % SID_VOICE_REGISTERS);
    else if (index == SID_CUTOFF_HIGH)
        sid_filter_fu[chip] = std::pow(sid_table(chip)[index] / CUTOFF_STEPS, CUTOFF_CURVE);
    else if (index == SID_ROUTING)
        update_routing(chip);
    else if (index == SID_VOLUME)
        update_volume(chip);
}

} // namespace

u8 sid_recv(int chip, int index) {
    if (index == SID_OSC3 || index == SID_ENV3) {
        sid_mute();
        return (index == SID_OSC3 ? sid_mute_byte27 : sid_mute_byte28)[chip];
    }
    if (chip != 0 || index < SID_PADDLE_X) return sid_table(chip)[index];
    return index <= SID_PADDLE_Y ? 0xFF : 0; // no paddles are plugged in
}

void sid_send(int chip, int index, u8 value) {
    audio_sync();
    // This must precede the store, because sid_mute_poke18 finds the changed bits by comparing the
    // value with the old byte.
    if (index == LAST_VOICE * SID_VOICE_REGISTERS + SID_CONTROL) sid_mute_poke18(chip, value);
    sid_table(chip)[index] = value;
    sid_reg_update(chip, index);
}

void sid_setup() {
    for (int chip = 0; chip < SID_CHIPS_MAX; ++chip) {
        // Zero would mean voice 0. The spare phase receives only what a wrap leaves over, less
        // than 65536, so the half-period bit that ring modulation tests stays clear.
        sid_tone_ringg[chip].fill(SID_SPARE_PHASE);
        sid_tone_syncc[chip].fill(SID_SPARE_PHASE);
    }
    sid_shape_setup();
    sound_stereo_update();
}

void sid_reset(int chip) {
    // Phases and envelope levels are not cleared: the zero control byte releases a voice still
    // held, which then fades at the fastest rate.
    std::ranges::fill(sid_table(chip), 0);
    sid_mixer[chip] = MIXER_FULL;
    sid_voice[chip] = 0;
    sid_filter_l[chip] = sid_filter_b[chip] = 0;
    sid_update(chip);
}

void sid_all_reset() {
    for (int chip = 0; chip < SID_CHIPS_MAX; ++chip) sid_reset(chip);
}

void sid_update(int chip) {
    for (int index = 0; index <= SID_VOLUME; ++index) sid_reg_update(chip, index);
}

void sid_all_update() {
    for (int chip = 0; chip < SID_CHIPS_MAX; ++chip) sid_update(chip);
}

void sid_frame() {
    constexpr int MIXER_PER_VOLUME = MIXER_FULL / NIBBLE;
    for (int chip = 0; chip < sid_chips(); ++chip) {
        const int target = volume(chip) * MIXER_PER_VOLUME;
        // The division rounds down, so a rising level needs the extra one: from 252 towards 255 it
        // would otherwise stay at 252.
        sid_mixer[chip] =
            ((sid_mixer[chip] + (sid_mixer[chip] < target)) * (MIXER_EASING - 1) + target) / MIXER_EASING;
        // A frame that moved the volume only notes where it ended; fading begins with the next
        // frame that leaves it alone.
        if (sid_delay[chip] == MOVING)
            sid_delay[chip] = volume(chip);
        else
            sid_voice[chip] = sid_voice[chip] * (VOICE_DECAY - 1) / VOICE_DECAY;
    }
    sid_mute();
}
