// The stereo widening and the low-pass filter of a finished frame of sound.
#include "framework/audio/audio_output.h"

#include "framework/video/video_frame.h"

namespace {

int audio_filter_left = 0, audio_filter_right = 0;

// The end of a frame's left channel, on its way to the next frame. Frames take turns at the halves.
std::array<i16, AUDIO_LENGTH_MAX / 2> session_surround_tail[2];

// Closes 1/2, 1/4 or 1/8 of the gap. The shift rounds down, so a rising level needs the bias to arrive.
i16 low_pass(int& level, int sample, int strength) {
    const int bias = sample > level;
    level = (((1 << strength) - 1) * (level + bias) + sample) >> strength;
    return i16(level);
}

} // namespace

void session_surround(int narrowing) {
    const int delay = AUDIO_LENGTH_Z >> (narrowing + 1), kept = AUDIO_LENGTH_Z - delay;
    const auto& incoming = session_surround_tail[video_pos_z & 1];
    auto& outgoing = session_surround_tail[~video_pos_z & 1];
    for (int i = 0; i < delay; ++i) outgoing[i] = audio_frame[kept + i].left;
    for (int i = kept - 1; i >= 0; --i) audio_frame[i + delay].left = audio_frame[i].left;
    for (int i = 0; i < delay; ++i) audio_frame[i].left = incoming[i];
}

void audio_playframe() {
    const int strength = audio_filter;
    if (strength == 0) return;
    for (StereoSample& pair : std::span(audio_frame).first(AUDIO_LENGTH_Z)) {
        pair.left = low_pass(audio_filter_left, pair.left, strength);
        pair.right = low_pass(audio_filter_right, pair.right, strength);
    }
}
