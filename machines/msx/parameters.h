// What the shared modules are compiled with in dravik, the MSX.
#pragma once

inline constexpr char PROGRAM_NAME[] = "dravik";

// ---- Picture

inline constexpr int VIDEO_FRAME_W = 704, VIDEO_FRAME_H = 624;
inline constexpr int VIDEO_VIEW_X = 44, VIDEO_VIEW_Y = 80;
inline constexpr int VIDEO_VIEW_W = 640, VIDEO_VIEW_H = 480;
inline constexpr bool MACHINE_HAS_HIGH_RESOLUTION = true; // scanlines whose pixels do not come in pairs
inline constexpr int VIDEO_TABLE_FIRST = 1;               // the first colour that a palette file holds

// ---- Input

inline constexpr int KBD_JOY_KEYS = 6; // keys of the keyboard joystick
inline constexpr bool MACHINE_HAS_LIGHT_GUN = false;

// ---- Sound

inline constexpr bool MACHINE_HAS_SURROUND_SWITCH = false;

// ---- Clock

// T-states; they follow the frame rate.
inline constexpr int FRAME_TICKS_50_HZ = 71364; // 313 lines of 228
inline int TICKS_PER_FRAME = FRAME_TICKS_50_HZ, TICKS_PER_SECOND = FRAME_TICKS_50_HZ * 50;

// ---- Processor

#define Z80_BUS_HEADER "machines/msx/z80_bus.h"
inline constexpr int Z80_PAGE_BITS = 12;          // the size of a page of the memory map
inline constexpr int CPU_LONGEST_INSTRUCTION = 4; // bytes

// ---- Debugger

inline constexpr bool DEBUG_DUMPS_VIDEO_RAM = true; // in its second mode, through debug_poke_video

// ---- Tape

inline constexpr int TAPE_BUFFER_SIZE = 4096;
inline constexpr bool MACHINE_HAS_TAP_IMAGES = false; // bare blocks, played with the Spectrum's timings
inline constexpr bool MACHINE_HAS_CAS_IMAGES = true;  // bare blocks, played as Kansas City data

// ---- Sound chips

inline constexpr int PSG_TICKS_PER_STEP = 16;            // eight cycles of the AY's clock
inline constexpr int PSG_ULTRASONIC = 10;                // tone periods up to this are too high to render
inline constexpr int PSG_CLOCK_KHZ = 1750;               // as the YM recorder takes it
inline constexpr bool MACHINE_HAS_PLAYCITY_CARD = false; // only one more AY chip

// ---- Discs

// One side of an MSX-DOS track.
inline constexpr int DISKETTE_SECTORS = 9, DISKETTE_SECTOR_SIZE = 512;
// The disc firmware measures no drive and steps once a track whatever the disc: each disc finds a drive
// of its own kind.
inline constexpr bool DISKETTE_DRIVE_FITS_EACH_DISC = true;
