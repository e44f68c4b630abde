// The bare Z80 machine on which the interface and the debugger are tested. Its first 16 KB are ROM.
#pragma once

#include <array>
#include <vector>

#include "framework/helpers/types.h"

inline std::array<u8, 64 * KB> desk_memory;
inline std::array<u8, 128 * KB> desk_video_ram;
inline constexpr Pixel DESK_PICTURE = 0x204080;

// In the graphics view. With fewer than 8, each byte is drawn as its own shade of blue.
inline int desk_pixels_per_byte = 8;

// The codes given to session_user, with the Shift bit put back.
inline std::vector<int> desk_commands;

void desk_setup();
void desk_frame(); // runs to the end of a frame, or to a stop
