// The command line: groups of option letters and files, applied from left to right.
// The options that all programs share are built in; a machine brings tables of its own.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

struct Option {
    static constexpr int NO_DIGIT = -1;

    char letter;
    int highest; // of the digit that must follow the letter
    void (*apply)(int digit);
    std::string_view usage = {}; // its lines of the usage text, as in "-k0\t64K RAM\n-k1\t128K RAM"
};

// A letter that gives a setting a fixed value: option_flag<disc_disabled, 1>('X').
template <auto& setting, int value>
constexpr Option option_flag(char letter, std::string_view usage = {}) {
    return {letter, Option::NO_DIGIT, [](int) { setting = value; }, usage};
}

// A letter whose digit becomes the setting: option_digit<crtc_type>('g', 4, "-gN\tset CRTC type (0..4)").
template <auto& setting>
constexpr Option option_digit(char letter, int highest, std::string_view usage) {
    return {letter, highest, [](int digit) { setting = std::remove_reference_t<decltype(setting)>(digit); },
            usage};
}

// Each file's absolute path goes to `open_file`, which returns 0 when it has loaded it. Returns 0, or 1
// after printing the usage text, which lists the options of all tables in alphabetical order; a file that
// could not be opened is named on a line of its own before it.
int session_arguments(int argc, char* argv[], std::initializer_list<std::span<const Option>> tables,
                      int (*open_file)(const char* path));
