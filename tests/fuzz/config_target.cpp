/*
 * Loads the input as the program's configuration file and saves it again, then powers the machine
 * on with whatever settings came of it.
 */
#include "framework/config/config.h"
#include "framework/framework.h"
#include "parameters.h"
#include "tests/fuzz/rig.h"
#include "tests/fuzz/targets.h"

void fuzz_config(ByteView input) {
    rig_folder().write(std::string(".") + PROGRAM_NAME + "rc", input);
    session_configload();
    session_configsave();

    rig_power_on();
    session_palette();
    session_kbjoy();
    // Seeded by the input's size, so a replayed case makes the same rolls.
    Dice dice(u32(input.size()));
    if (dice.one_in(4)) rig_run_frame(dice, 0);
    rig_debug(dice);
}
