// A whole Spectrum inside the test's own process, without a window. Its program folder is a temporary one
// that holds the free firmware for the 48K and the 128K.
#pragma once

#include <string>

#include "machines/zx/memory.h"
#include "machines/zx/ula.h"
#include "tests/machines/whole_machine.h"

// The free firmware, stretched to the size and the marks by which a model's is recognised.
Bytes spectrum_firmware(u8 model);

class Spectrum : public WholeMachine {
protected:
    static constexpr u16 ORIGIN = 0x8000; // of the programs in tests/programs/zx

    Spectrum();

    // Puts the model's firmware into the folder, loads it and resets.
    void power_on(u8 model);

    // Switches on and waits for BASIC's prompt.
    void boot(u8 model);

    // Puts machine code into memory and points the processor at it, with interrupts off.
    static void start(ByteView code, u16 address = ORIGIN);
    static void start(std::string_view program); // a binary assembled from tests/programs/zx

    // Types as on a US keyboard, with SYMBOL SHIFT for the signs. "\n" is ENTER.
    void type(std::string_view text);

    // The characters on the screen, in lines without their trailing blanks.
    std::string screen_text() const;
};
