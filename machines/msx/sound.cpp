// The level of the keyclick and the DAC, and the mix.
#include "machines/msx/sound.h"

#include <utility>

#include "devices/tape/tape.h"
#include "machines/msx/opll.h"
#include "machines/msx/scc.h"

namespace {

constexpr int DAC_SILENCE = 128;

} // namespace

void keyclick_send(bool high) {
    if (dac_extra) return;
    dac_voice = high ? PSG_FULL_SCALE : 0;
    dac_delay = false;
}

// The processor does not know a write to memory for one to a sound port, so the sound so far is
// rendered here.
void dac_send(u8 sample) {
    if (audio_required) audio_main(std::exchange(audio_queue, 0));
    dac_voice = (sample - DAC_SILENCE) * PSG_FULL_SCALE >> 8;
    dac_extra = DAC_JUST_WRITTEN;
    dac_delay = false;
}

void audio_main(int time) {
    const int first = audio_pos_z;
    psg_main(time, tape_status != tape_output ? dac_voice + TAPE_LEVEL : dac_voice);
    const int count = audio_pos_z - first;
    if (count <= 0) return;

    StereoSample* const target = &audio_frame[first];
    if (!playcity_disabled) playcity_main(target, count);
    if (sccplus_playing)
        sccplus_main(target, count);
    else if (opll_playing)
        opll_main(target, count);
}

bool audio_extras_playing() {
    return sccplus_playing || opll_playing || !playcity_disabled;
}

void sound_frame_end() {
    if (audio_required) {
        // The AY moves in whole steps, so even a whole frame of time can leave it one sample short.
        while (audio_pos_z < AUDIO_LENGTH_Z) audio_main(TICKS_PER_FRAME);
        session_finishaudio(true); // the chips are mono, so widening is all the stereo there is
    }
    audio_queue = 0;
    dac_frame_end();
}
