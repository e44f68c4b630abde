// What all four programs do with a file on the command line that they cannot open.
#include <gmock/gmock.h>

#include "tests/support/program.h"

namespace {

class EveryProgram : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, testing::Values("quarne", "ambrel", "dravik", "tolvin"));

// None of these is waited for or read without end: each is named, and the usage follows.
TEST_P(EveryProgram, NamesAFileThatItCannotOpen) {
    const std::string name = GetParam();
    const Program program(name);
    program.folder.write("empty.tap", "");
    program.folder.run("mkfifo pipe.tap && mkdir folder.dsk");
    std::string overlong;
    while (overlong.size() < 640) overlong += "./";

    for (const std::string& file :
         {std::string("missing.tap"), std::string("empty.tap"), std::string("folder.dsk"),
          std::string("pipe.tap"), std::string("/dev/zero"), overlong + "empty.tap"}) {
        const Outcome run = program.run({"-S", file});
        EXPECT_EQ(run.exit_code, 1) << file;
        EXPECT_THAT(run.output,
                    testing::StartsWith("error: Cannot open file \"" + file + "\"!\n" + name + " "))
            << file;
        EXPECT_THAT(run.output, testing::HasSubstr("\nusage: " + name + " [option..] [file..]\n")) << file;
    }
}

} // namespace
