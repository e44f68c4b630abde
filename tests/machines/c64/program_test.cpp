// tolvin as its user meets it: the command line, the configuration file, the keyboard and the dialogs.

#include "machines/c64/menu.h"
#include "tests/machines/c64/media.h"
#include "tests/machines/program_user.h"

namespace {

using testing::HasSubstr;

// Runs the whole program as a separate process and judges it from outside. A test first builds a
// script of waits, keys, dialogs and captures, then hands it to program.run(), and afterwards
// examines window colours, the title, the sound or the files left in the folder. Helpers such as
// choose(), open_last() and save_as() add to the same script, so their order is the order in which
// the user acts. The border colour tells the state: blue for the machine at its prompt, the others
// for stages of colours.prg.
constexpr Pixel RED = 0xAF2A2A, GREEN = 0x4AC64A, BLUE = 0x3739C4, YELLOW = 0xE4ED4E;

// The point lies close to the window's corner, outside the text area, so typed characters do not
// affect it.
Pixel border(const Capture& window) {
    return window.at(5, 5);
}

class Tolvin : public ProgramUser {
protected:
    Tolvin() : ProgramUser("tolvin", session_menudata()) {
        // Some tests write this same file name again to replace the firmware.
        program.folder.write("c64en.rom", free_firmware());
        program.install(program_path("c64/colours.prg"), "colours.prg");
    }
};

TEST_F(Tolvin, AProgramOnTheCommandLineRunsAndHearsRestore) {
    script.wait(100).capture("running").press(SDL_SCANCODE_END).wait(5).capture("restored");
    const Outcome run = program.run({"colours.prg"}, script);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(border(run["running"]), RED);
    EXPECT_EQ(border(run["restored"]), GREEN);
    // A frame has 44100 / 50 = 882 samples, so sound must be neither lost nor added between the
    // captures.
    EXPECT_EQ(run.sound_between("running", "restored").left.size(),
              882 * (run["restored"].frames - run["running"].frames));
}

TEST_F(Tolvin, EveryKeyTypesItsCharacter) {
    // Shift and Home clear the screen, so the typed text starts at its first cell and can be read
    // from a fixed offset.
    script.wait(100).press(SDL_SCANCODE_HOME, KMOD_SHIFT, 3);
    script.type("abcdefghijklmnopqrstuvwxyz 1234567890`-=[];'\\,./!x")
        .press(SDL_SCANCODE_BACKSPACE, KMOD_NONE, 3);
    // Down and up cancel out, as do the second right and the left, so the cursor ends one cell
    // further on and leaves a blank. Insert and Delete then type the pound and the up arrow after
    // it.
    for (const SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT,
                                   SDL_SCANCODE_LEFT, SDL_SCANCODE_INSERT, SDL_SCANCODE_DELETE})
        script.press(key, KMOD_NONE, 3);
    choose(MENU_STRICT_SNAPSHOTS);
    save_as(MENU_SAVE_SNAPSHOT, "typed");
    program.run({}, script);

    // In the file 256 + 512 bytes come before the RAM, and the screen is at 0x0400 within that.
    constexpr int SCREEN_IN_FILE = 256 + 512 + 0x400;
    std::string screen = read_text(program.folder.path("typed.s64")).substr(SCREEN_IN_FILE, 52);
    // Screen codes below 32 hold the letters and a few signs: 1 becomes 'A' and 0x1E becomes '^'.
    // The other codes expected here equal ASCII already.
    for (char& code : screen) code = code < ' ' ? char(code + '@') : code;
    EXPECT_EQ(screen,
              "ABCDEFGHIJKLMNOPQRSTUVWXYZ 1234567890_+-@*:;=,./! \\^"); // the pound and the arrows as ASCII
}

TEST_F(Tolvin, ASnapshotTakesItsReuIntoANewProcess) {
    script.wait(100);
    save_as(MENU_SAVE_SNAPSHOT, "banks");
    program.run({"-k4", "colours.prg"}, script);

    // The script is started afresh, or the second process would repeat the first one's keys.
    script = Script().wait(5).capture("loaded").press(SDL_SCANCODE_END).wait(60).capture("checked");
    choose(MENU_LOAD_LAST_SNAPSHOT);
    const Outcome run = program.run({"-k0", "banks.s64"}, script.wait(5).capture("again"));
    EXPECT_EQ(border(run["loaded"]), RED);
    EXPECT_EQ(border(run["checked"]), YELLOW);
    EXPECT_EQ(border(run["again"]), RED);
    // The sizes are numbered as in the menu, with -k2 for 192K and -k6 for 2112K, so -k4 means
    // 576K and -k0 means 64K. The 320K is neither, so it comes from the snapshot.
    EXPECT_THAT(run.title(), HasSubstr(":320K REU"));
}

