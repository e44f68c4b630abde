// The steps of a program's life that are the same for every machine: the command line, the main loop,
// and the end-of-frame duties of the tape deck.
#pragma once

#include <span>

#include "devices/disc_settings.h"
#include "devices/tape/deck.h"
#include "framework/session/options.h"
#include "machines/common/machine.h"

inline constexpr char FIRMWARE_ERROR[] = "Cannot load firmware!";

// ---- Command line

// Each machine's own options, in its options.cpp.
extern const std::span<const Option> MACHINE_OPTIONS;

// An option has chosen a model, and no file has started the machine since: it is due for a reset.
inline bool model_chosen = false;

template <u8& model>
void choose_model(int digit) {
    model = u8(digit);
    model_chosen = true;
}

// ---- The program from start to end

// What each machine's main does: sets the machine up and resets it, applies the command line, calls
// `complete_machine` for what has to wait for the command line and the firmware, and then runs the
// machine until the user quits. Returns the exit code.
int program_main(int argc, char* argv[], void (*complete_machine)());

// Runs the machine unpaced and silent while `loading` and the user and the tape allow it.
void program_tape_speedup(bool loading);
