/*
 * Replays the kept archive cases, then checks that both members of a freshly made ZIP are counted.
 */
#include <gtest/gtest.h>

#include "tests/fuzz/cases.h"
#include "tests/fuzz/targets.h"

TEST(Fuzzing, TheArchiveTargetGetsMembersThroughAndSurvivesItsCases) {
    replay_cases("archive", fuzz_archive);

    const TempFolder folder;
    folder.run("echo one > a && echo two > b && zip -q both.zip a b");
    EXPECT_EQ(fuzz_archive(read_file(folder.path("both.zip"))), 2);
}
