// Tape images for the tests, and a deck that plays them and measures the signal as a machine would.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "devices/tape/tape.h"
#include "tests/support/files.h"

// An image is a string of bytes, put together with +.
using Image = std::string;

Image bytes(std::initializer_list<int> values);
Image words(std::initializer_list<int> values);
Image le24(u32 value);
Image le32(u32 value);

Image tzx(const Image& blocks);
Image tzx_normal(const Image& data, int pause_ms = 10);
Image tzx_tone(int length, int count);
Image tzx_sized(int id, const Image& body);
Image pzx(const Image& blocks);
Image chunk(std::string_view tag, const Image& body);
Image csw(int rate, const Image& runs, int compression = 1, int flags = 0);
Image wav(int rate, int channels, int depth, const Image& samples);

using Pulses = std::vector<int>;

Pulses operator+(Pulses first, const Pulses& second);

// The bytes of each block that has the pilot, the sync pulses and the bits of the Spectrum's firmware.
std::vector<Image> decode_blocks(const Pulses& pulses);

// The player moves in steps of 32 T-states, so it can be this far off.
MATCHER(NearPulse, "") {
    return std::abs(std::get<0>(arg) - std::get<1>(arg)) < 32;
}

class Deck : public testing::Test {
protected:
    // The machine's clock is made that of the images.
    void SetUp() override { TICKS_PER_SECOND = 3500000; }

    int open(const Image& image) { return tape_open(folder.write("image", image).c_str()); }

    // Opens a pulse format and plays all but the last step of its lead-in.
    void cue(const Image& image);

    // The T-states between one edge and the next, up to the first tape event.
    static Pulses play();

    // The lines of the catalogue; `highlight` gets what tape_catalog returned.
    std::vector<std::string> catalog(std::size_t buffer_size = 256 * KB);

    TempFolder folder;
    int highlight = 0;
};
