// Starting a tape or a disc for the user: once the firmware is up, the loading command is put
// into BASIC's edit line and ENTER is pressed. any_load sets this going.
#pragma once

#include "machines/common/machine.h"

// What is due when the wait is over. The user's keys are ignored until all is done.
enum AutorunMode : u8 { AUTORUN_IDLE, AUTORUN_TYPE, AUTORUN_PRESS_ENTER, AUTORUN_RELEASE_ENTER };
inline AutorunMode autorun_m = AUTORUN_IDLE;

inline u8 autorun_k = 0; // the keyboard row of ENTER meanwhile

// Once a frame.
void autorun_frame();
