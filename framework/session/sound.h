// The host's sound device. It is fed one frame of samples at a time, and the depth of its queue
// steers the frame clock, so that the emulation follows the device's own pace.
#pragma once

#include "framework/helpers/types.h"

// The device is paused, and the next frame starts the frame clock afresh.
inline bool session_wait = false;

// The next frame's deadline, on the host's millisecond clock.
inline u32 session_timer = 0;

void session_soundopen();

// Pause the sound before waiting for the user, and resume it; the end of a frame resumes it too.
void session_please();
void session_thanks();

// Queues the finished frame. Returns the number of bytes now queued.
int session_playme();
