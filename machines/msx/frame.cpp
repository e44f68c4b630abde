// One frame of the machine: the processor's slices, and the duties at the frame's end.
#include <utility>

#include "devices/tape/tape.h"
#include "devices/ym3/ym3.h"
#include "framework/session/input.h"
#include "framework/state.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "machines/common/diskette_status.h"
#include "machines/common/program.h"
#include "machines/msx/autorun.h"
#include "machines/msx/ports.h"
#include "machines/msx/raster.h"
#include "machines/msx/sound.h"

namespace {

// A slice lasts to the end of the line. On a line that may raise an interrupt it is a single
// instruction, so that the processor sees the request when it comes.
int slice_length() {
    if (vdp_line_may_interrupt()) return 0;
    return ((VDP_LINE_HALF_DOTS - video_pos_x) << multi_t) / VDP_HALF_DOTS_PER_TICK;
}

void show_joystick() {
    constexpr u8 ALL_LIT = 0xFF;
    status_joystick_two_buttons(autorun_is_typing() ? ALL_LIT : joy_bit);
}

void show_status() {
    if (disc_disabled)
        status_drives_off();
    else
        diskette_show_status();
    status_tape(pio_motor_runs());
    if (status_has_joystick()) show_joystick();
    session_status();
}

void tape_frame_end() {
    tape_skipping = 0;
    pio_tape_output_update();
    if (std::exchange(tape_signal, 0)) session_dirty = true;
    program_tape_speedup(pio_motor_runs());
}

} // namespace

void frame_run() {
    while (!session_signal) z80_main(slice_length());
}

void frame_end() {
    sound_frame_end();
    if (status_wanted()) show_status();
    if (ym3_file.is_open()) ym3_write();
    tape_frame_end();
}
