// The sound of the three machines that have an AY: the chip sets the pace, and the level of a beeper,
// a DAC and the audible tape is added to it.
#pragma once

#include <utility>

#include "cpu/z80/z80_machine.h"
#include "devices/playcity/playcity.h"
#include "devices/psg/psg.h"
#include "framework/session/pacing.h"
#include "machines/common/dac.h"
#include "machines/common/sound.h"
#include "parameters.h"

inline constexpr int TAPE_LEVEL = 4096;

// Whether a write sets a tone, the noise or a volume.
inline bool audio_is_music(int psg_register, u8 value) {
    return value != 0 && psg_register <= PSG_VOLUME_C && psg_register != PSG_MIXER;
}

constexpr PsgWeights audio_weights(int pan) {
    return {PSG_CENTRE + pan, PSG_CENTRE - pan};
}

// Renders some more ticks at the present level. Each machine defines it.
void audio_main(int time);

// Renders the queue, if this frame will be heard.
inline void audio_catch_up() {
    if (!audio_required) return;
    audio_main(std::exchange(audio_queue, 0));
    audio_dirty = false;
}

// Queues some more real time, and catches up if a chip or the level is about to change.
inline void audio_advance(int time) {
    audio_queue += time;
    if (audio_dirty) audio_catch_up();
}

// Ends a frame of a stereo machine, whose further AY chips are mixed in all at once.
inline void audio_complete_stereo() {
    // The AY moves in whole steps, so even a whole frame of time can leave it one sample short.
    while (audio_pos_z < AUDIO_LENGTH_Z) audio_main(TICKS_PER_FRAME);
    if (!playcity_disabled) playcity_main(audio_frame.data(), AUDIO_LENGTH_Z);
    session_finishaudio(audio_surround);
}
