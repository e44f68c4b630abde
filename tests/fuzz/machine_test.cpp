// Compiled for each machine. These tests fail by crashing or hanging, and see most under the sanitizers.
// The dice roll on from one repetition to the next, so --gtest_repeat makes a long run of them.
#include <gmock/gmock.h>

#include "framework/framework.h"
#include "machines/common/machine.h"
#include "parameters.h"
#include "tests/fuzz/cases.h"
#include "tests/fuzz/rig.h"
#include "tests/fuzz/targets.h"

namespace {

Dice dice(1);

// With any settings and any clock, a blank disc, and often a cartridge.
void power_on(int model) {
    LoaderInput::Settings settings;
    for (u8& setting : settings) setting = u8(dice.below(dice.one_in(2) ? 4 : 16));
    settings.front() = u8(model);
    rig_power_on(settings);
    if (dice.one_in(4)) multi_set(dice.byte());
    if (dice.one_in(2)) machine_insert_cartridge(dice);

    const DiscSystem drives = disc_system();
    const std::string path = rig_folder().path("blank");
    ASSERT_EQ(drives.create(path.c_str()), 0);
    ASSERT_EQ(drives.open(path.c_str(), 0, true), 0);
    session_clean();
}

constexpr int ROUNDS = 4; // for each model

TEST(Noise, RunsAsAProgram) {
    constexpr int FRAMES = 4, STOPS = 2000, JUMPS = 50, ACCESSES = 20;
    for (int round = 0; round < ROUNDS * MACHINE_MODELS; ++round) {
        power_on(round % MACHINE_MODELS);
        for (int frame = 0; frame < FRAMES; ++frame) {
            rig_stir(dice, ACCESSES); // for another memory map
            u16 address = 0;
            for (const u8 byte : random_bytes(64 * KB, dice.word())) debug_poke(address++, byte);

            // Left alone, it would soon be stuck in a loop.
            for (int jump = 0; jump < JUMPS; ++jump) {
                debug_jump(dice.word());
                rig_run_steps(dice, dice.byte());
            }
            rig_run_frame(dice, STOPS);
            rig_debug(dice);
        }
    }
}

TEST(Noise, GoesToEveryPortAndRegister) {
    constexpr int BURSTS = 8, ACCESSES = 1000, STOPS = 100;
    for (int round = 0; round < ROUNDS * MACHINE_MODELS; ++round) {
        power_on(round % MACHINE_MODELS);
        for (int burst = 0; burst < BURSTS; ++burst) {
            rig_stir(dice, ACCESSES);
            rig_debug(dice);
            if (dice.one_in(2)) rig_run_frame(dice, STOPS);
        }
    }
}

TEST(Fuzzing, TheLoaderTargetGetsFilesThroughAndSurvivesItsCases) {
    replay_cases(PROGRAM_NAME, fuzz_loader);

    power_on(0);
    const Bytes blank_disc = read_file(rig_folder().path("blank"));
    const std::string extension = std::string(disc_system().new_pattern).substr(2, 3);
    EXPECT_TRUE(fuzz_loader(LoaderInput{.extension = extension, .file = blank_disc}.encode()));
    EXPECT_FALSE(fuzz_loader({}));
}

TEST(Fuzzing, TheConfigurationTargetGetsKeysThroughAndSurvivesItsCases) {
    replay_cases("config", fuzz_config);

    fuzz_config(as_bytes("snap /somewhere\n"));
    EXPECT_EQ(snap_path.view(), "/somewhere");
}

} // namespace
