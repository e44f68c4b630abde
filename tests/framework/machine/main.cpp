/*
 * Runs the test machine inside a framework session, alternating between input and emulation until
 * session_listen() ends the loop. Instructions run in a burst until session_signal is raised; if
 * its frame bit is set, finish_frame() adds sound and on-screen text and sets the pace. The
 * options set flags that the painting and command code act on.
 */
#include <SDL_scancode.h>

#include "framework/audio/audio_output.h"
#include "framework/session/options.h"
#include "framework/session/session.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "tests/framework/machine/menu_text.h"
#include "tests/framework/machine/testbed.h"

namespace {

constexpr Option OPTIONS[] = {
    {'m', 1, [](int digit) { testbed_still = digit == 0; }, "-m0\tstill picture\n-m1\tmoving picture"},
    option_flag<testbed_sixty_hertz, true>('N'),
    option_flag<testbed_disc_changed, true>('x', "-x\tstart with a changed disc"),
};

constexpr KeyBinding kbd_map_xlt[] = {
    {SDL_SCANCODE_A, kbd_code(0, 0)},
    {SDL_SCANCODE_Z, kbd_code(0, 1)},
    {SDL_SCANCODE_UP, kbd_code(0, 2)},
    {SDL_SCANCODE_SPACE, kbd_code(0, 7)},
};

void finish_frame() {
    if (audio_required) {
        testbed_sound();
        session_finishaudio(audio_surround);
    }
    if (video_required && onscreen_flag) {
        onscreen_text(1, -3, "--\t--", false);
        session_status();
    }
    session_speedup(testbed_speedup);
    session_update();
}

} // namespace

int main(int argc, char* argv[]) {
    if (session_prae(argv[0])) return 1;
    // Has to come before the arguments: a file named there is loaded into the same memory, and a
    // later reset would write its program over the first bytes.
    testbed_reset();
    if (session_arguments(argc, argv, {OPTIONS}, testbed_open)) return 1;
    if (session_start(testbed_menu(), kbd_map_xlt)) return 1;

    while (!session_listen()) {
        while (!session_signal) testbed_instruction();
        // Other signals, such as a stop for the debugger, end the burst without finishing a frame.
        if (session_signal & SESSION_SIGNAL_FRAME) finish_frame();
    }

    // Reports a changed disc while the session is still open.
    testbed_eject();
    session_byebye();
    return session_post();
}
