// The Digiblaster's level, the mix and the stereo places.
#include "machines/cpc/sound.h"

#include "devices/tape/tape.h"

namespace {

constexpr int DAC_SWING_BITS = 7; // a signed sample strays up to 128 from silence

// The processor does not know the printer port for a sound port, so the sound so far is rendered here.
void dac_set(int level) {
    if (level == dac_voice) return;
    audio_catch_up();
    dac_voice = level;
}

} // namespace

void dac_send(u8 sample) {
    dac_set(i8(sample) * PSG_FULL_SCALE >> DAC_SWING_BITS);
    dac_delay = false;
}

void dac_silence() {
    dac_set(0);
}

void audio_main(int time) {
    const bool tape_high = tape_loud && tape_status != tape_output;
    psg_main(time, tape_high ? dac_voice + TAPE_LEVEL : dac_voice);
}

void sound_frame_end() {
    if (audio_required) audio_complete_stereo();
    audio_queue = 0;
    dac_frame_end();
}

void sound_stereo_update() {
    for (int channel = 0; channel < PSG_CHANNELS; ++channel)
        psg_stereo[channel] = audio_weights(sound_pans()[channel]);
    playcity_mix_update();
}
