// Opening, pausing and feeding SDL's audio queue.
#include "framework/session/sound.h"

#include <SDL.h>

#include "framework/audio/audio_frame.h"
#include "framework/config/settings.h"

namespace {

// The queue's depth is counted in units of 1 to 4 blocks. Between these two depths the clock is left alone.
constexpr int QUEUE_BLOCK = 2048;
constexpr int QUEUE_LOW = 3, QUEUE_HIGH = 5;
constexpr int QUEUE_FULL = 8;

constexpr int PLAYBACK_CHANNELS = 2; // left and right

int audio_session = 0; // bytes in the queue after the last frame

// A millisecond earlier for each unit missing, or later for each one too many.
int deadline_correction(int depth) {
    if (depth < QUEUE_LOW) return depth - QUEUE_LOW;
    return depth > QUEUE_HIGH ? depth - QUEUE_HIGH : 0;
}

} // namespace

void session_soundopen() {
    if (!session_audio) return;
    SDL_AudioSpec format{};
    format.freq = AUDIO_PLAYBACK;
    format.format = AUDIO_S16SYS;
    format.channels = PLAYBACK_CHANNELS;
    session_audio = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
}

void session_please() {
    if (session_wait) return;
    session_wait = true;
    if (session_audio) SDL_PauseAudioDevice(session_audio, 1);
}

void session_thanks() {
    if (!session_wait) return;
    session_wait = false;
    if (session_audio) SDL_PauseAudioDevice(session_audio, 0);
}

int session_playme() {
    // The recorders have had the frame by now. It stays silent until the chips render the next one.
    if (audio_disabled) audio_frame.fill({});

    const int depth = audio_session / ((SESSION_SOFTPLAY_COUNT - session_softplay) * QUEUE_BLOCK);
    if (depth <= QUEUE_FULL) {
        // Above real speed the queue is always full, which says nothing about the clock.
        if (session_rhythm == 0) session_timer += deadline_correction(depth);
        SDL_QueueAudio(session_audio, audio_frame.data(), AUDIO_LENGTH_Z * sizeof(StereoSample));
    }
    return audio_session = int(SDL_GetQueuedAudioSize(session_audio));
}
