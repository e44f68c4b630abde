// What the shared modules are compiled with in quarne, the ZX Spectrum.
#pragma once

inline constexpr char PROGRAM_NAME[] = "quarne";

// ---- Picture

inline constexpr int VIDEO_FRAME_W = 896, VIDEO_FRAME_H = 624;
inline constexpr int VIDEO_VIEW_X = 224, VIDEO_VIEW_Y = 80;
inline constexpr int VIDEO_VIEW_W = 640, VIDEO_VIEW_H = 480;
inline constexpr bool MACHINE_HAS_HIGH_RESOLUTION = false; // scanlines whose pixels do not come in pairs

// ---- Input

inline constexpr int KBD_JOY_KEYS = 5; // keys of the keyboard joystick
inline constexpr bool MACHINE_HAS_LIGHT_GUN = true;

// ---- Sound

inline constexpr bool MACHINE_HAS_SURROUND_SWITCH = true;

// ---- Clock

// T-states; they follow the model.
inline constexpr int ZX_48K_FRAME_T_STATES = 70908; // until ula_update sets the model's own
inline int TICKS_PER_FRAME = ZX_48K_FRAME_T_STATES, TICKS_PER_SECOND = ZX_48K_FRAME_T_STATES * 50;

// ---- Processor

#define Z80_BUS_HEADER "machines/zx/z80_bus.h"
inline constexpr int Z80_PAGE_BITS = 14;          // the size of a page of the memory map
inline constexpr int CPU_LONGEST_INSTRUCTION = 4; // bytes

// ---- Debugger

inline constexpr bool DEBUG_DUMPS_VIDEO_RAM = false;

// ---- Tape

inline constexpr int TAPE_BUFFER_SIZE = 4096;
inline constexpr bool MACHINE_HAS_TAP_IMAGES = true;  // bare blocks, played with the Spectrum's timings
inline constexpr bool MACHINE_HAS_CAS_IMAGES = false; // bare blocks, played as Kansas City data

// ---- Sound chips

inline constexpr int PSG_TICKS_PER_STEP = 16;            // eight cycles of the AY's clock
inline constexpr int PSG_ULTRASONIC = 10;                // tone periods up to this are too high to render
inline constexpr int PSG_CLOCK_KHZ = 1750;               // as the YM recorder takes it
inline constexpr bool MACHINE_HAS_PLAYCITY_CARD = false; // only one more AY chip

// ---- Discs

// One side of a TR-DOS track.
inline constexpr int DISKETTE_SECTORS = 16, DISKETTE_SECTOR_SIZE = 256;
// TR-DOS measures a drive once after a reset and steps by what it found, twice a track for a 40-track disc
// in an 80-track drive: a drive keeps its kind when its disc is changed.
inline constexpr bool DISKETTE_DRIVE_FITS_EACH_DISC = false;
