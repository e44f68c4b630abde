// dravik as its user meets it: the command line, the configuration file, the keyboard and the dialogs.
#include "machines/msx/menu.h"
#include "tests/machines/msx/msx.h"
#include "tests/machines/program_user.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;

constexpr int START_UP = 330; // frames in which the free firmware shows its logo and finds the cartridge

// What hello.asm does to the screen.
bool is_red(Pixel colour) {
    // Red must be at least 0xC0 and the others below 0x80, so white does not pass. The exact shade
    // is left open, as it differs between palettes.
    return (colour & 0xC08080) == 0xC00000;
}
bool is_green(Pixel colour) {
    return (colour & 0x808080) == 0x008000;
}

class Dravik : public ProgramUser {
protected:
    Dravik() : ProgramUser("dravik", session_menudata()) {
        for (const u8 type : {TYPE_MSX, TYPE_MSX2, TYPE_MSX2_PLUS}) install(type, msx_free_firmware(type));
    }

    void install(u8 generation, const Bytes& firmware) {
        program.folder.write(MSX_FIRMWARE_NAMES[generation], firmware);
    }

    const std::string hello = program_path("msx/hello.rom");

    // LD A,1; LD (0x6000),A; JR $: only a mapper of 16 KB banks goes on with the cartridge in the next one.
    void write_mega_rom() const {
        // The header sends the firmware to 0x400B, where the 0x3E stands. After the store to
        // 0x6000 the processor fetches from 0x4010, which is JR $ if the bank has stayed and
        // hello.rom's own code if it has changed. A red screen thus proves the right mapper.
        Bytes image = {'A', 'B', 0x0B, 0x40, 0, 0, 0, 0, 0, 0, 0, 0x3E, 1, 0x32, 0x00, 0x60, 0x18, 0xFE};
        image.resize(128 * KB);
        std::ranges::copy(read_file(hello), image.begin() + 16 * KB);
        program.folder.write("mega.rom", image);
    }
};

class EveryModel : public Dravik, public testing::WithParamInterface<std::tuple<int, int>> {};
// The upper end of Range is left out, so this makes three generations at two rates, six runs.
INSTANTIATE_TEST_SUITE_P(Dravik, EveryModel, testing::Combine(testing::Range(0, 3), testing::Values(50, 60)));

TEST_P(EveryModel, StartsACartridgeThatIsSeenAndHeard) {
    const auto [generation, hertz] = GetParam();
    install(u8(generation), msx_free_firmware(u8(generation), hertz));
    // Waiting for as many frames as the rate gives exactly one second, hence the 44100 samples
    // expected below.
    script.wait(START_UP).capture("from").wait(hertz).capture("to");
    script.press(SDL_SCANCODE_SPACE, KMOD_NONE, 3).capture("pressed");
    const Outcome run = program.run({"-Om" + std::to_string(generation), hello}, script);

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.title(),
                HasSubstr(std::string("64:64K ") + std::array{"MSX", "MSX2", "MSX2+"}[generation] +
                          (hertz == 50 ? " PAL" : " JPN")));
    // This point lies in the border at the left edge, clear of the greeting.
    const Pixel paper = run["to"].at(5, 240);
    EXPECT_PRED1(is_red, paper);
    // More than 200 of the 7200 points must differ from the paper. The line after it demands that
    // nothing else is drawn further down.
    EXPECT_LT(run["to"].crop(0, 40, 240, 30).count(paper), 240 * 30 - 200) << "the greeting is missing";
    EXPECT_EQ(run["to"].crop(0, 70, 640, 400).count(paper), 640 * 400);
    EXPECT_PRED1(is_green, run["pressed"].at(5, 240));

    const Sound second = run.sound_between("from", "to");
    EXPECT_EQ(second.left.size(), 44100u);
    EXPECT_NEAR(sound_pitch(second.left), 440, 2);
}

TEST_F(Dravik, TheKeyboardsJoystickCanChangePorts) {
    script.wait(START_UP);
    // The item is a switch: the first choice moves the joystick to the second port and the next
    // one brings it back.
    for (const char* port : {"second", "first"}) {
        choose(MENU_FLIP_JOYSTICK_PORTS);
        script.press(SDL_SCANCODE_Z, KMOD_NONE, 3).capture(port);
    }
    const Outcome run = program.run({"-j", hello}, script);
    // The program does not react to the second port, so the screen stays red until the joystick
    // returns.
    EXPECT_PRED1(is_red, run["second"].at(5, 240));
    EXPECT_EQ(run["first"].at(5, 240), 0xFFFFFFu);
}

