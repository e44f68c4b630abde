// A whole MSX inside the test's own process, without a window. Its program folder is a temporary one.
#pragma once

#include <string>

#include "machines/msx/memory.h"
#include "tests/machines/whole_machine.h"

inline constexpr const char* MSX_FIRMWARE_NAMES[] = {"msx.rom", "msx2.rom", "msx2p.rom"};

// The free firmware, joined as scripts/run joins it. It starts cartridges and nothing else.
Bytes msx_free_firmware(u8 generation, int hertz = 50);

// A binary of tests/programs/msx, or without one a jump to itself, made into a firmware image.
Bytes msx_own_firmware(u8 generation, int hertz = 50, std::string_view program = {});

class Msx : public WholeMachine {
protected:
    static constexpr u16 ORIGIN = 0xC000; // where start puts its code

    // An MSX2+ at 50 Hz with a firmware that does nothing, just after its reset.
    Msx();

    // Puts the firmware into the folder under its generation's name, loads it and resets.
    void power_on(const Bytes& firmware);
    void power_on(u8 generation, int hertz = 50) { power_on(msx_own_firmware(generation, hertz)); }

    // Shows a slot in a page, by the writes that a program would make.
    static void select(int page, msx_slot_id slot);

    // Memory as the processor's data accesses find it, registers and all.
    static u8 read(u16 address);
    static void write(u16 address, u8 value);

    // Shows RAM in the last page, puts machine code there and points the processor at it, with
    // interrupts off.
    static void start(ByteView code, u16 address = ORIGIN);
    static void start(std::string_view program); // a binary assembled from tests/programs/msx
};
