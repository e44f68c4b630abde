// What all four programs keep in their settings file, and what they do when it is huge, or no plain file,
// or cannot be written; and where a file that they write finds something else on its name.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include "framework/helpers/session_string.h"
#include "tests/support/program.h"

namespace {

// A name that would add settings of its own, were it written as it stands.
const std::string HOSTILE = "zz\ntype 0\nmisc 0\n.csw";

// A tape that every program takes: a CSW file of some pulses.
std::string csw_tape() {
    const std::string header = std::string("Compressed Square Wave\x1A\x01\x01\x44\xAC\x01", 28) + '\0';
    return header + std::string(3, '\0') + std::string(100, '\x10');
}

// A path of `length` characters that ends in `last`, through folders with names of some 200 characters.
std::string long_path(std::string start, std::string_view last, std::size_t length) {
    constexpr std::size_t LONG_NAME = 200;
    std::size_t room = length - start.size() - last.size();
    for (; room > LONG_NAME + 2; room -= LONG_NAME + 1) start.append(LONG_NAME, 'd').append("/");
    return start.append(room - 1, 'd').append("/").append(last);
}

bool is_pipe(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

class ProgramFiles : public testing::TestWithParam<const char*> {
protected:
    // Firmware for all of them.
    static void install(const Program& program) {
        program.install_free_firmware();
        program.install(program_path("cpc/test_card.rom"), "cpc6128.rom");
    }

    static std::string settings_path(const Program& program) {
        return program.folder.path("." + std::string(GetParam()) + "rc");
    }
};
INSTANTIATE_TEST_SUITE_P(Programs, ProgramFiles, testing::Values("quarne", "ambrel", "dravik", "tolvin"));

// From the command line and from the file dialog, alone or as the member of an archive. With a plain name
// each way is remembered, which shows that the file was opened; with the other the settings stay as they
// were.
TEST_P(ProgramFiles, NoNameThatItOpensBecomesASetting) {
    const Program fresh(GetParam());
    install(fresh);
    EXPECT_EQ(fresh.run({}).exit_code, 0);
    const std::string defaults = read_text(settings_path(fresh));

    const Script dialog = Script().press(SDL_SCANCODE_F3).press(SDL_SCANCODE_END).type("\n");
    const struct {
        bool archived, chosen;
    } ways[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto [archived, chosen] : ways) {
        for (const std::string& name : {std::string("zz.csw"), HOSTILE}) {
            SCOPED_TRACE(testing::Message() << archived << chosen << " " << testing::PrintToString(name));
            const Program program(GetParam());
            install(program);
            program.configure(defaults);
            std::string opened = name;
            if (archived) {
                program.folder.write("packed/" + name, csw_tape());
                program.folder.run("cd packed && zip -q ../zz.zip * && cd .. && rm -r packed");
                opened = "zz.zip";
            } else {
                program.folder.write(name, csw_tape());
            }

            const Outcome run = chosen ? program.run({}, dialog) : program.run({opened});
            EXPECT_EQ(run.exit_code, 0) << run.output;
            if (name == "zz.csw")
                EXPECT_THAT(program.setting("file"),
                            testing::EndsWith(archived ? "/zz.zip///zz.csw" : "/zz.csw"));
            else
                EXPECT_EQ(read_text(settings_path(program)), defaults);
        }
    }
}

// A path as long as a path may be makes a line longer than the reader takes in one piece, and the end of
// it, were it written, would be read as a line of its own. One a little shorter is remembered whole.
TEST_P(ProgramFiles, NoPathTooLongForALineIsCutIntoSettings) {
    const Program program(GetParam());
    install(program);
    EXPECT_EQ(program.run({}).exit_code, 0);
    const std::string defaults = read_text(settings_path(program));

    // The reader takes 638 characters at a time, and the line holds "file ", the path and a line feed.
    constexpr std::size_t FITS = session_string::CAPACITY - 1 - std::string_view("file \n").size();
    for (const bool archived : {false, true}) {
        for (const std::size_t length : {FITS, session_string::CAPACITY}) {
            SCOPED_TRACE(testing::Message() << archived << " " << length);
            const std::string member = "type 0";
            const std::string path =
                long_path(program.folder.path("deep/"), archived ? "zz.zip///" + member : member, length);
            const std::string file = path.substr(0, path.find("///"));
            program.folder.run("rm -rf deep");
            if (archived) {
                program.folder.write("packed/" + member, csw_tape());
                program.folder.run("mkdir -p " + file.substr(0, file.rfind('/')) +
                                   " && cd packed && zip -q '" + file + "' * && cd .. && rm -r packed");
            } else {
                program.folder.write(file.substr(program.folder.path().size()), csw_tape());
            }

            program.configure(defaults);
            EXPECT_EQ(program.run({path}).exit_code, 0);
            if (length == FITS)
                EXPECT_EQ(program.setting("file"), path);
            else
                EXPECT_EQ(read_text(settings_path(program)), defaults);
        }
    }
}

// Each is told of in the same words, at once: a pipe is not waited for, nor a device written.
TEST_P(ProgramFiles, SettingsThatCannotBeSavedAreToldOf) {
    const Program program(GetParam());
    install(program);
    const std::string settings = settings_path(program);
    for (const std::string obstacle : {"mkfifo", "ln -s missing/settings", "ln -s /dev/null", "mkdir"}) {
        program.folder.run("rm -rf " + settings + " && " + obstacle + " " + settings);
        const Outcome run = program.run({}, Script().wait(2));
        EXPECT_EQ(run.exit_code, 1) << obstacle;
        EXPECT_EQ(run.output, "error: Cannot save settings!\n") << obstacle;
    }
}

// The first lines count, and what lies beyond where any real file ends is never read.
TEST_P(ProgramFiles, ReadsNoFurtherThanItsSettingsGo) {
    const Program program(GetParam());
    install(program);
    const std::string settings = settings_path(program);
    program.configure("hardvideo 5\n");
    program.folder.run("truncate -s 16G " + settings + " && printf '\\nsoftvideo 3\\n' >>" + settings);
    EXPECT_EQ(program.run({}).exit_code, 0);
    EXPECT_EQ(program.setting("hardvideo"), "5");
    EXPECT_EQ(program.setting("softvideo"), "0");
    EXPECT_LT(std::filesystem::file_size(settings), 1000u);
}

// Answered with Overwrite, the save fails as into a missing folder, and the program goes on.
TEST_P(ProgramFiles, ASnapshotIsNotSavedIntoAPipe) {
    const std::string name = GetParam();
    const std::string extension = name == "quarne"   ? ".szx"
                                  : name == "ambrel" ? ".sna"
                                  : name == "dravik" ? ".stx"
                                                     : ".s64";
    const Program program(GetParam());
    install(program);
    const std::string pipe = program.folder.path("a" + extension);
    program.folder.run("mkfifo a" + extension);

    Script script;
    script.wait(10).press(SDL_SCANCODE_F2).press(SDL_SCANCODE_END).type("\na\n");
    script.type("\n").capture("box").wait(10).capture("later").type("\n").wait(10).capture("after");
    const Outcome run = program.run({}, script);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run["later"].frames, run["box"].frames) << "an error box holds the machine";
    EXPECT_GT(run["after"].frames, run["later"].frames);
    EXPECT_TRUE(is_pipe(pipe));
    EXPECT_EQ(program.setting("snap"), "");
}

// A link on a screenshot's name takes the number as a file would, even one that leads nowhere: neither
// where it could be created nor where it could not is written.
TEST_P(ProgramFiles, AScreenshotPassesOverADanglingLink) {
    for (const std::string target : {"missing", "missing/shot"}) {
        for (const std::string format : {"bmp", "png"}) {
            SCOPED_TRACE(target + " " + format);
            const Program program(GetParam());
            install(program);
            program.configure(format == "png" ? "info 3\n" : "info 1\n");
            program.folder.run("ln -s " + target + " 00000001.bmp && ln -s " + target + " 00000001.png");
            const Outcome run = program.run({}, Script().wait(2).press(SDL_SCANCODE_F12).wait(2));
            EXPECT_EQ(run.exit_code, 0);
            EXPECT_FALSE(read_file(program.folder.path("00000002." + format)).empty());
            EXPECT_FALSE(std::filesystem::exists(program.folder.path("missing")));
        }
    }
}

} // namespace
