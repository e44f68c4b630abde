// A whole C64 inside the test's own process, without a window. It starts switched on but without firmware.
#pragma once

#include <gmock/gmock.h>

#include <string>

#include "cpu/m65xx/m6510.h"
#include "machines/c64/memory.h"
#include "machines/common/machine.h"
#include "tests/support/files.h"

class Commodore : public testing::Test {
protected:
    static constexpr u16 ORIGIN = 0xC000; // of machine code that runs without firmware

    Commodore();

    // The session's share of a frame, less the presenting and the pacing. run_frames does this itself.
    static void prepare_frame();

    // Each ends just after line 0 has begun.
    static void run_frames(int count);

    // Points the processor at machine code, with interrupts off and RAM wherever the ROMs were.
    static void start(ByteView code);
    static void start(std::string_view program); // a plain binary assembled from tests/programs/c64

    // The processor's view of memory, side effects included. No time passes.
    static u8 peek(u16 address);
    static void poke(u16 address, u8 value);

    // The colour numbers, as hexadecimal digits, of pixels on a raster line. X counts as for sprites.
    static std::string pixels(int x, int line, int count);

    TempFolder folder;
};
