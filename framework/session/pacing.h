// The end of an emulated frame: which frames are presented, how long each one lasts,
// and the speed that the title shows once a second.
#pragma once

// The title says "PAUSED", until the next one that shows the speed.
inline bool session_paused = false;

// Once the machine's chips have completed a frame's sound: widens it if asked to, then filters it.
void session_finishaudio(bool surround);

// While the machine speeds up its tape, frames are neither paced nor heard.
void session_speedup(bool wanted);

// Records, presents and paces the frame, queues its sound and prepares the next one.
void session_update();

// The last of those steps alone, which is all that a machine without a window needs.
void session_nextframe();

// Switches between 60 and 50 frames a second, and returns its argument.
bool session_ntsc(bool sixty_hertz);
