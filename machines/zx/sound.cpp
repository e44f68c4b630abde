// The level of the beeper and the Covox, the ports of the two AY chips, and the mix.
#include "machines/zx/sound.h"

#include <optional>
#include <utility>

#include "devices/tape/tape.h"
#include "machines/zx/printers.h"
#include "machines/zx/ula.h"

namespace {

// The speaker hears both of the ULA's outputs: neither, MIC, its own, both.
constexpr int BEEPER_LEVELS[] = {0, 1024, 10240, PSG_FULL_SCALE};

constexpr int COVOX_SILENCE = 128;
constexpr int COVOX_SWING_BITS = 7;          // a sample strays up to 128 from silence
constexpr int PSG_SCALE_BESIDE_COVOX = 7281; // two thirds, to leave it room

constexpr u8 TURBOSOUND_FIRST = 0xFE, TURBOSOUND_SECOND = 0xFF; // in place of a register's number

// The AY's channels in psg_stereo, which is left, right and middle.
constexpr int STEREO_RIGHT = 1, STEREO_MIDDLE = 2;

int beeper_outputs = 0; // those last heard, as an index into BEEPER_LEVELS

std::optional<bool> covox_was_in_use; // in the frame before

void share_loudness() {
    const bool in_use = dac_extra != 0;
    if (std::exchange(covox_was_in_use, in_use) != in_use)
        psg_weight(dac_disabled ? PSG_FULL_SCALE : PSG_SCALE_BESIDE_COVOX);
}

} // namespace

void beeper_send(u8 value) {
    if (dac_extra) return;
    const int outputs = (value & (ULA_SPEAKER | ULA_MIC)) / ULA_MIC;
    if (std::exchange(beeper_outputs, outputs) == outputs) return;
    dac_voice = BEEPER_LEVELS[outputs];
    dac_delay = false;
}

void covox_send(u8 sample) {
    dac_extra = DAC_JUST_WRITTEN;
    dac_voice = (sample - COVOX_SILENCE) * PSG_FULL_SCALE >> COVOX_SWING_BITS;
    dac_delay = false;
}

void ay_select(u8 value) {
    if (value >= TURBOSOUND_FIRST)
        playcity_active = value == TURBOSOUND_SECOND && !playcity_disabled;
    else if (!playcity_active)
        psg_index = value;
    else if (value < PSG_REGISTERS)
        playcity_select(0, value);
}

void ay_send(u8 value) {
    if (playcity_active) {
        dac_voice = dac_extra = 0;
        return playcity_send(0, value);
    }
    if (rs232_selected() && rs232_send(value)) return;
    psg_table_sendto(psg_index, value);
    if (audio_is_music(psg_index, value))
        tape_song = tape_enabled && !(audio_disabled & AUDIO_DISABLED_USER) ? TAPE_SONG_FRAMES : 0;
}

u8 ay_recv() {
    if (playcity_active) return playcity_recv(0);
    return rs232_selected() ? rs232_recv() : psg_table_recv();
}

void audio_main(int time) {
    psg_main(time, dac_voice + (tape_status && tape_loud ? TAPE_LEVEL : 0));
}

void sound_frame_end() {
    if (audio_required) audio_complete_stereo();
    audio_queue = 0;
    share_loudness();
    dac_frame_end();
}

// The AY-Melodik has channel C in the middle; the machines' own wiring has B there.
void sound_stereo_update() {
    const auto [left, middle, right] = sound_pans();
    psg_stereo = {audio_weights(left), audio_weights(right), audio_weights(middle)};
    if (psg_disabled) std::swap(psg_stereo[STEREO_RIGHT], psg_stereo[STEREO_MIDDLE]);
    playcity_stereo[0] = psg_stereo;
}