TEST_F(Dravik, ASnapshotInTheMiddleOfACommandFinishesThePictureInANewProcess) {
    constexpr Pixel RED = 0xFF0000, GREEN = 0x00FF00;
    constexpr int SCREEN = 512 * 384;
    install(TYPE_MSX2, msx_own_firmware(TYPE_MSX2, 50, "painter.rom"));
    script.wait(6).capture("saved");
    save_as(MENU_SAVE_SNAPSHOT, "half");
    const Outcome first = program.run({"-Ok4m1"}, script.wait(60).capture("done"));
    // The picture must have been begun but be less than half done, or the snapshot would not fall
    // into the middle of the drawing.
    EXPECT_THAT(first["saved"].count(RED), testing::AllOf(testing::Gt(0), testing::Lt(SCREEN / 2)));
    EXPECT_EQ(first["done"].count(RED), SCREEN);
    EXPECT_EQ(first["done"].at(5, 240), GREEN);

    // An empty configuration makes sure that the 512K and the MSX2 of the second run can come only
    // from the snapshot.
    program.configure("");
    const Outcome second =
        program.run({"-O", "half.stx"}, Script().wait(2).capture("loaded").wait(60).capture("done"));
    // More red than at the time of saving shows that the drawing goes on by itself after loading.
    // The final pictures must then agree in full.
    EXPECT_THAT(second["loaded"].count(RED),
                testing::AllOf(testing::Gt(first["saved"].count(RED)), testing::Lt(SCREEN)));
    EXPECT_EQ(Picture(second["done"]), Picture(first["done"]));
    EXPECT_THAT(second.title(), HasSubstr("512:512K MSX2 PAL"));
}

TEST_F(Dravik, WithoutFirmwareItDoesNotStart) {
    // The firmware of the other two generations stays in the folder and must not be taken instead.
    std::filesystem::remove(program.folder.path("msx.rom"));
    expect_no_firmware({"-m0"});
}

TEST_F(Dravik, AMistakePrintsTheUsage) {
    // Memory sizes end at 6 and generations at 2, so -k7 and -m3 are each one too high.
    expect_usage({"-q", "-k7", "-m3", "-g", ".", "no such file"},
                 {"  -k6\t2048K RAM\n  -m0\tMSX firmware\n"});
}

TEST_F(Dravik, OptionsShapeTheMachine) {
    EXPECT_THAT(title_with({"-k3m1p"}), HasSubstr(":256K MSX2 PAL"));
    EXPECT_EQ(program.setting("misc"), "3");
    program.run({"-KPX"});
    // The three values are joined into one text: bank 0, misc 1 and unit 5.
    EXPECT_EQ(program.setting("bank") + program.setting("misc") + program.setting("unit"), "015");

    write_mega_rom();
    program.configure("");
    script.wait(START_UP).capture("started");
    // 5 is the ASCII 16K mapper in the menu's order, the one that the cartridge needs. The run
    // without the option stays in the loader's endless loop.
    EXPECT_PRED1(is_red, program.run({"-g5", "mega.rom"}, script)["started"].at(5, 240));
    EXPECT_FALSE(is_red(program.run({"mega.rom"}, script)["started"].at(5, 240)));
}

