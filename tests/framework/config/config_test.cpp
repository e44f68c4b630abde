// The configuration file, as a program reads it at its start and writes it at its exit.
#include <gmock/gmock.h>

#include "tests/support/program.h"

namespace {

std::string saved_file(const Program& program) {
    return read_text(program.folder.path(".testbedrc"));
}

TEST(Configuration, StartsFromTheDefaults) {
    const Program program("testbed");
    EXPECT_EQ(program.run({}).exit_code, 0);
    // With no file to read, the exit still writes all 15 lines, each with its default.
    EXPECT_EQ(saved_file(program), "type 2\nunit 5\nfile \nvjoy 5251504F1D1B\npalette 2\ndebug 0\n"
                                   "film 2\ninfo 1\nhardaudio 3\nsoftaudio 0\nhardvideo 0\nsoftvideo 0\n"
                                   "zoomvideo 0\nsafevideo 1\nsafeaudio 3\n");
}

TEST(Configuration, SurvivesARestartAndYieldsToOptions) {
    // Every value here differs from its default, so a line that was not read or not written back
    // would show.
    const std::string machine = "type 1\nunit 2\nfile /my games/a.bin\nvjoy 0405060708FF\n";
    const std::string settings = machine +
                                 "palette 4\ndebug 43\nfilm 5\ninfo 2\nhardaudio 1\nsoftaudio 6\n"
                                 "hardvideo 5\nsoftvideo 6\nzoomvideo 3\nsafevideo 6\nsafeaudio 1\n";
    const Program program("testbed");
    program.configure(settings);
    program.run({});
    EXPECT_EQ(saved_file(program), settings);

    program.run({"-c2C0", "-oT!+"});
    // The options change seven settings, among them palette from 4 to 0 and safevideo from 6 to 7,
    // and the exit saves the changed values. The machine's lines and the other settings return as
    // they were.
    EXPECT_EQ(saved_file(program), machine +
                                       "palette 0\ndebug 43\nfilm 5\ninfo 3\nhardaudio 0\nsoftaudio 6\n"
                                       "hardvideo 2\nsoftvideo 6\nzoomvideo 1\nsafevideo 7\nsafeaudio 3\n");
}

TEST(Configuration, ReadsLinesLeniently) {
    // The value is the one saved at exit. A byte order mark, a carriage return and capitals in a
    // key do no harm, but a space before the key does: film stays at its default of 2. For vjoy,
    // eleven digits leave testbed its default of twelve, while ten are right for testbed_small and
    // are saved in capitals.
    struct {
        const char *text, *key, *value;
        const char* program = "testbed";
    } constexpr cases[] = {
        {"\xEF\xBB\xBFHardVideo 7\r\n", "hardvideo", "7"},
        {"\xEF\xBB\xBFTYPE 3", "type", "3"},
        {"film    6 and more", "film", "6"},
        {"film\t4", "film", "4"},
        {" film 4", "film", "2"},
        {"info", "info", "1"},
        {"softvideo A", "softvideo", "1"},
        {"zoomvideo ?", "zoomvideo", "9"},
        {"softaudio 5", "softaudio", "1", "testbed_small"},
        {"type 4", "type", "2"},
        {"palette a", "palette", "2"},
        {"unit A", "unit", "2"},
        {"unit x", "unit", "7"},
        {"vjoy 04050607080", "vjoy", "5251504F1D1B"},
        {"vjoy 040506070a", "vjoy", "040506070A", "testbed_small"},
        {"file caf\xC3\xA9  \r\n", "file", "caf\xC3\xA9"},
        {"debug 99999999999999999999", "debug", "0"},
    };
    for (const auto& test : cases) {
        const Program program(test.program);
        program.configure(test.text);
        // Reads the file and writes it anew, so the check below sees what the program understood.
        program.run({});
        EXPECT_EQ(program.setting(test.key), test.value) << test.text;
    }
}

// The reader would take a line feed or a carriage return for the end of the line, and spaces and
// controls off its ends: a name with such a character is written empty, and the other lines stay.
TEST(Configuration, WritesAValueEmptyThatWouldNotReadBack) {
    // A delete character empties the name even from the middle, while the bytes of UTF-8
    // characters such as C3 A9 and C2 85 stay.
    const struct {
        std::string name;
        bool kept;
    } cases[] = {
        {"my game.bin", true},
        {"caf\xC3\xA9 \xC2\x85.bin", true},
        {"a\nsoftvideo 3\n.bin", false},
        {"a\r.bin", false},
        {"a.bin ", false},
        {"a\x7F.bin", false},
    };
    for (const auto& [name, kept] : cases) {
        const Program program("testbed");
        const std::string path = program.folder.write(name, "x");
        EXPECT_EQ(program.run({path}).exit_code, 0);
        EXPECT_EQ(program.setting("file"), kept ? path : "") << testing::PrintToString(name);
        // The name with line feeds in it must not bring in a setting of its own. The count of 15
        // shows that there is still one line per setting.
        EXPECT_EQ(program.setting("softvideo"), "0");
        EXPECT_EQ(std::ranges::count(saved_file(program), '\n'), 15);
    }
}

TEST(Configuration, MayBeRubbishOrUnwritable) {
    const Program program("testbed");
    program.folder.write(".testbedrc", random_bytes(100 * KB));
    EXPECT_EQ(program.run({}, Script().wait(2)).exit_code, 0);

    // A folder in place of the file can be neither read nor written. The program still runs, and
    // reports the failure through its message and exit code.
    program.folder.run("rm .testbedrc && mkdir .testbedrc");
    const Outcome run = program.run({}, Script().wait(2));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "error: Cannot save settings!\n");
}

TEST(Configuration, SurvivesAFullDiscAndKeepsItsLink) {
    // The line feeds make the old file far longer than the new settings, so a remnant of it would
    // show at the end.
    const std::string old_settings = "palette 1" + std::string(4 * KB, '\n');
    const Program program("testbed");
    const std::string target = program.folder.write("elsewhere", old_settings);
    program.folder.run("ln -s elsewhere .testbedrc");
    {
        const FullDisc full(old_settings.size() + 20);
        const Outcome run = program.run({"-SC3"});
        EXPECT_EQ(run.output, "error: Cannot save settings!\n");
        EXPECT_EQ(run.exit_code, 1);
    }
    // A save that fails must leave the old file as it was, byte for byte.
    EXPECT_EQ(saved_file(program), old_settings);

    EXPECT_EQ(program.run({"-SC3"}).exit_code, 0);
    // Read by its own name, the target shows that the save went through the link and did not put a
    // new file in the link's place.
    EXPECT_THAT(read_text(target),
                testing::AllOf(testing::HasSubstr("palette 3\n"), testing::EndsWith("safeaudio 3\n")));
}

} // namespace
