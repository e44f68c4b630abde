// ambrel as its user meets it: the test card, the command line, the configuration file and the dialogs.
#include <set>

#include "framework/helpers/byte_order.h"
#include "machines/cpc/menu.h"
#include "tests/machines/cpc/cpc.h"
#include "tests/machines/program_user.h"

namespace {

using testing::HasSubstr;

constexpr int CARD_DRAWN = 100; // frames

class Ambrel : public ProgramUser {
protected:
    // The test card takes the place of the 6128's firmware, so a plain start runs it.
    Ambrel() : ProgramUser("ambrel", session_menudata()) {
        program.install(program_path("cpc/test_card.rom"), "cpc6128.rom");
    }
};

TEST_F(Ambrel, TheTestCardShowsAllColoursAndSoundsAnA) {
    // The key stays down to the end. The first 5 frames let the note begin, so that the pitch is
    // taken from 25 frames of steady sound.
    script.wait(CARD_DRAWN).down(SDL_SCANCODE_A).wait(5).capture("from").wait(25).capture("to");
    const Outcome run = program.run({"-O"}, script);
    const std::vector<Pixel> bars = run["to"].crop(64, 172, 640, 76).pixels;
    // Three levels each of red, green and blue make 3 * 3 * 3 = 27 colours.
    EXPECT_EQ(std::set(bars.begin(), bars.end()).size(), 27u);
    EXPECT_NEAR(sound_pitch(run.sound_between("from", "to").left), 439.4, 1);
}

TEST_F(Ambrel, TheHostsKeysLightTheKeysInTheirPlaces) {
    using Row = std::vector<SDL_Scancode>;
    // The order matters: each list runs from left to right as the card draws its keys, and the
    // lists run from top to bottom.
    const Row rows[] = {
        {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
         SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0, SDL_SCANCODE_MINUS,
         SDL_SCANCODE_EQUALS, SDL_SCANCODE_DELETE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_KP_7,
         SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9},
        {SDL_SCANCODE_TAB, SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
         SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P,
         SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_4,
         SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6},
        {SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F,
         SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L,
         SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_KP_1,
         SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3},
        {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V, SDL_SCANCODE_B,
         SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH,
         SDL_SCANCODE_GRAVE, SDL_SCANCODE_KP_0, SDL_SCANCODE_UP, SDL_SCANCODE_KP_PERIOD},
        {SDL_SCANCODE_LCTRL, SDL_SCANCODE_INSERT, SDL_SCANCODE_SPACE, SDL_SCANCODE_KP_ENTER,
         SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT},
    };
    script.wait(CARD_DRAWN);
    // Each capture is named after its key's number, by which the checks below find it. The key is
    // released after its capture, so that the next one lights alone.
    for (const Row& row : rows)
        for (const SDL_Scancode key : row) script.down(key).wait(5).capture(std::to_string(key)).up(key);
    const Outcome run = program.run({"-O"}, script);

    for (const Row& row : rows) {
        std::ptrdiff_t before = 0;
        for (const SDL_Scancode key : row) {
            constexpr Pixel LIT = 0xFFFF00;
            // A strip one pixel high across the tops of the row's keys; the rows are 20 lines
            // apart, so the third is read at 376 + 2 * 20 = 416.
            const auto tops = run[std::to_string(key)].crop(0, 376 + 20 * int(&row - rows), 768, 1).pixels;
            // If nothing is lit, find() returns the end and the place is 768, which the upper
            // bound rejects. A key that lights at or before its predecessor's place fails the
            // lower bound.
            const std::ptrdiff_t place = std::ranges::find(tops, LIT) - tops.begin();
            EXPECT_THAT(place, testing::AllOf(testing::Gt(before), testing::Lt(768))) << key;
            before = place;
        }
    }
}

TEST_F(Ambrel, WithoutFirmwareOnlyACartridgeStarts) {
    expect_no_firmware({"-m0"});

    // The cartridge is a Plus firmware under another name, and it turns the machine into a Plus
    // even when the test card is given too.
    program.folder.write("game.crt", cpc_firmware(TYPE_PLUS));
    EXPECT_THAT(title_with({program_path("cpc/test_card.rom"), "game.crt"}), HasSubstr("ASIC3"));
    EXPECT_THAT(title_with({program_path("cpc/test_card.rom")}), HasSubstr("CRTC0"));
}

TEST_F(Ambrel, AMistakePrintsTheUsage) {
    // -k7 is one past the last size. The expected texts run across neighbouring options, so they
    // also fix the order in which the usage lists them.
    expect_usage({"-q", "-m4", "-g5", "-k7", "no such file"},
                 {"  -J\tdisable joystick\n  -k0\t64K RAM\n", "  -k6\t2112K RAM\n  -m0\t464 firmware\n"});
}

TEST_F(Ambrel, OptionsShapeTheMachine) {
    program.folder.write("cpcplus.rom", cpc_firmware(TYPE_PLUS));
    // Letters can share one dash, and a digit belongs to the letter before it: this is -k5, -g2
    // and -P. The capital P turns "play" off, and the small one below turns it on.
    EXPECT_THAT(title_with({"-k5g2P"}), HasSubstr("64:1088K CRTC2"));
    EXPECT_EQ(program.setting("play"), "0");
    EXPECT_THAT(title_with({"-Kp", "-m3"}), HasSubstr("64:64K ASIC3"));
    EXPECT_EQ(program.setting("play"), "1");
}

TEST_F(Ambrel, TheConfigurationStartsFromItsDefaultsAndSurvives) {
    program.run({});
    EXPECT_THAT(configuration(), testing::StartsWith("type 2\ncrtc 1\nbank 1\nunit 1\nmisc 1\nplay 1\n"
                                                     "file \nsnap \ntape \ndisc \nbios \ncart \n"
                                                     "vjoy 5251504F1D1B\npalette 2\ncasette 2\ndebug 0\n"));

    // The changed configuration asks for type 1, which needs this firmware to start.
    program.folder.write("cpc664.rom", cpc_firmware(TYPE_664));
    const std::string changed = "type 1\ncrtc 4\nbank 6\nunit 6\nmisc 2\nplay 2\n"
                                "file /f\nsnap /s\ntape /t\ndisc /d\nbios /b\ncart /c\n"
                                "vjoy 040506070809\npalette 4\ncasette 5\ndebug 7\n";
    // The added lines must all be ignored: a name in capitals, two values past their ranges and a
    // vjoy one digit short. They come after the good lines, so any that was accepted would replace
    // a good value and show in the saved file.
    program.configure(changed + "TYPE 4\ncrtc 5\nbank 7\nvjoy 01020304050\n");
    EXPECT_THAT(title_with({}), HasSubstr("64:2112K CRTC4"));
    EXPECT_THAT(configuration(), testing::StartsWith(changed));
}

TEST_F(Ambrel, MediaAreMarkedWhileTheyAreIn) {
    Bytes card(BANK_SIZE);
    mputmmmm(card, 0, 0xFDFDFD77);
    program.folder.write("z.des", card);
    program.folder.write("z.cdt", std::string_view("ZXTape!\x1A\x01\x14\x20\x01\x01"));
    constexpr int B = MENU_SHIFT;
    // The rows depend on their order. Those without a name open a file that exists already, and
    // the one expected is the last by name: a.dsk while it is the only disc, b.dsk once that has
    // been created. The printer has one item that both opens and closes it, and no setting to
    // compare.
    try_media({}, {
                      {MENU_CREATE_DISC, MENU_REMOVE_DISC, "a", "disc", "/a.dsk"},
                      {MENU_INSERT_DISC | B, MENU_REMOVE_DISC | B, nullptr, "disc", "/a.dsk"},
                      {MENU_CREATE_DISC | B, MENU_REMOVE_DISC | B, "b", "disc", "/b.dsk"},
                      {MENU_INSERT_DISC, MENU_REMOVE_DISC, nullptr, "disc", "/b.dsk"},
                      {MENU_INSERT_TAPE, MENU_REMOVE_TAPE, nullptr, "tape", "/z.cdt"},
                      {MENU_RECORD_TAPE, MENU_REMOVE_TAPE, "c", "tape", "/c.csw"},
                      {MENU_INSERT_CARTRIDGE, MENU_REMOVE_CARTRIDGE, nullptr, "cart", "/z.des"},
                      {MENU_OPEN_ANY, MENU_REMOVE_CARTRIDGE, nullptr, "file", "/z.des"},
                      {MENU_PRINTER, MENU_PRINTER, "d", nullptr, nullptr},
                  });
}

TEST_F(Ambrel, TheMenuChoosesFirmwareAndBringsBackSnapshots) {
    program.folder.write("z.ini", std::string_view("bank=3\n"));
    script.wait(CARD_DRAWN).capture("saved");
    save_as(MENU_SAVE_SNAPSHOT, "first");
    for (const int load : {MENU_LOAD_LAST_SNAPSHOT, MENU_LOAD_SNAPSHOT}) {
        // The new firmware restarts the machine, and 3 frames are too few for the card to be drawn
        // again. The "reset" picture therefore differs from the saved one, which proves that the
        // snapshot, and not the restart, brings the card back.
        open_last(MENU_FIRMWARE);
        script.wait(3).capture("reset");
        choose(load);
        // This item opens a dialog that has to be confirmed, while the last snapshot loads without
        // one.
        if (load == MENU_LOAD_SNAPSHOT) script.type("\n");
        script.wait(15).capture(std::to_string(load));
    }
    const Outcome run = program.run({"-O"}, script.wait(50));
    // The 320K come from bank=3 in the firmware's file and are still there after the snapshots
    // have been loaded.
    EXPECT_THAT(run.title(), HasSubstr("64:320K"));
    for (const auto& [name, window] : run.captures)
        EXPECT_EQ(window.pixels == run["saved"].pixels, name != "reset") << name;
}

} // namespace
