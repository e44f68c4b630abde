// What the framework is compiled with in its test machine. The two builds, testbed and testbed_small,
// differ in every capability.
#pragma once

#if TESTBED_IS_SMALL
inline constexpr char PROGRAM_NAME[] = "testbed_small";
#else
inline constexpr char PROGRAM_NAME[] = "testbed";
#endif

// ---- Picture

inline constexpr int VIDEO_FRAME_W = TESTBED_IS_SMALL ? 704 : 1024, VIDEO_FRAME_H = 624;
inline constexpr int VIDEO_VIEW_X = TESTBED_IS_SMALL ? 44 : 240, VIDEO_VIEW_Y = TESTBED_IS_SMALL ? 80 : 68;
inline constexpr int VIDEO_VIEW_W = TESTBED_IS_SMALL ? 640 : 768, VIDEO_VIEW_H = TESTBED_IS_SMALL ? 480 : 536;
inline constexpr bool MACHINE_HAS_HIGH_RESOLUTION = !TESTBED_IS_SMALL;
inline constexpr bool MACHINE_HAS_60_HZ = TESTBED_IS_SMALL;

// ---- Input

inline constexpr int KBD_JOY_KEYS = TESTBED_IS_SMALL ? 5 : 6;
inline constexpr bool MACHINE_HAS_LIGHT_GUN = !TESTBED_IS_SMALL;

// ---- Sound

inline constexpr bool MACHINE_HAS_SURROUND_SWITCH = !TESTBED_IS_SMALL;

// ---- Processor and debugger

inline constexpr int CPU_LONGEST_INSTRUCTION = 3;
inline constexpr bool DEBUG_DUMPS_VIDEO_RAM = TESTBED_IS_SMALL;
