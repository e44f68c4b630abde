// The command line, and starts that fail.
#include <filesystem>

#include <gmock/gmock.h>

#include "framework/helpers/session_string.h"
#include "tests/support/program.h"

using testing::EndsWith;
using testing::MatchesRegex;

namespace {

// Compared to the last character, so a change to the program's options has to be repeated here.
// The blank line at the front separates it from the line with the name and version.
constexpr char USAGE[] = "\n\nusage: testbed [option..] [file..]\n"
                         "  -cN\tscanline type (0..7)\n"
                         "  -CN\tcolour palette (0..4)\n"
                         "  -d\tdebug mode\n"
                         "  -j\tenable joystick keys\n"
                         "  -J\tdisable joystick\n"
                         "  -m0\tstill picture\n"
                         "  -m1\tmoving picture\n"
                         "  -o/O\tenable/disable onscreen status\n"
                         "  -rN\tset frameskip (0..9)\n"
                         "  -R\tdisable realtime\n"
                         "  -S\tdisable sound\n"
                         "  -t/T\tenable/disable stereo\n"
                         "  -W\tfullscreen mode\n"
                         "  -x\tstart with a changed disc\n"
                         "  -!\tforce software render\n"
                         "  -+\tdefault window size\n";

// Covers numbers one past their range (-c8, -C5), missing or wrong digits (-r, -rx, and c at the
// end of -Sc), a digit after an option that takes none (-S1), and file names that are missing or
// empty.
TEST(CommandLine, AnyMistakePrintsTheUsageAndSavesNothing) {
    const Program program("testbed");
    for (const char* argument :
         {"-", "-q", "-c8", "-C5", "-r", "-rx", "-m2", "-Sc", "-S1", "missing.bin", ""}) {
        // The valid "-T" goes first, so there is a changed setting that a careless exit could
        // save. The check for .testbedrc below relies on it.
        const Outcome run = program.run({"-T", argument});
        EXPECT_EQ(run.exit_code, 1) << argument;
        EXPECT_THAT(run.output, EndsWith(USAGE)) << argument;
    }
    EXPECT_THAT(program.run({"-q"}).output, MatchesRegex("testbed [0-9]+\\.[0-9]+.*"));
    EXPECT_FALSE(std::filesystem::exists(program.folder.path(".testbedrc")));
}

TEST(CommandLine, OpensFilesInOrderByTheirAbsolutePaths) {
    const Program program("testbed");
    const std::string first = program.folder.write("a.bin", "");
    const std::string second = program.folder.write("games/b.bin", "");
    // The option between the files must not disturb them, and "games/.." must be resolved away.
    // The output is compared whole, so nothing else may be printed.
    EXPECT_EQ(program.run({"a.bin", "-S", "games/../games/b.bin"}).output,
              "open " + first + "\nopen " + second + "\n");
}

TEST(CommandLine, CanStartInTheDebugger) {
    const Outcome run = Program("testbed").run({"-d"}, Script().wait(10));
    // Ten frames' wait brings just the one title, and no sound: the machine has not run.
    EXPECT_THAT(run.titles, testing::ElementsAre(EndsWith("PAUSED")));
    EXPECT_TRUE(run.sound.left.empty());
}

TEST(Start, FailsWithoutADisplay) {
    Program program("testbed");
    // SDL has no video driver of this name, so its start fails.
    program.environment["SDL_VIDEODRIVER"] = "none";
    const Outcome run = program.run({});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.output, MatchesRegex("error: Cannot create session: .+!\n"));
}

// The first length that does not fit: the folder with its closing "/" takes 640 bytes.
TEST(Start, RefusesAProgramFolderTooLongToKeep) {
    Program program("testbed");
    std::string deep = program.folder.path();
    while (deep.size() < 530) deep.append(99, 'd').append("/");
    // Fills the path to exactly the capacity, and the "/" then makes it one byte too long. From a
    // folder of 30 bytes, the loop stops at 530, and 109 letters lead to 639. Building it from
    // pieces keeps each folder name within the usual limit of 255 bytes.
    deep.append(session_string::CAPACITY - deep.size(), 'e').append("/");
    std::filesystem::create_directories(deep);
    // Has to come before the next line, which overwrites the path of the program to be placed.
    place_program(program.invoked_as, deep + "testbed");
    program.invoked_as = deep + "testbed";
    program.configure("palette 1\n");

    const Outcome run = program.run({"-T"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "error: Cannot find the program's folder!\n");
    // The settings were written before the run and "-T" would change them, so the untouched text
    // shows that a refused start saves nothing here, nor in the deep folder.
    EXPECT_EQ(read_text(program.folder.path(".testbedrc")), "palette 1\n");
    EXPECT_FALSE(std::filesystem::exists(deep + ".testbedrc"));
}

} // namespace
