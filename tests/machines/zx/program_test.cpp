// quarne as its user meets it: the command line, the configuration file, the keyboard and the dialogs.
#include <array>
#include <cstdio>
#include <filesystem>

#include "machines/zx/menu.h"
#include "tests/framework/ui/screen.h"
#include "tests/machines/program_user.h"
#include "tests/machines/zx/spectrum.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;

// A test starts in a folder that holds the 48K and 128K firmware but none for the +3, so one that
// wants a +3 must first write spec-p-3.rom itself.
class Quarne : public ProgramUser {
protected:
    Quarne() : ProgramUser("quarne", session_menudata()) {
        program.folder.write("spectrum.rom", spectrum_firmware(TYPE_48K));
        program.folder.write("spec128k.rom", spectrum_firmware(TYPE_128K));
    }
};

// The keys spell "border 10/4" and the backspace turns the 4 into a 5, so BASIC works out 10/5 =
// 2, which is red. Had the backspace been lost, 10/45 would round to 0 and leave the border black.
TEST_F(Quarne, WhatIsTypedReachesBasic) {
    constexpr Pixel BORDER_RED = 0xA50000;
    script.wait(100).type("border 10", 5).press(SDL_SCANCODE_SLASH, KMOD_NONE, 5).type("4", 5);
    script.press(SDL_SCANCODE_BACKSPACE, KMOD_NONE, 5).type("5\n", 5).wait(10).capture("done");
    const Outcome run = program.run({}, script);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run["done"].at(5, 5), BORDER_RED);
    EXPECT_THAT(run.title(), HasSubstr("128K ULA v2 3.5MHz"));
}

TEST_F(Quarne, ATapeOnTheCommandLineIsSeenAndHeard) {
    const Outcome run =
        program.run({program_path("zx/game.tap")}, script.wait(1500).capture("from").wait(20).capture("to"));
    const Sound sound = run.sound_between("from", "to");
    // Twenty frames lie between the two captures, so exactly 20 * 882 = 17640 samples are due; a
    // frame whose sound was dropped or doubled fails here.
    EXPECT_EQ(sound.left.size(), 20u * 882);
    EXPECT_GT(sound_swing(sound.left), 20000);
    // The leftmost column of the window lies in the border. Where the stripes stand depends on the
    // moment of the capture, so it is enough that each colour occurs somewhere in it.
    for (const Pixel stripe : {0x0000A5, 0xA50000, 0x00A500})
        EXPECT_GT(run["to"].crop(0, 0, 1, 480).count(stripe), 0);
}

TEST_F(Quarne, WithoutFirmwareItDoesNotStart) {
    expect_no_firmware({"-m3"});
}

TEST_F(Quarne, AMistakePrintsTheUsage) {
    expect_usage({"-q", "-m4", "-g5", "-m", "no such file"},
                 {"  -g4\tQAOP+Space joystick\n  -I\temulate Issue-2 ULA line\n",
                  "  -K\tenable Spectrum 16K mode\n  -m0\t48K firmware\n"});
}

// PEEK binds tighter than the division, so with no RAM at 40000 BASIC computes 255/127, about 2,
// which is red. A cleared byte of RAM would give 0, black. The 16K model's RAM ends at 32767.
TEST_F(Quarne, OptionsShapeTheMachine) {
    program.configure("type 0\n");
    script.wait(100).type("border peek 40000", 5).press(SDL_SCANCODE_SLASH, KMOD_NONE, 5).type("127\n", 5);
    const Outcome run = program.run({"-Kpg3"}, script.wait(10).capture("done"));
    EXPECT_THAT(run.title(), HasSubstr("16:48K Pentagon"));
    EXPECT_EQ(run["done"].at(5, 5), 0xA50000u) << "there should be nothing but 255 above the 16K";
    EXPECT_EQ(program.setting("joy1"), "3");
    EXPECT_EQ(program.setting("ulas"), "3");

    // The Pentagon and the 48K model of the run above are still in the configuration, so -P and
    // -m1 have to override what was stored.
    EXPECT_THAT(title_with({"-P", "-m1"}), HasSubstr("128:128K ULA v2"));
}

TEST_F(Quarne, TheConfigurationStartsFromItsDefaultsAndSurvives) {
    program.run({});
    EXPECT_THAT(configuration(), testing::StartsWith("type 1\njoy1 1\nulas 1\nunit 1\nmisc 3\nplay 0\n"
                                                     "file \nsnap \ntape \ndisc \nbios \ncart \n"
                                                     "vjoy 5251504F1D\npalette 2\ncasette 2\ndebug 0\n"));

    // Each value differs from its default above, so a setting that is not read, or not written
    // back, shows up.
    const std::string changed = "type 0\njoy1 4\nulas 2\nunit 6\nmisc 4\nplay 3\n"
                                "file /f\nsnap /s\ntape /t\ndisc /d\nbios /b\ncart /c\n"
                                "vjoy 0405060708\npalette 4\ncasette 5\ndebug 7\n";
    // The three added lines must be ignored: a key in capitals, a joystick number past the last
    // one, and a palette that is no number.
    program.configure(changed + "TYPE 4\njoy1 5\npalette a\n");
    EXPECT_THAT(title_with({}), HasSubstr("48:48K Pentagon"));
    EXPECT_THAT(configuration(), testing::StartsWith(changed));
}

