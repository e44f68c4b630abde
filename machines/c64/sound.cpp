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

namespace {

constexpr int FULL_GAIN = 256; // in 256ths
constexpr int THIRDS_GAIN = FULL_GAIN + 1;

} // namespace

void sound_stereo_update() {
    const auto& [left, middle, right] = sound_pans();
    const auto half = [](int pan) { return SidGains{(FULL_GAIN + pan) / 2, (FULL_GAIN - pan) / 2}; };
    const auto third = [](int pan) { return SidGains{(THIRDS_GAIN + pan) / 3, (THIRDS_GAIN - pan) / 3}; };
    switch (sid_chips()) {
    case 1: sid_stereo = {SidGains{FULL_GAIN, FULL_GAIN}}; break;
    case 2: sid_stereo = {half(left), half(right)}; break;
    default: sid_stereo = {third(middle), third(left), third(right)}; break;
    }
}
