// A machine that exists to test the framework: colour bars, a tone, and a processor with eight opcodes.
// It tells on its standard output what reaches it: "open PATH", "keys ROW0 JOYSTICK", "gun X Y COLOUR".
#pragma once

#include <array>

#include "framework/helpers/session_string.h"
#include "framework/helpers/types.h"

// ---- Picture and sound

// Eight bars of equal width. Over their top TESTBED_STRIP_ROWS, a white strip grows with every frame.
inline constexpr std::array<Pixel, 8> TESTBED_BARS = {0x000000, 0xFFFFFF, 0x808080, 0xFF0000,
                                                      0x00FF00, 0x0000FF, 0xFFFF00, 0x123456};
inline constexpr int TESTBED_STRIP_ROWS = 8;

// Square waves: 441 Hz on the left, 630 Hz on the right.
inline constexpr int TESTBED_PERIOD_LEFT = 100, TESTBED_PERIOD_RIGHT = 70; // samples
inline constexpr int TESTBED_AMPLITUDE = 8000;

inline bool testbed_still = false; // -m0, against -m1: the strip stays away

void testbed_scanline();
void testbed_sound();

// ---- Processor. It runs one instruction for each scanline.

enum TestbedOpcode : u8 {
    OP_NOP,    // as is every byte past the last opcode
    OP_LOAD,   // LOAD $nn
    OP_INC,    // INC A
    OP_STORE,  // STORE $nnnn
    OP_JUMP,   // JUMP $nnnn
    OP_CALL,   // CALL $nnnn
    OP_RETURN, // RETURN
    OP_BREAK,  // BREAK
};

inline std::array<u8, 64 * KB> testbed_memory, testbed_video_ram;

// Puts this program into memory, with the stack at $C000:
//     0000 LOAD $41    0002 CALL $0010    0005 STORE $8000    0008 JUMP $0002    0010 INC A    0011 RETURN
void testbed_reset();
void testbed_instruction();

// ---- Interface

// The machine's own commands.
inline constexpr int TESTBED_OPEN = 0x8300;        // F3: a "*.bin" file goes into memory from address 0
inline constexpr int TESTBED_SAVE = 0x8200;        // F2: asks for a "*.bin" file and writes 256 bytes
inline constexpr int TESTBED_RESET = 0x0500;       // Ctrl-F5
inline constexpr int TESTBED_EJECT = 0x0700;       // Ctrl-F7: a changed disc fails to be written back
inline constexpr int TESTBED_SPEEDUP = 0x0900;     // Ctrl-F9: as while a tape loads
inline constexpr int TESTBED_SIXTY_HERTZ = 0x8501; // in the small build

inline bool testbed_speedup = false, testbed_sixty_hertz = false;
inline bool testbed_disc_changed = false; // -x
inline session_string testbed_path;       // the last file opened

int testbed_open(const char* path);
void testbed_eject();
