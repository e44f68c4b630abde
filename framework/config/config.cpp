// Reading and writing the configuration file, and the framework's own keys in it.
#include "framework/config/config.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "framework/audio/audio_output.h"
#include "framework/config/settings.h"
#include "framework/framework.h"
#include "framework/helpers/digits.h"
#include "framework/helpers/scratch.h"
#include "framework/helpers/text.h"
#include "framework/helpers/utf8.h"
#include "framework/helpers/write_back.h"
#include "framework/record/record.h"
#include "framework/video/colour.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "parameters.h"

namespace {

constexpr int HEX_DIGIT = 0x0F;
// A real file has a few dozen short lines. Beyond this many, counting a long line's pieces, none is read.
constexpr int CONFIG_MOST_LINES = 1024;
// The reader takes a line in pieces of at most this many characters, its line feed included.
constexpr std::size_t CONFIG_LINE_LENGTH = session_string::CAPACITY - 1;
// The debugger's key is a decimal number: the mode in its lowest bit, then the break, then the rest.
constexpr int DEBUG_BREAK_UNIT = 2, DEBUG_CONFIG_UNIT = 4;

// The framework's keys take the low bits of the value's first character, whatever that is.
template <typename... Fields>
constexpr ConfigKey packed_key(std::string_view name) {
    return {name, [](std::string_view value) { config_unpack<Fields...>(u8(value[0])); },
            config_pack<Fields...>};
}

struct ZoomBits : Bits<session_zoomblit, 3> {
    static void set(int bits) { session_zoomblit = u8(std::min(bits & MASK, SESSION_ZOOM_MAX)); }
};

constexpr ConfigKey FRAMEWORK_KEYS[] = {
    packed_key<Bits<session_filmscale>, Bits<session_filmtimer>, Bits<session_wavedepth>>("film"),
    packed_key<Bits<onscreen_flag>, Bits<session_scrn_flag>>("info"),
    packed_key<Bits<audio_mixmode, 2>>("hardaudio"),
    packed_key<Bits<audio_filter, 2>, Bits<audio_surround, MACHINE_HAS_SURROUND_SWITCH ? 1 : 0>>("softaudio"),
    packed_key<Bits<video_pageblend>, Bits<video_scanline, 2>>("hardvideo"),
    packed_key<Bits<video_filter, 3>>("softvideo"),
    packed_key<Bits<video_lineblend>, ZoomBits>("zoomvideo"),
    packed_key<Bits<session_softblit>, Bits<video_fineblend>, Bits<video_finemicro>>("safevideo"),
    packed_key<InvertedBits<session_softplay, 2>>("safeaudio"),
};

constexpr ConfigKey PALETTE_DIGIT = config_digit<video_type, VIDEO_TYPE_COUNT - 1>("palette");

bool is_blank(char character) {
    return u8(character) <= ' ';
}

// The controls, some of which would end a line or be taken off its end. None belongs in a setting.
bool is_control(char character) {
    constexpr u8 DELETE = 0x7F;
    return u8(character) < ' ' || u8(character) == DELETE;
}

// Whether the reader gets the value back as it stands: on a line that it takes in one piece, with nothing
// in it that would end the line or be taken off its ends. The rest of a longer line would be read as a
// line of its own.
bool reads_back(std::string_view key, std::string_view value) {
    constexpr std::size_t SPACE_AND_LINE_FEED = 2;
    const bool fits = key.size() + value.size() + SPACE_AND_LINE_FEED <= CONFIG_LINE_LENGTH;
    const bool trimmed = value.empty() || (value.front() != ' ' && !is_blank(value.back()));
    return fits && trimmed && std::ranges::none_of(value, is_control);
}

// Returns whether the table has the key.
bool read_key(std::span<const ConfigKey> keys, std::string_view name, std::string_view value) {
    const auto key =
        std::ranges::find_if(keys, [&](const ConfigKey& key) { return equal_ignoring_case(key.name, name); });
    if (key == keys.end()) return false;
    if (!value.empty()) key->read(value);
    return true;
}

void session_configread(std::string_view line) {
    line = UTF8_BOM(line);
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);

    const std::string_view key(line.begin(), std::ranges::find_if(line, is_blank));
    std::string_view value = line.substr(std::min(key.size() + 1, line.size()));
    skip_spaces(value);

    if (read_key(FRAMEWORK_KEYS, key, value)) value = {};
    session_configreadmore(key, value);
}

// Empty, which names no file, if it does not fit.
session_string config_file_path() {
    session_string path;
    path.format("%s.%src", session_path.c_str(), PROGRAM_NAME);
    return path;
}

} // namespace

void session_configload() {
    const File file = file_open(config_file_path().c_str(), "r");
    if (!file) return;
    char line[CONFIG_LINE_LENGTH + 1];
    for (int lines = 0; lines < CONFIG_MOST_LINES && std::fgets(line, sizeof line, file.get()); ++lines)
        session_configread(line);
}

void session_configsave() {
    FileWriter file = FileWriter::replacing(config_file_path().c_str());
    session_configwritemore(file);
    config_write(FRAMEWORK_KEYS, file);
    if (!file.close()) write_back_failed(WRITE_BACK_SETTINGS);
}

void config_read(std::span<const ConfigKey> keys, std::string_view key, std::string_view value) {
    read_key(keys, key, value);
}

void config_write(std::span<const ConfigKey> keys, FileWriter& file) {
    for (const ConfigKey& key : keys) {
        std::string value = key.write();
        if (!reads_back(key.name, value)) value.clear();
        file.text(std::string(key.name) + " " + value + "\n");
    }
}

int config_digit_value(std::string_view value) {
    constexpr int NO_DIGIT = 31;
    const int digit = eval_hex(value[0]);
    return digit < 0 ? NO_DIGIT : digit;
}

std::string config_digit_text(int number) {
    return {hexa1[number & HEX_DIGIT]};
}

void config_vjoy_read(std::string_view value) {
    auto keys = kbd_k2j;
    if (hexa2byte(std::span(keys).first(KBD_JOY_KEYS), value) == 0) kbd_k2j = keys;
}

std::string config_vjoy_write() {
    return byte2hexa(std::span(kbd_k2j).first(KBD_JOY_KEYS));
}

void config_palette_read(std::string_view value) {
    PALETTE_DIGIT.read(value);
}

std::string config_palette_write() {
    return PALETTE_DIGIT.write();
}

void config_debug_read(std::string_view value) {
    int number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    config_unpack<Bits<debug_mode>, Bits<debug_break>, Bits<debug_config, 8>>(number);
}

std::string config_debug_write() {
    return std::to_string(debug_config * DEBUG_CONFIG_UNIT + debug_break * DEBUG_BREAK_UNIT + debug_mode);
}
