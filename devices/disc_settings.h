// The user's choices about discs, which are the same whatever drive and controller a machine has.
#pragma once

#include "framework/helpers/session_string.h"
#include "framework/helpers/types.h"

inline session_string disc_path; // the image last opened

inline constexpr u8 DISC_FILEMODE_READ_ONLY = 1; // images open read-only unless the user asks otherwise
inline constexpr u8 DISC_FILEMODE_LENIENT = 2;   // writes to a protected disc are dropped, not refused
inline u8 disc_filemode = DISC_FILEMODE_READ_ONLY;

// The reasons for which the drives are off, if any.
inline constexpr u8 DISC_DISABLED_USER = 1;
inline constexpr u8 DISC_DISABLED_AUTORUN = 2; // a tape is being started
inline u8 disc_disabled = 0;
