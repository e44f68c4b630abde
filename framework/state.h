// The few variables through which the machine, its processor and the session keep in step.
#pragma once

#include "framework/helpers/types.h"

// The processor runs only while this is zero.
inline u8 session_signal = 0;
inline constexpr u8 SESSION_SIGNAL_FRAME = 1; // a frame is finished
inline constexpr u8 SESSION_SIGNAL_DEBUG = 2; // the debugger is open
inline constexpr u8 SESSION_SIGNAL_PAUSE = 4;

// Raised in session_signal at the end of the next frame, and of the next scanline.
inline u8 session_signal_frames = 0;
inline u8 session_signal_scanlines = 0;

// The menu marks and the status text are stale: session_clean is due.
inline bool session_dirty = false;

// Shift was held at the last key event, or the chosen menu item's code has the Shift bit.
inline bool session_shift = false;

// Emulated time in the processor's own unit. The machine advances it and lets it wrap.
inline u32 main_t = 0;
