// The steps of a program's life that are the same for every machine: the device options and
// configuration keys, the main loop, and the end-of-frame duties of the tape deck.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "devices/disc_settings.h"
#include "devices/tape/deck.h"
#include "framework/config/config.h"
#include "framework/session/input.h"
#include "framework/session/options.h"
#include "machines/common/machine.h"

inline constexpr char FIRMWARE_ERROR[] = "Cannot load firmware!";

// ---- Command line

inline constexpr std::array DEVICE_OPTIONS{
    option_flag<disc_disabled, 0>('x', "-x/X\tenable/disable disc drives"),
    option_flag<disc_disabled, DISC_DISABLED_USER>('X'),
    option_flag<tape_fastload, true>('y', "-y/Y\tenable/disable tape analysis"),
    option_flag<tape_fastload, false>('Y'),
    option_flag<tape_skipload, true>('z', "-z/Z\tenable/disable tape speed-up"),
    option_flag<tape_skipload, false>('Z'),
};

// An option has chosen a model, and no file has started the machine since: it is due for a reset.
inline bool model_chosen = false;

template <u8& model>
void choose_model(int digit) {
    model = u8(digit);
    model_chosen = true;
}

// Applies the command line, opening its files with autorun, and then loads the model's firmware.
// Returns 0, or 1 after printing what went wrong.
int program_arguments(int argc, char* argv[], std::span<const Option> options);

// ---- Configuration file

inline constexpr ConfigKey CONFIG_UNIT = config_bits<Bits<disc_filemode, 2>, Bits<disc_disabled>>("unit");
inline constexpr ConfigKey CONFIG_CASETTE =
    config_bits<Bits<tape_rewind>, Bits<tape_skipload>, Bits<tape_fastload>>("casette");

// ---- Main loop

// Opens the window, runs the machine until the user quits and shuts down. Returns the exit code.
int program_run(std::string_view menu_text, std::span<const KeyBinding> keys);

// Runs the machine unpaced and silent while `loading` and the user and the tape allow it.
void program_tape_speedup(bool loading);
