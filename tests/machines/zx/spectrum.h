// A whole Spectrum inside the test's own process, without a window. Its program folder is a temporary one
// that holds the free firmware for the 48K and the 128K.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "machines/common/machine.h"
#include "machines/zx/memory.h"
#include "machines/zx/ula.h"
#include "tests/support/files.h"
#include "tests/support/recordings.h"

// The free firmware, stretched to the size and the marks by which a model's is recognised.
Bytes spectrum_firmware(u8 model);

class Spectrum : public testing::Test {
protected:
    static constexpr u16 ORIGIN = 0x8000; // of the programs in tests/programs/zx

    Spectrum();

    // Puts the model's firmware into the folder, loads it and resets.
    void power_on(u8 model);

    // Switches on and waits for BASIC's prompt.
    void boot(u8 model);

    void run_frames(int count);

    // Returns the frames that it took. The test fails if `limit` of them are not enough.
    int run_until(const std::function<bool()>& done, int limit);

    // Puts machine code into memory and points the processor at it, with interrupts off.
    void start(ByteView code, u16 address = ORIGIN);
    void start(std::string_view program); // a binary assembled from tests/programs/zx

    // Types as on a US keyboard, with SYMBOL SHIFT for the signs. "\n" is ENTER.
    void type(std::string_view text);

    // The characters on the screen, in lines without their trailing blanks.
    std::string screen_text() const;

    // The last frame's view, and the sound of the next frames.
    Picture picture() const;
    Sound listen(int frames);

    TempFolder folder;
};
