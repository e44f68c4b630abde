// One frame of the machine: the processor's slices, and the duties at the frame's end.
#include "cpu/m65xx/m6510.h"
#include "devices/ym3/ym3.h"
#include "framework/session/input.h"
#include "framework/state.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "machines/c64/autorun.h"
#include "machines/c64/c1541.h"
#include "machines/c64/cycles.h"
#include "machines/c64/d64.h"
#include "machines/c64/tape.h"
#include "machines/common/machine.h"
#include "machines/common/sound.h"
#include "machines/common/status.h"

namespace {

// The cycles to the end of the raster line, at sixteen pixels each.
int slice_length() {
    constexpr int LINE_END = 0x3FF;
    return ((LINE_END - video_pos_x) << multi_t) >> 4;
}

void show_joystick() {
    if (autorun_typing()) return status_autorun();
    status_joystick_one_button(joy_bit);
}

void show_status() {
    if (disc_disabled) {
        status_drives_off();
    } else {
        status_drive(0, disc_track[0], c1541_motor_on());
        status_drive(1, disc_track[1], c1541_led_on());
    }
    status_tape(cycles_tape_runs());
    if (status_has_joystick()) show_joystick();
    session_status();
}

} // namespace

void frame_run() {
    while (!session_signal) m6510_main(slice_length());
}

void frame_end() {
    sound_frame_end();
    if (status_wanted()) show_status();
    if (ym3_file.is_open()) ym3_write();
    tape_frame_end();
}