// Border 1 is saved under a name, then border 2 over the same file. Each load starts from border
// 3, so red can come only from the second save: blue would mean that it did not overwrite the
// first, magenta that nothing was loaded.
TEST_F(Quarne, TheMenuSavesAndLoadsSnapshots) {
    const auto set_border = [&](const std::string& colour) { script.type("border " + colour + "\n", 5); };
    script.wait(100);
    set_border("1");
    save_as(MENU_SAVE_SNAPSHOT, "first");
    set_border("2");
    choose(MENU_SAVE_LAST_SNAPSHOT);
    for (const int load : {MENU_LOAD_LAST_SNAPSHOT, MENU_LOAD_SNAPSHOT}) {
        set_border("3");
        choose(load);
        // This entry opens a dialog, where Enter accepts the file; the last snapshot loads without
        // one.
        if (load == MENU_LOAD_SNAPSHOT) script.type("\n");
        script.wait(5).capture(std::to_string(load));
    }
    const Outcome run = program.run({}, script);
    // Without this, the loop below would pass on an empty set of captures.
    ASSERT_EQ(run.captures.size(), 2u);
    for (const auto& [name, window] : run.captures) EXPECT_EQ(window.at(5, 5), 0xA50000u);
    EXPECT_THAT(program.setting("snap"), EndsWith("/first.szx"));
}

TEST_F(Quarne, AfterAFailedSaveTheLastSnapshotAsksForAName) {
    // The link leads into a folder that does not exist, so writing through it fails even for a
    // user who may write anywhere.
    program.folder.run("ln -s missing/file first.szx");
    script.wait(5);
    save_as(MENU_SAVE_SNAPSHOT, "first");
    script.type("\n"); // the error box
    save_as(MENU_SAVE_LAST_SNAPSHOT, "second");
    program.run({}, script.wait(2));
    EXPECT_THAT(program.setting("snap"), EndsWith("/second.szx"));
}

TEST_F(Quarne, MediaAreMarkedWhileTheyAreIn) {
    program.folder.write("spec-p-3.rom", spectrum_firmware(TYPE_PLUS3));
    program.install(program_path("zx/game.tap"), "z.tap");
    program.folder.write("z.mld", Bytes(BANK_SIZE));
    constexpr int B = MENU_SHIFT;
    try_media({"-m1"}, {
                           {MENU_CREATE_DISC, MENU_REMOVE_DISC, "a", "disc", "/a.trd"},
                           {MENU_INSERT_DISC | B, MENU_REMOVE_DISC | B, nullptr, "disc", "/a.trd"},
                       });
    try_media({"-m3"}, {
                           {MENU_CREATE_DISC | B, MENU_REMOVE_DISC | B, "b", "disc", "/b.dsk"},
                           {MENU_INSERT_DISC, MENU_REMOVE_DISC, nullptr, "disc", "/b.dsk"},
                       });
    try_media({"-m0"}, {
                           {MENU_INSERT_TAPE, MENU_REMOVE_TAPE, nullptr, "tape", "/z.tap"},
                           {MENU_RECORD_TAPE, MENU_REMOVE_TAPE, "c", "tape", "/c.csw"},
                           {MENU_INSERT_CARTRIDGE, MENU_REMOVE_CARTRIDGE, nullptr, "cart", "/z.mld"},
                           {MENU_PRINTER, MENU_PRINTER, "d", nullptr, nullptr},
                       });
}

// Of the two ROMs in the folder spectrum.rom sorts last. The program starts as a 128K by default,
// so a 48K in the title can come only from this choice.
TEST_F(Quarne, ChosenFirmwareChangesTheModel) {
    open_last(MENU_FIRMWARE);
    EXPECT_THAT(program.run({}, script.wait(60)).title(), HasSubstr("48:48K"));
    EXPECT_THAT(program.setting("bios"), EndsWith("/spectrum.rom"));
}

TEST_F(Quarne, ALoadThatNeedsMissingFirmwareSaysSo) {
    save_as(MENU_SAVE_SNAPSHOT, "small");
    program.run({"-m0"}, script);
    // The snapshot had to be made while the 48K firmware was there. The next run starts as a 128K,
    // whose own ROM remains, and meets the gap only when the file is dropped on it.
    std::filesystem::remove(program.folder.path("spectrum.rom"));

    script = {};
    script.wait(100).drop(program.folder.path("small.szx")).wait(2).capture("box");
    const Outcome run = program.run({"-m1"}, script.wait(50).capture("later").type("\n").wait(60));
    EXPECT_EQ(run["later"].frames, run["box"].frames) << "the machine should wait for the box to be closed";
    EXPECT_THAT(run.title(), HasSubstr("48:48K"));
}

