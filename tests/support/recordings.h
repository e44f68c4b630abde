// Pictures and sounds as tests look at them, whether captured from a program or read from its files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "framework/helpers/types.h"

struct Picture {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;

    Pixel at(int x, int y) const { return pixels.at(y * width + x); }
    int count(Pixel colour) const;
    Picture crop(int x, int y, int w, int h) const;

    // Writes a PPM file, to look at when a test fails.
    void save(const std::string& path) const;

    bool operator==(const Picture&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Picture& picture);

// A screenshot in BMP format.
Picture read_bmp(const std::string& path);

// 44100 samples a second.
struct Sound {
    std::vector<i16> left, right;

    Sound slice(std::size_t from, std::size_t to) const;
    bool operator==(const Sound&) const = default;
};

// Pairs of 16-bit samples, and a WAV file of them.
Sound sound_from_bytes(ByteView bytes);
Sound read_wav(const std::string& path);

// From the lowest sample to the highest; 0 for silence.
int sound_swing(std::span<const i16> samples);

// The frequency of a steady tone in hertz, from its swings through its middle level; 0 if there is none.
double sound_pitch(std::span<const i16> samples);
