// Starting a tape or a disc for the user: once the firmware is up, the command for it is typed on a keyboard
// that takes the place of the host's. any_load sets this going.
#pragma once

#include <string>

#include "machines/common/machine.h"

// What is due when the wait is over.
enum AutorunMode : u8 {
    AUTORUN_IDLE,
    AUTORUN_PRESS_F1, // which chooses BASIC in the Plus's menu
    AUTORUN_RELEASE_F1,
    AUTORUN_PRESS_RUN, // CONTROL and the small ENTER, which run a tape
    AUTORUN_RELEASE_RUN,
    AUTORUN_WRITE_COMMAND,
    AUTORUN_PRESS_RETURN,
    AUTORUN_RELEASE_RETURN,
};
inline AutorunMode autorun_m = AUTORUN_IDLE;

// Once a frame.
void autorun_frame();

// One row of the keyboard as the machine sees it: the typist's while it types, else litegun_kbd_bit.
u8 autorun_kbd_bit(int row);

// The command that most likely starts the disc in drive A, judging by its catalogue.
std::string autorun_disc_command();
