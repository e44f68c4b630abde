#include "machines/cpc/sound.h"

#include <utility>

#include "cpu/z80/z80_machine.h"
#include "devices/playcity/playcity.h"
#include "devices/psg/psg.h"
#include "devices/tape/tape.h"
#include "framework/audio/audio_output.h"
#include "framework/session/pacing.h"

namespace {

constexpr int TAPE_LEVEL = 4096;

// The processor does not know the printer port for a sound port, so the sound so far is rendered here.
void dac_set(int level) {
    if (level == dac_voice) return;
    audio_catch_up();
    dac_voice = level;
}

} // namespace

void dac_send(u8 sample) {
    dac_set(i8(sample) * PSG_FULL_SCALE >> 7);
    dac_delay = false;
}

void dac_silence() {
    dac_set(0);
}

void audio_main(int time) {
    const bool tape_high = tape_loud && tape_status != tape_output;
    psg_main(time, tape_high ? dac_voice + TAPE_LEVEL : dac_voice);
}

void audio_catch_up() {
    if (!audio_required) return;
    audio_main(std::exchange(audio_queue, 0));
    audio_dirty = false;
}

void sound_frame_end() {
    if (audio_required) {
        // The AY moves in whole steps, so even a whole frame of time can leave it one sample short.
        while (audio_pos_z < AUDIO_LENGTH_Z) audio_main(TICKS_PER_FRAME);
        if (!playcity_disabled) playcity_main(audio_frame.data(), AUDIO_LENGTH_Z);
        session_finishaudio(audio_surround);
    }
    audio_queue = 0;
    dac_frame_end();
}

void sound_stereo_update() {
    for (int channel = 0; channel < PSG_CHANNELS; ++channel) {
        const int pan = audio_stereos[audio_surround ? 0 : audio_mixmode][channel];
        psg_stereo[channel] = {PSG_CENTRE + pan, PSG_CENTRE - pan};
    }
    playcity_mix_update();
}
