// The reader of palette files.
#include "framework/video/palette_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "framework/archive/puff_file.h"
#include "framework/helpers/utf8.h"

namespace {

constexpr int COLOUR_CHANNELS = 3; // red, green and blue
constexpr int LONGEST_FILE = 256;  // lines, comments included: past them, the file is no palette

// Three hexadecimal numbers; whatever follows them, such as a dither value, is ignored.
std::optional<Pixel> parse_colour(const char* text) {
    Pixel colour = 0;
    for (int channel = 0; channel < COLOUR_CHANNELS; ++channel) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(text, &end, 16);
        if (end == text) return std::nullopt;
        colour = colour << 8 | u8(value);
        text = end;
    }
    return colour;
}

} // namespace

int palette_file_load(const char* path, std::span<Pixel> colours) {
    const PuffFile file(puff_fopen(path, "rb"));
    if (!file) return -1;

    std::vector<Pixel> loaded;
    std::array<char, session_string::CAPACITY + 1> buffer;
    for (int lines = 0; std::fgets(buffer.data(), int(buffer.size()), file.get()); ++lines) {
        if (lines == LONGEST_FILE) return -1;
        const char* line = UTF8_BOM(buffer.data()).data();
        if (u8(*line) <= '#') continue; // empty, indented or a comment
        const std::optional<Pixel> colour = parse_colour(line);
        if (!colour || loaded.size() == colours.size()) return -1;
        loaded.push_back(*colour);
    }
    if (loaded.size() != colours.size() || !palette_path.assign(path)) return -1;
    std::ranges::copy(loaded, colours.begin());
    return 0;
}
