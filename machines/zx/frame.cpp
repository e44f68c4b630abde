// One frame of the machine: the processor's slices, and the duties at the frame's end.
#include <algorithm>
#include <utility>

#include "devices/tape/tape.h"
#include "devices/ym3/ym3.h"
#include "framework/session/input.h"
#include "framework/state.h"
#include "framework/video/onscreen.h"
#include "machines/common/diskette_status.h"
#include "machines/common/dsk_drives.h"
#include "machines/common/program.h"
#include "machines/zx/autorun.h"
#include "machines/zx/raster.h"
#include "machines/zx/sound.h"

namespace {

constexpr int RECORDING_MOTOR_FRAMES = 4;

// A slice ends at the line's last step, and from there on, as also while the interrupt is requested,
// it is a single instruction: so the processor sees both edges of the request when they happen.
int slice_length() {
    if (z80_irq) return 0;
    const int steps = std::max(ula_limit_x - 1 - ula_count_x, 0);
    return steps * ULA_STEP << multi_t;
}

void show_joystick() {
    if (autorun_m != AUTORUN_IDLE) return status_autorun();
    status_joystick_one_button(joy_bit);
}

void show_status() {
    if (disc_disabled)
        status_drives_off();
    else if (type_id == TYPE_PLUS3)
        dsk_show_status();
    else
        diskette_show_status();
    status_tape(tape_enabled != 0);
    if (status_has_joystick()) show_joystick();
    session_status();
}

// The Spectrum has no motor line. A positive tape_enabled is the frames for which a loader has asked.
void run_tape_motor() {
    if (tape_is_recording())
        tape_enabled |= RECORDING_MOTOR_FRAMES;
    else if (tape_enabled > 0)
        --tape_enabled;

    if (const u8 signal = std::exchange(tape_signal, 0)) {
        if (signal & TAPE_SIGNAL_STOP || paging_locked()) tape_enabled = 0;
        session_dirty = true;
    }
}

void tape_frame_end() {
    tape_skipping = 0;
    tape_output = tape_is_recording() && ula_v1 & ULA_MIC;
    run_tape_motor();
    tape_song_frame();
    program_tape_speedup(tape_enabled && tape_loud);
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
