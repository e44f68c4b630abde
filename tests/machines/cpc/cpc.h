// A whole CPC inside the test's own process, without a window. Its program folder is a temporary one
// that holds a firmware for each model, all of which do nothing.
#pragma once

#include <string>

#include "machines/cpc/memory.h"
#include "tests/machines/whole_machine.h"

inline constexpr const char* CPC_FIRMWARE_NAMES[] = {"cpc464.rom", "cpc664.rom", "cpc6128.rom",
                                                     "cpcplus.rom"};

// A ROM of tests/programs/cpc, or without one a jump to itself, marked as a model's firmware.
Bytes cpc_firmware(u8 model, std::string_view rom = {});

class Cpc : public WholeMachine {
protected:
    static constexpr u16 ORIGIN = 0x8000; // where start puts its code

    // A 6128 just after its reset, with no firmware loaded yet.
    Cpc();

    // Puts the firmware into the folder, loads it and resets.
    void power_on(u8 model, std::string_view rom = {});

    // Puts machine code into memory and points the processor at it, with interrupts off.
    static void start(ByteView code, u16 address = ORIGIN);
};
