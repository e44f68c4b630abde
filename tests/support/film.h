// A decoder of XRF films that shares no code with the recorder. It throws on a malformed file.
#pragma once

#include <string>

#include "framework/helpers/byte_reader.h"
#include "framework/helpers/types.h"

struct Film {
    int width = 0, height = 0;
    int samples = 0; // for each channel in each frame
    int rate = 0;
    bool deep = false, stereo = false, half_lines = false;

    // As many as the header counts, each width x height: half lines come out doubled.
    std::vector<std::vector<Pixel>> pictures;

    // Laid out as the data of a WAV file of the same depth and channels.
    Bytes sound;

    std::size_t trailing_bytes = 0; // after the last frame counted
};

Film read_film(const std::string& path);

// One stream, up to and including its end mark.
Bytes xrf_decode(ByteReader& reader);
