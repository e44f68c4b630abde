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

// A name may hold what would retitle or clear the terminal, or bytes that are no text at all.
TEST_P(EveryProgram, ShowsTheControlCharactersOfANameAsCodes) {
    const Program program(GetParam());
    const struct {
        const char *name, *shown;
    } cases[] = {
        {"\x1B]0;owned\x07.tap", "\\x1B]0;owned\\x07.tap"},
        {"\x1B[2J\x7F.tap", "\\x1B[2J\\x7F.tap"},
        {"a\nb\tc.tap", "a\\x0Ab\\x09c.tap"},
        {"\xC2\x9B"
         "2J \x9B"
         "2J \xE9.tap",
         "\\xC2\\x9B"
         "2J \\x9B"
         "2J \\xE9.tap"},
        {"caf\xC3\xA9 \xE2\x82\xAC.tap", "caf\xC3\xA9 \xE2\x82\xAC.tap"},
    };
    for (const auto& [name, shown] : cases) {
        const Outcome run = program.run({"-S", name});
        EXPECT_EQ(run.exit_code, 1) << shown;
        EXPECT_THAT(run.output,
                    testing::StartsWith("error: Cannot open file \"" + std::string(shown) + "\"!\n"));
    }
}

} // namespace