TEST_F(Tolvin, ItDoesNotStartAfterAMistakeOrWithoutFirmware) {
    // The sizes end at -k6, so -k7 is just past the range and -kA is no digit.
    expect_usage({"-q", "-k7", "-kA", "-c", "-", "no such file"}, {"  -k6\t2112K RAM\n  -o/O\t"});
    program.folder.write("c64en.rom", Bytes(100));
    expect_no_firmware({});
}

TEST_F(Tolvin, TheConfigurationSurvivesAndOptionsOverrideIt) {
    program.run({});
    EXPECT_THAT(configuration(), testing::StartsWith("type 3\nsid1 0\nbank 0\nunit 1\nmisc 1\nsids 1\n"
                                                     "file \nsnap \ntape \ndisc \nbios \ncart \nrgbs \n"
                                                     "vjoy 5251504F1D\npalette 2\ncasette 2\ndebug 0\n"));

    const std::string changed = "type 1\nsid1 2\nbank D\nunit 6\nmisc 2\nsids 8\n"
                                "file /f\nsnap /s\ntape /t\ndisc /d\nbios /b\ncart /c\nrgbs /r\n"
                                "vjoy 0405060708\npalette 4\ncasette 5\ndebug 7\n";
    // The extra line must not override "bank D": the title shows 2112K, and the saved file begins
    // with the changed settings as they were.
    program.configure(changed + "BANK F\n");
    script.wait(2);
    EXPECT_THAT(program.run({}, script).title(), HasSubstr(":2112K GEO 6581x3"));
    EXPECT_THAT(configuration(), testing::StartsWith(changed));

    // One argument can hold several letters. These undo the configured GeoRAM, SID model and
    // memory size, while the three chips still come from the file.
    EXPECT_THAT(program.run({"-GpK"}, script).title(), HasSubstr("64:64K REU 8580x3"));
    program.configure("sids B\n");
    // -k2 selects 192K, and the single chip comes from the new configuration.
    EXPECT_THAT(program.run({"-gPk2"}, script).title(), HasSubstr(":192K GEO 6581x1"));
}

TEST_F(Tolvin, MediaAreMarkedWhileTheyAreIn) {
    program.folder.write("z.tap", tap_file(1, Bytes(100, 50)));
    // With both lines at 1 neither is asserted, so the cartridge stays out of the memory map and
    // the machine keeps running.
    program.folder.write("z.crt", crt_file(0, 1, 1, 1));
    // The order matters: the disc created by the first row is the one inserted by the second.
    try_media({},
              {
                  {MENU_CREATE_DISC, MENU_REMOVE_DISC, "a", "disc", "/a.d64"},
                  {MENU_INSERT_DISC, MENU_REMOVE_DISC, nullptr, "disc", "/a.d64"},
                  {MENU_INSERT_TAPE, MENU_REMOVE_TAPE, nullptr, "tape", "/z.tap"},
                  {MENU_RECORD_TAPE, MENU_REMOVE_TAPE, "b", "tape", "/b.tap"},
                  {MENU_INSERT_CARTRIDGE, MENU_REMOVE_CARTRIDGE, nullptr, "cart", "/z.crt"},
              },
              260);
}

TEST_F(Tolvin, AProgramFromTheCartridgeDialogWaitsForRun) {
    // colours.prg is the program at hand in the folder. The dialog must load it without starting
    // it, so the border stays blue until RUN is typed.
    open_last(MENU_INSERT_CARTRIDGE);
    script.wait(100).capture("placed").type("run\n").wait(20).capture("running");
    choose(MENU_RESET);
    const Outcome run = program.run({}, script.wait(100).capture("reset"));
    EXPECT_EQ(border(run["placed"]), BLUE);
    EXPECT_EQ(border(run["running"]), RED);
    EXPECT_EQ(border(run["reset"]), BLUE);
}

TEST_F(Tolvin, ChosenFirmwareResetsTheMachineAndRejectedFirmwareDoesNot) {
    for (const bool sound : {false, true}) {
        // The complete set is 8 + 8 + 4 = 20 KB, and one byte less must be refused.
        program.folder.write("z.rom", sound ? free_firmware() : Bytes(20 * KB - 1));
        script = Script().wait(100);
        open_last(MENU_FIRMWARE);
        // Twenty frames pass in the script between the first two captures. An open error box stops
        // the machine's own count, and Return then closes it.
        script.wait(2).capture("box").wait(20).capture("later").type("\n").wait(100).capture("after");
        const Outcome run = program.run({"colours.prg"}, script);
        EXPECT_EQ(run["later"].frames == run["box"].frames, !sound) << "an error box holds the machine";
        // Accepted firmware resets the machine and ends the program, giving blue; after a refusal
        // the program is still there, giving red.
        EXPECT_EQ(border(run["after"]), sound ? BLUE : RED);
        EXPECT_EQ(program.setting("bios").ends_with("/z.rom"), sound);
    }
}

