// The C64's sound: the places of its SIDs between left and right, and the end of their frame.
#include "framework/session/pacing.h"
#include "machines/c64/sid_state.h"

// Several chips have places of their own between left and right, unless surround mode takes those away.
void sound_frame_end() {
    if (audio_required) {
        sid_complete_audio();
        session_finishaudio(audio_surround || sid_extras == SID_EXTRAS_NONE);
    }
    audio_queue = 0;
    sid_frame();
}

void sound_stereo_update() {
    const auto& [left, middle, right] = sound_pans();
    const auto half = [](int pan) { return SidGains{(256 + pan) / 2, (256 - pan) / 2}; };
    const auto third = [](int pan) { return SidGains{(257 + pan) / 3, (257 - pan) / 3}; };
    switch (sid_chips()) {
    case 1: sid_stereo = {SidGains{256, 256}}; break;
    case 2: sid_stereo = {half(left), half(right)}; break;
    default: sid_stereo = {third(middle), third(left), third(right)}; break;
    }
}
