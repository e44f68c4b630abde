// What the shared modules are compiled with in tolvin, the Commodore 64.
#pragma once

inline constexpr char PROGRAM_NAME[] = "tolvin";

// ---- Picture

inline constexpr int VIDEO_FRAME_W = 1008, VIDEO_FRAME_H = 624;
inline constexpr int VIDEO_VIEW_X = 208, VIDEO_VIEW_Y = 44;
inline constexpr int VIDEO_VIEW_W = 768, VIDEO_VIEW_H = 536;
inline constexpr bool MACHINE_HAS_HIGH_RESOLUTION = false; // scanlines whose pixels do not come in pairs
inline constexpr int VIDEO_TABLE_FIRST = 0;                // the first colour that a palette file holds

// ---- Input

inline constexpr int KBD_JOY_KEYS = 5; // keys of the keyboard joystick
inline constexpr bool MACHINE_HAS_LIGHT_GUN = false;

// ---- Sound

inline constexpr bool MACHINE_HAS_SURROUND_SWITCH = true;

// ---- Clock

// Cycles of the 6510.
inline constexpr int TICKS_PER_FRAME = 19656, TICKS_PER_SECOND = TICKS_PER_FRAME * 50;

// ---- Processor

inline constexpr int CPU_LONGEST_INSTRUCTION = 3; // bytes

// ---- Debugger

inline constexpr bool DEBUG_DUMPS_VIDEO_RAM = false;

// ---- Tape

inline constexpr int TAPE_BUFFER_SIZE = 2048;
