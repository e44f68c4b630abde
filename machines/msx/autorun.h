// Starting a tape for the user: the loading command is handed to the firmware, a character at a time,
// whenever it waits for a key. any_load sets this going.
#pragma once

#include <string_view>

#include "machines/common/machine.h"

// What is still to be typed. The user's keys and joystick are ignored meanwhile.
inline std::string_view autorun_s;

inline bool autorun_is_typing() {
    return !autorun_s.empty();
}

// Takes the next character, of which there must be one.
u8 autorun_next();
