/*
 * Reads pictures and sounds from files and measures them for tests. The readers check what they
 * find with expectations, so a malformed file fails the test but still returns a value. read_wav
 * and captured sound share sound_from_bytes, and sound_pitch builds on sound_swing.
 */
#include "tests/support/recordings.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"
#include "tests/support/files.h"

int Picture::count(Pixel colour) const {
    return int(std::ranges::count(pixels, colour));
}

// The rectangle must lie inside the picture: at() checks only the index, and a column past the
// width would come from the next row.
Picture Picture::crop(int x, int y, int w, int h) const {
    Picture part{w, h, {}};
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) part.pixels.push_back(at(column, row));
    return part;
}

void Picture::save(const std::string& path) const {
    FileWriter file(path.c_str());
    file.format("P6 %d %d 255\n", width, height);
    for (const Pixel pixel : pixels) {
        // Red, then green and blue together: 0x123456 is written as 12 34 56.
        file.byte(pixel >> 16);
        file.be16(pixel);
    }
    EXPECT_TRUE(file.close()) << "cannot write " << path;
}

std::ostream& operator<<(std::ostream& stream, const Picture& picture) {
    const std::set<Pixel> colours(picture.pixels.begin(), picture.pixels.end());
    return stream << picture.width << " x " << picture.height << " pixels in " << colours.size()
                  << " colours";
}

Picture read_bmp(const std::string& path) {
    constexpr int PIXELS_OFFSET_FIELD = 10, WIDTH_FIELD = 18;
    const Bytes bytes = read_file(path);
    ByteReader file(bytes);
    EXPECT_TRUE(file.accept("BM"));
    file.seek(PIXELS_OFFSET_FIELD);
    const u32 pixels_offset = file.le32();
    file.seek(WIDTH_FIELD);
    // Braces fix the order of the two reads: width, then the height that follows it.
    Picture picture{int(file.le32()), int(file.le32()), {}};
    picture.pixels.resize(picture.width * picture.height);
    file.seek(pixels_offset);
    // Rows are stored from the bottom up. No padding is skipped, so a width that is not a multiple
    // of 4 fails the check below.
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) picture.pixels[y * picture.width + x] = file.le24();
    EXPECT_TRUE(file.ok() && file.at_end()) << path << " has the wrong size";
    return picture;
}

Sound Sound::slice(std::size_t from, std::size_t to) const {
    // Clamping to first keeps the range valid: of 100 pairs, slice(80, 500) gives the last 20 and
    // slice(90, 50) none.
    to = std::min(to, left.size());
    from = std::min(from, to);
    return {{left.begin() + from, left.begin() + to}, {right.begin() + from, right.begin() + to}};
}

Sound sound_from_bytes(ByteView bytes) {
    Sound sound;
    for (ByteReader pairs(bytes); !pairs.at_end();) {
        sound.left.push_back(i16(pairs.le16()));
        sound.right.push_back(i16(pairs.le16()));
    }
    return sound;
}

Sound read_wav(const std::string& path) {
    constexpr int BITS_FIELD = 34;
    const Bytes bytes = read_file(path);
    ByteReader file(bytes);
    EXPECT_TRUE(file.accept("RIFF"));
    file.seek(BITS_FIELD);
    EXPECT_EQ(file.le16(), 16);
    // The data must follow the bits field directly; a file with another chunk in between fails.
    EXPECT_TRUE(file.accept("data"));
    const u32 size = file.le32();
    EXPECT_EQ(size, file.remaining());
    return sound_from_bytes(file.rest());
}

// The result is an int because two i16 can lie 65535 apart.
int sound_swing(std::span<const i16> samples) {
    if (samples.empty()) return 0;
    const auto [lowest, highest] = std::ranges::minmax(samples);
    return highest - lowest;
}

double sound_pitch(std::span<const i16> samples) {
    constexpr double SAMPLES_PER_SECOND = 44100;
    const int swing = sound_swing(samples);
    if (swing == 0) return 0;

    // A period starts where the wave reaches its top third after having been in its bottom third.
    const int lowest = std::ranges::min(samples);
    std::vector<std::size_t> starts;
    bool low = false;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // Tripled to compare with thirds without dividing. From -300 to 300 the swing is 600:
        // below -100 is low, and above 100 starts a period. Ripples in between start none.
        const int level = 3 * (samples[index] - lowest);
        if (level < swing) low = true;
        if (level <= 2 * swing || !low) continue;
        low = false;
        starts.push_back(index);
    }
    if (starts.size() < 2) return 0;
    // Starts at 100, 200 and 300 enclose two periods in 200 samples: 441 Hz.
    return SAMPLES_PER_SECOND * double(starts.size() - 1) / double(starts.back() - starts.front());
}