// A list that names the cartridge's mapper ever so far on, past the lines that a real one has.
TEST_F(Dravik, ReadsNoFurtherIntoTheCartridgeListThanItsLines) {
    write_mega_rom();
    const std::string record = program.folder.run("sha1sum mega.rom").substr(0, 40) + " 5";
    // The file is made long without being filled, so it takes hardly any room. The line break
    // before the record makes it a line of its own, which a reader that went all the way would
    // recognise.
    program.folder.run("truncate -s 16G dravik.sha && printf '\\n" + record + "\\n' >>dravik.sha");
    script.wait(START_UP).capture("started");
    const Outcome run = program.run({"mega.rom"}, script);
    std::filesystem::remove(program.folder.path("dravik.sha"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(is_red(run["started"].at(5, 240)));

    // The same record in first place does work, so it was its position and not its form that kept
    // it from being found.
    program.folder.write("dravik.sha", record + "\n");
    EXPECT_PRED1(is_red, program.run({"mega.rom"}, script)["started"].at(5, 240));
}

TEST_F(Dravik, TheConfigurationStartsFromItsDefaultsAndSurvives) {
    install(TYPE_MSX2_PLUS, msx_own_firmware(TYPE_MSX2_PLUS));
    program.run({});
    EXPECT_THAT(configuration(),
                testing::StartsWith("type 2\njoy1 0\nbank 1\nunit 1\nmisc 1\n"
                                    "cmos 00000000000000000000000000A00082F4400000000000000000000\n"
                                    "file \nsnap \ntape \ndisc \nbios \ncart \nrgbs \n"
                                    "vjoy 5251504F1D1B\npalette 2\ncasette 2\ndebug 0\n"));

    // Every value differs from its default, so a line that was not read or not written back would
    // show.
    const std::string changed = "type 0\njoy1 2\nbank 5\nunit 6\nmisc 6\n"
                                "cmos 12345678900000000000000000123456789ABCDEF00000000000301\n"
                                "file /f\nsnap /s\ntape /t\ndisc /d\nbios /b\ncart /c\nrgbs /r\n"
                                "vjoy 040506070809\npalette 4\ncasette 5\ndebug 7\n";
    // A name in capitals, a number beyond the range and a broken hexadecimal text must all leave
    // the good values above them untouched.
    program.configure(changed + "TYPE 3\nbank 7\ncmos 123x00\n");
    EXPECT_THAT(title_with({}), HasSubstr(":1024K MSX PAL"));
    EXPECT_THAT(configuration(), testing::StartsWith(changed));
}

TEST_F(Dravik, TheMenuSavesAndLoadsSnapshots) {
    script.wait(START_UP);
    save_as(MENU_SAVE_SNAPSHOT, "first");
    script.press(SDL_SCANCODE_SPACE, KMOD_NONE, 3);
    // This overwrites the red snapshot with a green one under the same name. Were it saved
    // elsewhere or not at all, the loads below would bring back red.
    choose(MENU_SAVE_LAST_SNAPSHOT);
    for (const int load : {MENU_LOAD_LAST_SNAPSHOT, MENU_LOAD_SNAPSHOT}) {
        choose(MENU_RESET);
        // Five frames after a reset the cartridge has not started yet, so a green screen can come
        // only from the snapshot.
        script.wait(5);
        choose(load);
        // This item opens a dialog, and the line break accepts the file that it offers.
        if (load == MENU_LOAD_SNAPSHOT) script.type("\n");
        script.wait(5).capture(std::to_string(load));
    }
    const Outcome run = program.run({hello}, script);
    // With no captures the loop below would pass without checking anything.
    ASSERT_EQ(run.captures.size(), 2u);
    for (const auto& [name, window] : run.captures) EXPECT_PRED1(is_green, window.at(5, 240));
    EXPECT_THAT(program.setting("snap"), EndsWith("/first.stx"));
}

TEST_F(Dravik, MediaAreMarkedWhileTheyAreIn) {
    program.install(hello, "z.rom");
    constexpr int B = MENU_SHIFT;
    // The rows depend on their order: one without a name takes the file that an earlier row has
    // made. Shift addresses the other drive, and both drives share one setting for the last disc.
    try_media({}, {
                      {MENU_CREATE_DISC, MENU_REMOVE_DISC, "a", "disc", "/a.dsk"},
                      {MENU_INSERT_DISC | B, MENU_REMOVE_DISC | B, nullptr, "disc", "/a.dsk"},
                      {MENU_CREATE_DISC | B, MENU_REMOVE_DISC | B, "b", "disc", "/b.dsk"},
                      {MENU_INSERT_DISC, MENU_REMOVE_DISC, nullptr, "disc", "/b.dsk"},
                      {MENU_RECORD_TAPE, MENU_REMOVE_TAPE, "c", "tape", "/c.csw"},
                      {MENU_INSERT_TAPE, MENU_REMOVE_TAPE, nullptr, "tape", "/c.csw"},
                      {MENU_INSERT_CARTRIDGE, MENU_REMOVE_CARTRIDGE, nullptr, "cart", "/z.rom"},
                      {MENU_PRINTER, MENU_PRINTER, "d", nullptr, nullptr},
                  });
}

TEST_F(Dravik, TheTapeBrowserWindsToEachBlockOfACasFile) {
    install(TYPE_MSX2_PLUS, msx_own_firmware(TYPE_MSX2_PLUS));
    // The eight bytes are the mark that begins each block of a CAS file, so the joined text holds
    // two blocks to wind to.
    const std::string block = "\x1F\xA6\xDE\xBA\xCC\x13\x7D\x74" + std::string(16 * KB, 'U');
    program.folder.write("a.cas", block + block);
    try_tape_browser({"-Z", "a.cas"});
}

TEST_F(Dravik, TheMenuPatchesTheCartridgeAndChangesThePalette) {
    // The colour that the cartridge paints first becomes number 5, and that is given another shade.
    const Bytes image = read_file(hello);
    // The sequence is LD B,0x18 and LD C,7, a value for register 7 of the VDP. One byte further
    // lies the value itself, whose low half is the border's colour.
    const char operand =
        char(std::ranges::search(image, Bytes{0x06, 0x18, 0x0E, 7}).begin() - image.begin() + 1);
    // An IPS record has three bytes of offset, two of length and then the data: here one byte, 5.
    // The lengths are given because the texts contain zeros, and the offset must fit into its
    // lowest byte.
    program.folder.write("a.ips", std::string("PATCH\0\0", 7) + operand + std::string("\0\1\5EOF", 6));
    std::string palette;
    // All other colours are black, so the shade expected below needs the patch and the palette to
    // work together.
    for (int colour = 1; colour < 16; ++colour) palette += colour == 5 ? "12 34 56\n" : "0 0 0\n";
    program.folder.write("a.vpl", palette);
    program.install(hello, "z.rom");

    // The last file offered is chosen, and z.rom sorts behind the firmware files. The cartridge
    // has to be in before it can be patched.
    open_last(MENU_OPEN_ANY);
    open_last(MENU_PATCH_CARTRIDGE);
    open_last(MENU_CUSTOM_PALETTE);
    script.wait(START_UP).capture("custom");
    choose(MENU_RESET_PALETTE);
    const Outcome run = program.run({"-m0"}, script.wait(2).capture("reset"));
    EXPECT_EQ(run["custom"].at(5, 240), 0x123456u);
    EXPECT_EQ(run["reset"].at(5, 240), 0x514BFBu);
    EXPECT_THAT(program.setting("rgbs"), EndsWith("/a.vpl"));
}

TEST_F(Dravik, ChosenFirmwareChangesTheModelAndTheRate) {
    program.folder.write("z.rom", msx_free_firmware(TYPE_MSX, 60));
    open_last(MENU_FIRMWARE);
    // The chosen firmware runs at 60 Hz, so 60 frames are one second of sound.
    const Outcome run = program.run({}, script.wait(10).capture("from").wait(60).capture("to"));
    EXPECT_THAT(run.title(), HasSubstr("MSX JPN"));
    EXPECT_EQ(run.sound_between("from", "to").left.size(), 44100u);
    EXPECT_THAT(program.setting("bios"), EndsWith("/z.rom"));
    EXPECT_EQ(program.setting("type"), "0");
}

TEST_F(Dravik, AFileThatIsRefusedHoldsTheMachineUntilTheBoxIsClosed) {
    for (const char* name : {"z.rom", "z.ips", "z.vpl"}) program.folder.write(name, "nothing");
    for (const int code : {MENU_INSERT_CARTRIDGE, MENU_PATCH_CARTRIDGE, MENU_FIRMWARE, MENU_CUSTOM_PALETTE}) {
        // Each round needs a fresh script, or the steps of the one before would be played again.
        script = {};
        script.wait(START_UP);
        open_last(code);
        script.capture("box").wait(20).capture("later").type("\n").wait(3).capture("closed");
        const Outcome run = program.run({program.install(hello, "game.rom")}, script);
        // The script waits for 20 more frames while the box is open, and the machine must not
        // advance by one of them.
        EXPECT_EQ(run["later"].frames, run["box"].frames) << std::hex << code;
        EXPECT_PRED1(is_red, run["closed"].at(5, 240));
    }
}

TEST_F(Dravik, TheDebuggerEditsSearchesAndSavesVideoRam) {
    const auto output = [&](const std::string& name) {
        // The 3 is the number of bytes written, so each file holds just the three at the cursor.
        script.type("o3\n").press(SDL_SCANCODE_END).type("\n" + name + "\n");
    };
    script.wait(START_UP).press(SDL_SCANCODE_F9);
    script.type("\t\tge000\n010203mge000\n78797a"); // first in the processor's RAM, then "xyz" in the VDP's
    // The search starts from address 0 and finds the small letters by capitals, so it ignores
    // case.
    script.type("g0\nsXYZ\n");
    output("found");
    script.type("m");
    output("ram");
    script.type("mwg1e000\ni").press(SDL_SCANCODE_END).type("\n"); // "ram" into the half that is not dumped
    output("upper");
    // 0xE000 and 0x1E000 differ only in the half of the video RAM. That "xyz" is still here shows
    // that loading into the upper half left the lower one alone.
    script.type("ge000\n");
    output("lower");

    program.run({}, script);
    EXPECT_EQ(read_text(program.folder.path("found")), "xyz");
    EXPECT_EQ(read_file(program.folder.path("ram")), (Bytes{1, 2, 3}));
    EXPECT_EQ(read_file(program.folder.path("upper")), (Bytes{1, 2, 3}));
    EXPECT_EQ(read_text(program.folder.path("lower")), "xyz");
}

} // namespace
