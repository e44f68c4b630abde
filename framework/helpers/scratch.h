// Work space that many modules share, one job at a time.
#pragma once

#include <array>

#include "framework/helpers/session_string.h"
#include "framework/helpers/types.h"

// The program's folder with its closing "/", or empty. Firmware, settings and recordings live there.
inline session_string session_path;

// The path last chosen or dropped, or the configuration line being read.
inline session_string session_parmtr;

// One listing such as the tape catalogue (NUL-terminated strings closed by an empty one), or one packed
// snapshot chunk.
inline std::array<char, 256 * KB> session_scratch;

// The hash chains of the deflate encoder or of the LZ packer.
inline std::array<i32, 128 * KB> session_h16lz;
