// What all four programs do however they are started, and with a file on the command line that they
// cannot open.
#include <filesystem>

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

// Firmware and settings come from beside the program, whichever name or folder it is started from.
TEST_P(EveryProgram, FindsItsOwnFolderHoweverItIsStarted) {
    const std::string name = GetParam();
    Program program(name);
    if (name == "ambrel")
        program.install(program_path("cpc/test_card.rom"), "cpc6128.rom");
    else
        program.install_free_firmware();
    const TempFolder elsewhere, links;
    const std::string link = links.path(name);
    std::filesystem::create_symlink(program.invoked_as, link);
    program.started_in = elsewhere.path();

    const char* const path = std::getenv("PATH");
    const struct {
        std::string invoked_as, path;
    } starts[] = {
        {name, program.folder.path() + ":" + (path ? path : "")}, // through PATH
        {link, elsewhere.path()},                                 // through a link
        {program.invoked_as, elsewhere.path()},
    };
    for (const auto& [invoked_as, search_path] : starts) {
        SCOPED_TRACE(invoked_as);
        program.configure("palette 4\n");
        program.invoked_as = invoked_as;
        program.environment["PATH"] = search_path;
        const Outcome run = program.run({"-S"});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(program.setting("palette"), "4");
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    }
}

// A folder whose path does not fit is not taken for the current one, even where that holds firmware.
TEST_P(EveryProgram, RefusesAFolderTooLongToName) {
    const std::string name = GetParam();
    Program program(name);
    program.install_free_firmware();
    program.install(program_path("cpc/test_card.rom"), "cpc6128.rom");
    std::string deep = program.folder.path();
    for (int level = 0; level < 4; ++level) deep.append(200, 'd').append("/");
    std::filesystem::create_directories(deep);
    place_program(program.invoked_as, deep + name);
    program.invoked_as = deep + name;
    const std::string files = program.folder.run("find . | sort");

    const Outcome run = program.run({"-S"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "error: Cannot find the program's folder!\n");
    EXPECT_EQ(program.folder.run("find . | sort"), files);
}

// Unless the user asks for one by name, a driver that shows nothing is no display.
TEST_P(EveryProgram, SaysThatThereIsNoDisplay) {
    const std::string name = GetParam();
    Program program(name);
    program.install_free_firmware();
    std::vector<std::string> arguments = {"-S"};
    if (name == "ambrel") arguments.push_back(program_path("cpc/test_card.rom"));
    const TempFolder runtime; // where no display server has left its socket
    program.environment["XDG_RUNTIME_DIR"] = runtime.path();
    program.environment["WAYLAND_DISPLAY"] = std::nullopt;

    for (const char* display : {"", ":65000"}) { // none, and one that nothing serves
        SCOPED_TRACE(display);
        program.environment["DISPLAY"] = *display ? std::optional<std::string>(display) : std::nullopt;
        program.environment["SDL_VIDEODRIVER"] = std::nullopt;
        const Outcome blind = program.run(arguments);
        EXPECT_EQ(blind.exit_code, 1);
        EXPECT_EQ(blind.output, "error: Cannot create session: there is no display!\n");
        EXPECT_TRUE(blind.titles.empty());

        program.environment["SDL_VIDEODRIVER"] = "dummy";
        const Outcome asked = program.run(arguments, Script().wait(2));
        EXPECT_EQ(asked.exit_code, 0);
        EXPECT_FALSE(asked.titles.empty());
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
