// One frame of the machine: the processor's slices, and the duties at the frame's end.
#include <algorithm>
#include <utility>

#include "cpu/z80/z80.h"
#include "devices/tape/tape.h"
#include "devices/ym3/ym3.h"
#include "framework/session/input.h"
#include "framework/state.h"
#include "framework/video/onscreen.h"
#include "machines/common/dsk_drives.h"
#include "machines/common/program.h"
#include "machines/common/status.h"
#include "machines/cpc/autorun.h"
#include "machines/cpc/ppi.h"
#include "machines/cpc/raster.h"
#include "machines/cpc/sound.h"

namespace {

constexpr int TAPE_SPIN_UP_FRAMES = 3;
constexpr int DOT_FROM_CORNER = -6, DOT_SIZE = 1; // in cells, back from the right and the bottom

// A single instruction where an interrupt may come, and otherwise the rest of the scanline.
int slice_length() {
    if (video_pos_x < video_threshold) return 0;
    const int pixels = std::max(VIDEO_FRAME_W - video_pos_x, 0);
    return (pixels + PIXELS_PER_MICROSECOND - 1) / PIXELS_PER_MICROSECOND << multi_t;
}

void show_joystick() {
    if (autorun_m != AUTORUN_IDLE) return status_autorun();
    status_joystick_two_buttons(joy_bit);

    // A dot in its middle tells that more of each line than usual runs an instruction at a time.
    if (video_threshold > VIDEO_THRESHOLD_USUAL)
        onscreen_bool(DOT_FROM_CORNER, DOT_FROM_CORNER, DOT_SIZE, DOT_SIZE, false);
}

void show_status() {
    if (disc_disabled)
        status_drives_off();
    else
        dsk_show_status();
    status_tape(tape_delay == 0);
    if (status_has_joystick()) show_joystick();
    session_status();
}

void tape_frame_end() {
    tape_skipping = 0;
    tape_delay = std::clamp(tape_delay + (pio_port_c & PORT_C_TAPE_MOTOR ? -1 : 1), 0, TAPE_SPIN_UP_FRAMES);
    tape_song_frame();
    pio_tape_output_update();
    if (std::exchange(tape_signal, 0)) session_dirty = true;
    program_tape_speedup(tape_delay == 0 && tape_loud);
}

} // namespace

void frame_run() {
    while (!session_signal) z80_main(slice_length());
}

void frame_end() {
    sound_frame_end();
    if (status_wanted()) show_status();
    autorun_frame();
    if (ym3_file.is_open()) ym3_write();
    tape_frame_end();
}