TEST_F(Quarne, TheTapeBrowserWindsTheTape) {
    program.install(program_path("zx/game.tap"), "z.tap");
    open_last(MENU_OPEN_ANY);
    try_tape_browser({});
    EXPECT_THAT(program.setting("file"), EndsWith("/z.tap"));
}

// Far more names than a screenful, or than the space a listing once had, and every one in its place.
TEST_F(Quarne, TheBrowserListsAHugeFolderWhole) {
    constexpr int FILES = 100000, LINKS = 50000; // names of one file, fewer than a file system allows
    std::filesystem::create_directory(program.folder.path("tapes"));
    std::string tape;
    for (int number = 0; number < FILES; ++number) {
        // New copies are made at 0 and 50000, so each of the two files gets 50000 links besides
        // its own name.
        if (number % LINKS == 0)
            tape = program.install(program_path("zx/game.tap"), "game" + std::to_string(number) + ".tap");
        std::array<char, 16> name{};
        // Leading zeros make the alphabetical order the numeric one, so a position in the listing
        // tells which file must be there.
        std::snprintf(name.data(), name.size(), "f%06d.tap", number);
        std::filesystem::create_hard_link(tape, program.folder.path("tapes/") + name.data());
    }

    // Home lands on the entry above the first file, so n presses of Down reach file n - 1: 1000
    // presses give f000999.
    const struct {
        SDL_Scancode start;
        int downs;
        const char* file;
    } picks[] = {{SDL_SCANCODE_HOME, 1, "f000000.tap"},
                 {SDL_SCANCODE_HOME, 1000, "f000999.tap"},
                 {SDL_SCANCODE_END, 0, "f099999.tap"}};
    for (const auto& [start, downs, file] : picks) {
        // The path chosen in the previous round must not decide where the browser opens.
        program.configure("");
        script = {};
        script.press(SDL_SCANCODE_F3).type("t\n").press(start); // into tapes/
        for (int down = 0; down < downs; ++down) script.press(SDL_SCANCODE_DOWN);
        program.run({}, script.type("\n").wait(2));
        EXPECT_THAT(program.setting("file"), EndsWith("/tapes/" + std::string(file)));
    }
}

// A member whose name is too long to keep hides none after it, and the browser shows that one is left out.
TEST_F(Quarne, AnArchiveWithAnOverlongNameOpens) {
    // The length is spread over a folder and a file, because a single name of 300 characters is
    // more than common file systems take.
    const std::string overlong = "long/" + std::string(200, 'n') + "/" + std::string(100, 'n') + ".txt";
    ASSERT_EQ(overlong.size(), 310U);
    program.folder.write(overlong, "");
    program.install(program_path("zx/game.tap"), "z.tap");
    // The overlong member goes in first, so z.tap is found only if reading continues past it. The
    // originals are deleted to leave the archive as the one source of the tape.
    program.folder.run("zip -q long.zip " + overlong + " z.tap && rm -r long z.tap");

    EXPECT_EQ(program.run({"long.zip"}, Script().wait(2)).exit_code, 0);
    EXPECT_THAT(program.setting("file"), EndsWith("/long.zip///z.tap"));

    program.configure("");
    script.press(SDL_SCANCODE_F3).type("l\n").capture("members").press(SDL_SCANCODE_HOME).type("\n");
    const Screen members = read_screen(program.run({}, script.wait(2))["members"]);
    const int row = members.find(" z.tap ").y;
    EXPECT_GE(row, 0);
    EXPECT_EQ(members.find(" ... ").y, row + 1);
    EXPECT_THAT(program.setting("file"), EndsWith("/long.zip///z.tap"));
}

TEST_F(Quarne, TheMouseAimsTheGunstick) {
    choose(MENU_GUNSTICK);
    // The button goes down on the target and stays down while the pointer moves 100 pixels lower,
    // so hit and miss differ in the aim alone.
    script.move(300, 100).wait(1000).capture("aiming");
    script.button(300, 100, true).wait(4).capture("hit").move(300, 200).wait(4).capture("miss");
    const Outcome run = program.run({"-m0", "-y", program_path("zx/gunstick.tap")}, script);
    EXPECT_EQ(run["aiming"].at(5, 5), 0x0000A5u);
    EXPECT_EQ(run["hit"].at(5, 5), 0x00A500u);
    EXPECT_EQ(run["miss"].at(5, 5), 0xA50000u);
}

} // namespace
