// The session's settings: what the options and the menu choose about the window, the sound device,
// the speed, the joystick and the debugger. The picture, the sound and the recorders keep their own.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// ---- Window

inline bool session_softblit = true;  // do not try the accelerated renderer
inline bool session_fullblit = false; // full screen
inline u8 session_zoomblit = 0;       // 100% and so many times 50% more
inline constexpr int SESSION_ZOOM_MAX = 4;
inline bool session_hidemenu = false; // inverted interface colours

// ---- Sound device

// Until session_create, whether sound is wanted; from then on the device's number, 0 for none.
inline u32 session_audio = 1;
inline u8 session_softplay = 0; // the higher, the shorter the queue is kept
inline constexpr int SESSION_SOFTPLAY_COUNT = 4;

// ---- Speed

inline u8 session_fast = 0;                   // the reasons not to wait for the clock, if any
inline constexpr u8 SESSION_FAST_USER = 1;    // full throttle
inline constexpr u8 SESSION_FAST_MACHINE = 2; // the tape is being sped up

inline u8 session_rhythm = 0; // 1x to 4x real speed, less one
inline constexpr int SESSION_RHYTHM_MAX = 3;

// ---- Joystick

// Until session_create, whether a joystick is wanted; from then on whether one was opened.
inline bool session_stick = true;

// The keyboard joystick and its scancodes: up, down, left, right, fire 1, fire 2 (cursor keys, Z, X).
inline bool session_key2joy = false;
inline std::array<u8, 6> kbd_k2j = {82, 81, 80, 79, 29, 27};

// ---- Debugger

inline bool debug_break = false; // the processor's BREAK opcode stops it
inline bool debug_mode = false;  // which of the machine's two memories the dump shows
inline u8 debug_config = 0;      // the screen's appearance
