// The configuration file: one key and its value on each line, the machine's keys before the framework's.
// A machine lists its keys in a table and hands that to config_read and config_write from its two hooks.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/helpers/file.h"
#include "framework/helpers/session_string.h"

// A file that cannot be read leaves the defaults. Settings that cannot be saved, for a full disc, a
// read-only folder or anything but a plain file in the way, leave the old file as it was, and the user is
// told.
void session_configload();
void session_configsave();

// ---- Tables of keys

struct ConfigKey {
    std::string_view name;
    void (*read)(std::string_view value); // the value is never empty
    std::string (*write)();
};

// Unknown keys and empty values are ignored. A value that could not be read back as it stands is written
// empty, so that no part of it can become a line of its own: one with a control character in it, such as a
// path whose names hold a line feed, one with a space at either end, or one too long for a line.
void config_read(std::span<const ConfigKey> keys, std::string_view key, std::string_view value);
void config_write(std::span<const ConfigKey> keys, FileWriter& file);

// A value's first character as a hexadecimal digit (31 when it is none), and a number as that digit.
int config_digit_value(std::string_view value);
std::string config_digit_text(int number);

// A setting's place in a digit that packs several, from bit 0 upwards.
template <auto& setting, int width = 1, bool inverted = false>
struct Bits {
    static constexpr int WIDTH = width, MASK = (1 << width) - 1, FLIP = inverted ? MASK : 0;

    static int get() { return (int(setting) ^ FLIP) & MASK; }
    static void set(int bits) { setting = std::remove_reference_t<decltype(setting)>((bits ^ FLIP) & MASK); }
};
template <auto& setting, int width = 1>
using InvertedBits = Bits<setting, width, true>;

template <typename... Fields>
void config_unpack(int digit) {
    ((Fields::set(digit), digit >>= Fields::WIDTH), ...);
}

template <typename... Fields>
std::string config_pack() {
    int digit = 0;
    int shift = 0;
    ((digit |= Fields::get() << shift, shift += Fields::WIDTH), ...);
    return config_digit_text(digit);
}

// ---- The kinds of key

// Several settings in one digit: config_bits<Bits<disc_filemode, 2>, Bits<disc_disabled>>("unit").
template <typename... Fields>
constexpr ConfigKey config_bits(std::string_view name) {
    return {name, [](std::string_view value) { config_unpack<Fields...>(config_digit_value(value)); },
            config_pack<Fields...>};
}

// One digit; any above `highest` is ignored.
template <auto& setting, int highest>
constexpr ConfigKey config_digit(std::string_view name) {
    const auto read = [](std::string_view value) {
        const int digit = config_digit_value(value);
        if (digit <= highest) setting = std::remove_reference_t<decltype(setting)>(digit);
    };
    return {name, read, [] { return config_digit_text(setting); }};
}

template <session_string& path>
constexpr ConfigKey config_path(std::string_view name) {
    return {name, [](std::string_view value) { path.assign(value); },
            [] { return std::string(path.view()); }};
}

// ---- The keys that every machine has

void config_vjoy_read(std::string_view value);
std::string config_vjoy_write();
inline constexpr ConfigKey CONFIG_VJOY = {"vjoy", config_vjoy_read, config_vjoy_write};

void config_palette_read(std::string_view value);
std::string config_palette_write();
inline constexpr ConfigKey CONFIG_PALETTE = {"palette", config_palette_read, config_palette_write};

void config_debug_read(std::string_view value);
std::string config_debug_write();
inline constexpr ConfigKey CONFIG_DEBUG = {"debug", config_debug_read, config_debug_write};
