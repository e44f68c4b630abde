// The autorun: after the reset that follows the opening of a file, it waits for BASIC to ask for input
// and then gives the commands that load and start the program.
#pragma once

#include <string_view>

#include "machines/common/machine.h"

enum AutorunMode : u8 {
    AUTORUN_IDLE,
    AUTORUN_RUN_PROGRAM,   // types, and puts the file of cart_path into memory
    AUTORUN_PLACE_PROGRAM, // only the latter
    AUTORUN_TAPE,          // types, and presses PLAY
    AUTORUN_DISC,          // answers the requests for input, since its text outgrows the keyboard buffer
};
inline AutorunMode autorun_m = AUTORUN_IDLE;

void autorun_start(AutorunMode mode, std::string_view text = {});

// Whether it has the keyboard. It lets go while a command of its own runs, since a program that starts
// itself as it loads never comes back for the next.
bool autorun_typing();

// The processor is at the KERNAL's character input.
void autorun_step();
