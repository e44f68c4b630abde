// Presenting, skipping and timing frames, and the speed in the title.
#include "framework/session/pacing.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>

#include "framework/audio/audio_output.h"
#include "framework/config/settings.h"
#include "framework/record/record.h"
#include "framework/session/input.h"
#include "framework/session/sound.h"
#include "framework/session/window.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"

namespace {

constexpr int SECOND = 1000;                 // milliseconds
constexpr int PAL_RATE = 50, NTSC_RATE = 60; // frames a second

// Full throttle presents one frame in 5, and the machine's speed-up one in 5 of those.
constexpr int UNPACED_RHYTHM = 4, SPEEDUP_FRAMESKIP = 4;

int session_frames_done = 0, session_frames_shown = 0; // since the last title
u32 session_title_time = 0;                            // when the next one is due
bool session_title_set = false;

int session_rhythm_count = 0; // frames to run before the next one that is paced and presented
int session_ntsc_carry = 0;   // what is left over when a second is divided into frames

// The clock wraps, so only differences count.
int time_until(u32 time, u32 now) {
    return i32(time - now);
}

int percent_of_real_time(int frames) {
    return (frames * 100 + VIDEO_PLAYBACK / 2) / VIDEO_PLAYBACK;
}

void update_title(u32 now) {
    if (!session_title_set) session_title_time = now;
    session_title_set = true;
    if (time_until(session_title_time, now) > 0) return;

    SDL_version sdl;
    SDL_GetVersion(&sdl);
    char text[64];
    std::snprintf(text, sizeof text, "%s %d.%d.%d %d:%d%%", session_blitinfo(), sdl.major, sdl.minor,
                  sdl.patch, percent_of_real_time(session_frames_shown),
                  percent_of_real_time(session_frames_done));
    session_title(text);
    session_paused = false;
    session_frames_done = session_frames_shown = 0;

    // The seconds spent in a pause are not made up for.
    session_title_time += SECOND;
    if (time_until(session_title_time, now) <= 0) session_title_time = now + SECOND;
}

// Double interlace shows its two fields together, and they count as two frames.
void present() {
    if (!video_required || (video_interlaces && video_interlaced)) return;
    session_frames_shown += 1 + video_interlaced;
    session_redraw(SESSION_LAYER_PICTURE);
}

// The two fields of an interlaced picture are skipped or drawn together.
bool between_fields() {
    return video_interlaces && frame_scanline >= VIDEO_SCANLINE_SIMPLE_INTERLACE;
}

// Two counters run like the wheels of a gear: the frameskip moves on when the speed's counter comes round.
void count_frame() {
    const int rhythm = session_fast && !session_filmfile ? UNPACED_RHYTHM : session_rhythm;
    if (session_rhythm_count > 0 && session_rhythm_count <= rhythm) {
        --session_rhythm_count;
        return;
    }
    session_rhythm_count = rhythm;

    const int frameskip = session_fast & SESSION_FAST_MACHINE ? SPEEDUP_FRAMESKIP : video_framelimit;
    if (video_framecount > 0 && video_framecount <= frameskip + 1)
        --video_framecount;
    else
        video_framecount = u8(frameskip);
}

void wait_for_deadline(u32 now) {
    const int period = (session_ntsc_carry + SECOND) / VIDEO_PLAYBACK;
    session_ntsc_carry = (session_ntsc_carry + SECOND) % VIDEO_PLAYBACK;
    session_timer += period;

    const int spare = time_until(session_timer, now);
    if (spare > 0) SDL_Delay(std::min(spare, period));

    // Only a picture just completed starts a skip, or a host that is always late would never show another.
    const bool completed = video_required && !between_fields();
    if (spare < -period && completed && !session_filmfile) video_framecount = u8(video_framelimit + 1);
}

void pace(u32 now) {
    if (session_fast || session_wait) {
        audio_disabled |= AUDIO_DISABLED_UNPACED;
        session_timer = now;
    } else if (session_rhythm_count == 0) {
        audio_disabled &= ~AUDIO_DISABLED_UNPACED;
        wait_for_deadline(now);
    }
}

} // namespace

void session_nextframe() {
    audio_required = !audio_disabled || session_filmfile || session_wavefile;
    audio_target = audio_frame.data();
    audio_pos_z = 0;

    video_required = session_rhythm_count == 0 && video_framecount == 0;
    frame_pos_y = video_required ? video_pos_y : video_pos_y + VIDEO_SKIPPED_ROWS;
    session_signal &= ~SESSION_SIGNAL_FRAME;
}

void session_finishaudio(bool surround) {
    if (surround && audio_mixmode) session_surround(AUDIO_MIXMODE_MAX - audio_mixmode);
    audio_playframe();
}

void session_speedup(bool wanted) {
    if (wanted) {
        session_fast |= SESSION_FAST_MACHINE;
        audio_disabled |= AUDIO_DISABLED_MACHINE;
    } else {
        session_fast &= ~SESSION_FAST_MACHINE;
        audio_disabled &= ~AUDIO_DISABLED_MACHINE;
    }
}

void session_update() {
    ++session_frames_done;
    session_writewave();
    session_writefilm();
    session_joyframe();

    const u32 now = SDL_GetTicks();
    update_title(now);
    present();
    if (!between_fields()) count_frame();
    pace(now);

    if (session_audio) session_playme();
    session_nextframe();
    session_thanks();
}

bool session_ntsc(bool sixty_hertz) {
    const int rate = sixty_hertz ? NTSC_RATE : PAL_RATE;
    if (rate == VIDEO_PLAYBACK) return sixty_hertz;
    session_closefilm();
    session_dirty = true;
    VIDEO_PLAYBACK = rate;
    AUDIO_LENGTH_Z = AUDIO_PLAYBACK / rate;
    session_ntsc_carry = 0;
    return sixty_hertz;
}
