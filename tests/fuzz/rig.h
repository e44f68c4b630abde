// A whole machine without a window, to be mistreated. rig.cpp is the same for all four;
// the file named after each machine defines the rest.
#pragma once

#include <random>

#include "tests/fuzz/loader_input.h"
#include "tests/support/files.h"

class Dice {
public:
    explicit Dice(u32 seed) : generator(seed) {}

    int below(int limit) { return int(generator() % unsigned(limit)); }
    bool one_in(int chances) { return below(chances) == 0; }
    u8 byte() { return u8(generator()); }
    u16 word() { return u16(generator()); }

    // For a register: the extremes and the small numbers come up more often than the others.
    u8 value() { return one_in(2) ? byte() : one_in(2) ? u8(below(32)) : one_in(2) ? 0x00 : 0xFF; }

private:
    std::mt19937 generator;
};

// ---- rig.cpp

// The program's folder. The first call puts the firmware there and sets the machine up.
const TempFolder& rig_folder();

// Both take out all media, and reset the machine with its own firmware.
void rig_power_on();
void rig_power_on(const LoaderInput::Settings& settings);

// Where the processor stops for the debugger it is sent somewhere else, but only so often.
void rig_run_frame(Dice& dice, int stops);
void rig_run_steps(Dice& dice, int instructions);

// Random accesses to the ports and registers, with a few instructions between them.
void rig_stir(Dice& dice, int accesses);

// Shows every page of the debugger's hardware panel, and now and then its whole screen.
void rig_debug(Dice& dice);

// ---- Each machine

extern const int MACHINE_MODELS; // the digits of its key "type"

void machine_install_firmware(const TempFolder& folder);
void machine_power_on();         // the model's own firmware, the drive's, and a reset
void machine_step();             // one instruction
void machine_access(Dice& dice); // one write and one read, at random
void machine_play_tape(int milliseconds);

// One of any kind that the machine takes, full of noise.
void machine_insert_cartridge(Dice& dice);

// Does at once what the firmware would take seconds to: starts the tape or the disc, and reads from it.
void machine_use_media(Dice& dice);
