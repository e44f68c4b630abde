// A whole C64 inside the test's own process, without a window. It starts switched on but without firmware.
// Its frames end just after line 0 has begun.
#pragma once

#include <string>

#include "cpu/m65xx/m6510.h"
#include "machines/c64/memory.h"
#include "tests/machines/whole_machine.h"

class Commodore : public WholeMachine {
protected:
    static constexpr u16 ORIGIN = 0xC000; // of machine code that runs without firmware

    Commodore();

    // Points the processor at machine code, with interrupts off and RAM wherever the ROMs were.
    static void start(ByteView code);
    static void start(std::string_view program); // a plain binary assembled from tests/programs/c64

    // The processor's view of memory, side effects included. No time passes.
    static u8 peek(u16 address);
    static void poke(u16 address, u8 value);

    // The colour numbers, as hexadecimal digits, of pixels on a raster line. X counts as for sprites.
    static std::string pixels(int x, int line, int count);
};
