// Recordings of what the user hears and sees, in numbered files in the program's folder:
// WAV sound, XRF films, and PNG or BMP screenshots. The user is told when a write to one of them fails.
#pragma once

#include "framework/helpers/file.h"
#include "framework/helpers/types.h"

// ---- Settings

inline bool session_wavedepth = false; // 8-bit sound rather than 16-bit
inline bool session_filmscale = false; // films and screenshots at half size
inline bool session_filmtimer = true;  // films at half the frame rate
inline bool session_scrn_flag = false; // screenshots as PNG rather than BMP

// The first number from `first` on whose name, made by a format such as "%s%08u.wav" with session_path,
// nothing lies, not even a link. Leaves that name in session_parmtr. Returns 0 if there is none, or no room
// for it.
u32 session_savenext(const char* format, u32 first);

// Each is null unless that recording is running.
inline File session_wavefile, session_filmfile;

// Creating returns 1 on failure, and closing returns 1 if nothing was open; otherwise both return 0.
// Writing appends the frame just finished, if the recording is running.
int session_createwave();
void session_writewave();
int session_closewave();

// A film that can no longer be written closes by itself.
int session_createfilm();
void session_writefilm();
int session_closefilm();

// Saves the view and returns 0, or leaves no file and returns 1.
int session_savebitmap();
