// The part of the debugger's processor interface that is the same for every processor: debug_reset,
// debug_drop, debug_longdasm and the panel scrolling (see framework.h), and two helpers for the registers.
#pragma once

#include <string_view>

#include "framework/framework.h"

// Writes eight flags as "SZYH:XVNC" does, with a minus sign for each one that is clear.
void debug_flags_line(DebugLine text, std::string_view letters, u8 flags);

// Returns `value` with the digit typed into the nibble under the register cursor, which moves on.
u16 debug_type_digit(u16 value, int digit);