TEST_F(Tolvin, TheTapeBrowserWindsTheTapeAndTheCounterShowsIt) {
    // A pulse byte counts units of 8 cycles, so 1000 pulses of 50 last 400000 cycles.
    program.folder.write("z.tap", tap_file(1, Bytes(1000, 50)));
    script.wait(100);
    open_last(MENU_INSERT_TAPE);
    try_tape_browser({}, 500);
}

TEST_F(Tolvin, HighRamAndPalettesComeThroughTheirDialogs) {
    // -k1 adds 64 KB to the base memory, the size of this block, so the saved copy can be compared
    // byte for byte.
    const Bytes memory = random_bytes(64 * KB);
    program.folder.write("in.reu", memory);
    std::string palette;
    // All sixteen colours are the same, so the border shows 0x123456 whichever colour the machine
    // has set.
    for (int colour = 0; colour < 16; ++colour) palette += "12 34 56\n";
    program.folder.write("flat.vpl", palette);

    script.wait(100);
    open_last(MENU_GET_HIGH_RAM);
    save_as(MENU_PUT_HIGH_RAM, "out.reu");
    open_last(MENU_CUSTOM_PALETTE);
    script.wait(5).capture("custom");
    choose(MENU_RESET_PALETTE);
    // The palette goes back to standard first, so the colour seen after the drop can only come
    // from the dropped file.
    script.wait(5).capture("standard").drop(program.folder.path("flat.vpl")).wait(5).capture("dropped");

    const Outcome run = program.run({"-k1"}, script);
    EXPECT_TRUE(read_file(program.folder.path("out.reu")) == memory);
    EXPECT_EQ(border(run["custom"]), 0x123456u);
    EXPECT_EQ(border(run["standard"]), BLUE);
    EXPECT_EQ(border(run["dropped"]), 0x123456u);
}

TEST_F(Tolvin, TheDebuggerEditsStepsLogsAndLists) {
    script.wait(100).press(SDL_SCANCODE_F9);
    script.type("gc000\n"
                "78"     // SEI
                "a203"   // LDX #3
                "200cc0" // JSR $C00C
                "ca"     // DEX
                "d0fa"   // BNE $C003
                "4c09c0" // JMP $C009
                "ee00c1" // INC $C100
                "60");   // RTS
    // Clears the counter at $C100, sets a mark at $C00C that logs X, moves the program counter to
    // $C000 and steps over SEI and LDX.
    script.type("gc100\n00gc00c\nlx\ngc000\nj  ");
    script.type("\n\nlog\n"); // stepping over the first call meets the log mark
    script.type("   u");      // into the second call, and out again
    // In the third, the return address on the stack becomes that of the last byte before the JMP.
    script.type("   \t\t\tc008\tu");
    script.type("kp3\n").press(SDL_SCANCODE_END).type("\nlisting\n");
    script.type("gc100\no1\n").press(SDL_SCANCODE_END).type("\ncount\n");

    program.run({}, script);
    // X was 3, 2 and 1 at the three calls, whether the call was stepped over or entered, and $C100
    // was raised once in each.
    EXPECT_EQ(read_file(program.folder.path("log")), (Bytes{3, 2, 1}));
    EXPECT_EQ(read_text(program.folder.path("listing.txt")), "$C009: 4C09C0   JMP  $C009\n");
    EXPECT_EQ(read_file(program.folder.path("count")), Bytes{3});
}

TEST_F(Tolvin, InvertedColoursSwapPaperWithInkAndLightEdgesWithDark) {
    // The script is built once and replayed by both runs, which differ only in the option.
    capture_menu(0, "menu");
    const auto colours = [&](const std::vector<std::string>& arguments) {
        const Capture menu = program.run(arguments, script)["menu"];
        // The open title, another one, and the bar's left and lower edges.
        return std::vector{menu.at(8, 14), menu.at(64, 14), menu.at(6, 20), menu.at(64, 38)};
    };
    EXPECT_EQ(colours({}), (std::vector<Pixel>{0x000000, 0xFFFFFF, 0xC0C0C0, 0x808080}));
    EXPECT_EQ(colours({"-$"}), (std::vector<Pixel>{0xFFFFFF, 0x000000, 0x808080, 0xC0C0C0}));
}

} // namespace
