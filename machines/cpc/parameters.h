// What the shared modules are compiled with in ambrel, the Amstrad CPC.
#pragma once

inline constexpr char PROGRAM_NAME[] = "ambrel";

// ---- Picture

inline constexpr int VIDEO_FRAME_W = 1024, VIDEO_FRAME_H = 624;
inline constexpr int VIDEO_VIEW_X = 240, VIDEO_VIEW_Y = 68;
inline constexpr int VIDEO_VIEW_W = 768, VIDEO_VIEW_H = 536;
inline constexpr bool MACHINE_HAS_HIGH_RESOLUTION = true; // scanlines whose pixels do not come in pairs

// ---- Input

inline constexpr int KBD_JOY_KEYS = 6; // keys of the keyboard joystick
inline constexpr bool MACHINE_HAS_LIGHT_GUN = true;

// ---- Sound

inline constexpr bool MACHINE_HAS_SURROUND_SWITCH = true;

// ---- Clock

// Microseconds, the time of one NOP.
inline constexpr int TICKS_PER_FRAME = 19968, TICKS_PER_SECOND = TICKS_PER_FRAME * 50;

// ---- Processor

#define Z80_BUS_HEADER "machines/cpc/z80_bus.h"
inline constexpr int Z80_PAGE_BITS = 14;          // the size of a page of the memory map
inline constexpr int CPU_LONGEST_INSTRUCTION = 4; // bytes

// ---- Debugger

inline constexpr bool DEBUG_DUMPS_VIDEO_RAM = false;

// ---- Tape

inline constexpr int TAPE_BUFFER_SIZE = 4096;
inline constexpr bool MACHINE_HAS_TAP_IMAGES = false; // bare blocks, played with the Spectrum's timings
inline constexpr bool MACHINE_HAS_CAS_IMAGES = false; // bare blocks, played as Kansas City data

// ---- Sound chips

inline constexpr int PSG_TICKS_PER_STEP = 8;            // eight cycles of the AY's clock
inline constexpr int PSG_ULTRASONIC = 5;                // tone periods up to this are too high to render
inline constexpr int PSG_CLOCK_KHZ = 1000;              // as the YM recorder takes it
inline constexpr bool MACHINE_HAS_PLAYCITY_CARD = true; // two more AY chips, their clock and a timer
