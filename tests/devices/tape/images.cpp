/*
 * Builds tape images byte by byte and turns a played signal back into pulses and blocks. The
 * format helpers nest: words() rests on bytes(), and sized blocks on chunk(), which takes the
 * length from the body. A test opens or cues an image, play() measures the time between edges, and
 * decode_blocks() reads bytes from those times.
 */
#include "tests/devices/tape/images.h"

// Each value is cut to its low eight bits, so words() needs no masks: -4 becomes FC FF.
Image bytes(std::initializer_list<int> values) {
    return {values.begin(), values.end()};
}

Image words(std::initializer_list<int> values) {
    Image image;
    for (const int value : values) image += bytes({value, value >> 8});
    return image;
}

Image le24(u32 value) {
    return le32(value).substr(0, 3);
}

Image le32(u32 value) {
    return words({u16(value), u16(value >> 16)});
}

Image tzx(const Image& blocks) {
    return "ZXTape!\x1A\x01\x14" + blocks;
}

Image tzx_normal(const Image& data, int pause_ms) {
    return "\x10" + words({pause_ms, int(data.size())}) + data;
}

Image tzx_tone(int length, int count) {
    return "\x12" + words({length, count});
}

Image tzx_sized(int id, const Image& body) {
    return chunk(bytes({id}), body);
}

Image pzx(const Image& blocks) {
    return chunk("PZXT", bytes({1, 0})) + blocks;
}

Image chunk(std::string_view tag, const Image& body) {
    return Image(tag) + le32(body.size()) + body;
}

Image csw(int rate, const Image& runs, int compression, int flags) {
    return "Compressed Square Wave\x1A\x01\x01" + words({rate}) + bytes({compression, flags, 0, 0, 0}) + runs;
}

Image wav(int rate, int channels, int depth, const Image& samples) {
    const int frame = channels * depth / 8;
    const Image format = words({1, channels}) + le32(rate) + le32(rate * frame) + words({frame, depth});
    // The LIST chunk has an odd length and so a padding byte, which a reader must step over to
    // find the format.
    return chunk("RIFF",
                 "WAVE" + chunk("LIST", "odd") + '\0' + chunk("fmt ", format) + chunk("data", samples));
}

Pulses operator+(Pulses first, const Pulses& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<Image> decode_blocks(const Pulses& pulses) {
    std::vector<Image> blocks;
    int pilots = 0;
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        if (pilots > 256 && pulses[i] < 800) {
            Image& block = blocks.emplace_back();
            // The leading 1 counts the bits: after eight shifts the value exceeds 0xFF, and the
            // cast to char drops the 1. A pair of pulses makes 1710 T-states for a 0 and 3420 for
            // a 1. A byte left incomplete is dropped.
            int bits = 1;
            for (i += 2; i + 1 < pulses.size() && std::max(pulses[i], pulses[i + 1]) < 1900; i += 2) {
                bits = bits << 1 | (pulses[i] + pulses[i + 1] > 2500);
                if (bits > 0xFF) block += char(std::exchange(bits, 1));
            }
            pilots = 0;
        } else {
            pilots = std::abs(pulses[i] - 2168) < 200 ? pilots + 1 : 0;
        }
    }
    return blocks;
}

void Deck::cue(const Image& image) {
    // A failure here leaves only this function; the calling test goes on.
    ASSERT_EQ(open(image), 0);
    tape_signal = 0;
    tape_main(2 * 3500000 - 32);
}

Pulses Deck::play() {
    constexpr int STEP = 16, LONGEST_TAPE = 60 * 3500000;
    Pulses pulses;
    int last_edge = -1;
    tape_signal = 0;
    for (int time = 0; !tape_signal && time < LONGEST_TAPE; time += STEP) {
        const u8 level = tape_status;
        tape_main(STEP);
        if (tape_status == level) continue;
        // The first edge only starts the clock, and a last pulse without a closing edge is not
        // listed.
        if (last_edge >= 0) pulses.push_back(time - last_edge);
        last_edge = time;
    }
    return pulses;
}

std::vector<std::string> Deck::catalog(std::size_t buffer_size) {
    // The filler makes sure that the empty line which ends the list was written by tape_catalog.
    std::vector<char> buffer(buffer_size, '#');
    highlight = tape_catalog(buffer);
    std::vector<std::string> lines;
    for (const char* line = buffer.data(); *line; line += lines.back().size() + 1) lines.emplace_back(line);
    return lines;
}
