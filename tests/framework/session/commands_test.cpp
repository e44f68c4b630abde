// The commands that all programs share, seen through the settings that they leave in the configuration file.
#include <gmock/gmock.h>

#include "framework/session/menu_codes.h"
#include "tests/framework/machine/menu_text.h"
#include "tests/support/program.h"

namespace {

// Picks the item by its code in the testbed's own menu, so the tests do not depend on where it
// stands there.
Script menu(int code) {
    return Script().choose(testbed_menu(), code);
}

Script key(SDL_Scancode scancode, int modifiers = KMOD_NONE) {
    return Script().press(scancode, modifiers);
}

// What a command makes of one key of the configuration file.
struct Change {
    Script command;
    std::string key, from, to;
    // True where the setting must keep its old value while a film is being recorded.
    bool frozen_by_film = false;
};

// Some keys hold several settings in one number, and a command may change only its own part.
// Filter 2 turns softaudio 4 into 6 and keeps the 4; surround turns 1 into 5 and keeps the 1. F11
// goes round at the end of its range, from palette 4 to 0, and with Shift from 0 to 4. In the last
// row a Ctrl-F12 comes first, and the choice that made 6 of 2 one row above now leaves the 2
// alone.
std::vector<Change> changes() {
    return {
        {menu(MENU_AUDIO_FILTER + 2), "softaudio", "4", "6"},
        {menu(MENU_SURROUND), "softaudio", "1", "5"},
        {menu(MENU_AUDIO_ACCELERATION + 1), "safeaudio", "3", "2"},
        {menu(MENU_STEREO + 1), "hardaudio", "3", "1", true},
        {key(SDL_SCANCODE_F4, KMOD_SHIFT), "hardaudio", "3", "0", true},
        {menu(MENU_STATUS), "info", "1", "0"},
        {key(SDL_SCANCODE_F9, KMOD_SHIFT), "info", "2", "3"},
        {menu(MENU_Y_MASKING), "softvideo", "4", "5", true},
        {menu(MENU_X_MASKING), "softvideo", "3", "1", true},
        {menu(MENU_X_BLENDING), "softvideo", "1", "5"},
        {menu(MENU_Y_BLENDING), "zoomvideo", "0", "1"},
        {menu(MENU_GIGASCREEN), "hardvideo", "2", "3"},
        {menu(MENU_FINE_GIGASCREEN), "safevideo", "1", "3"},
        {menu(MENU_FINE_X_BLENDING), "safevideo", "1", "5"},
        {menu(MENU_BLITTER), "safevideo", "1", "0"},
        {menu(MENU_ZOOM + 1), "zoomvideo", "0", "2"},
        {menu(MENU_PALETTE + 3), "palette", "2", "3"},
        {key(SDL_SCANCODE_F11), "palette", "4", "0"},
        {key(SDL_SCANCODE_F11, KMOD_SHIFT), "palette", "0", "4"},
        {menu(MENU_SCANLINES + 1), "hardvideo", "1", "3", true},
        {key(SDL_SCANCODE_F11, KMOD_CTRL), "hardvideo", "6", "1", true},
        {key(SDL_SCANCODE_F11, KMOD_CTRL | KMOD_SHIFT), "softvideo", "7", "0", true},
        {menu(MENU_HIGH_RESOLUTION), "film", "2", "3", true},
        {menu(MENU_HIGH_FRAMERATE), "film", "2", "0", true},
        {menu(MENU_HIGH_WAVEDEPTH), "film", "2", "6", true},
        {key(SDL_SCANCODE_F12, KMOD_CTRL).choose(testbed_menu(), MENU_HIGH_WAVEDEPTH), "film", "2", "2"},
    };
}

// `script` runs before the command and can prepare a state, such as a running film. The value is
// read from the configuration after the program has ended, so this also covers the saving.
std::string setting_after(const Change& change, Script script) {
    Program program("testbed");
    program.configure(change.key + " " + change.from);
    // Only the events of the command are appended; its steps of other kinds are left out.
    for (const ScriptStep& step : change.command.steps())
        if (step.kind == ScriptStep::EVENT) script.event(step.event);
    program.run({}, script);
    return program.setting(change.key);
}

TEST(Commands, ChangeTheirSettings) {
    for (const Change& change : changes())
        EXPECT_EQ(setting_after(change, {}), change.to) << change.key << " " << change.from;
}

TEST(Commands, LeaveTheFormatOfARunningFilmAlone) {
    for (const Change& change : changes())
        EXPECT_EQ(setting_after(change, key(SDL_SCANCODE_F12, KMOD_SHIFT)),
                  change.frozen_by_film ? change.from : change.to)
            << change.key << " " << change.from;
}

TEST(Commands, FrameskipStaysWithinItsRange) {
    // Counts the pictures presented during 48 frames. As 2 and 16 both divide 48, the count is
    // exact wherever the window begins: 24 means every second frame, 3 every sixteenth.
    const auto presented_of_48 = [](Script script) {
        const Outcome run =
            Program("testbed").run({}, script.wait(20).capture("from").wait(48).capture("to"));
        return run["to"].presented - run["from"].presented;
    };
    EXPECT_EQ(presented_of_48(key(SDL_SCANCODE_KP_MINUS).press(SDL_SCANCODE_KP_PLUS, KMOD_CTRL)), 24u);
    EXPECT_EQ(presented_of_48(key(SDL_SCANCODE_KP_MULTIPLY).press(SDL_SCANCODE_KP_PLUS, KMOD_SHIFT)), 3u);
    EXPECT_EQ(presented_of_48(key(SDL_SCANCODE_KP_MULTIPLY).press(SDL_SCANCODE_KP_DIVIDE)), 48u);
}

TEST(Commands, TheDebuggerEndsAPauseAndCannotBePaused) {
    // Pause, into the debugger, Pause again, and out. If either pause were still in force, the 10
    // frames below would not all be presented.
    Script script =
        key(SDL_SCANCODE_PAUSE).press(SDL_SCANCODE_F9).press(SDL_SCANCODE_PAUSE).press(SDL_SCANCODE_F9);
    const Outcome run = Program("testbed").run({}, script.capture("from").wait(10).capture("to"));
    EXPECT_EQ(run["to"].presented - run["from"].presented, 10u);
}

TEST(Commands, MarkTheirItemsAsTheSettingsWould) {
    // Opens the menu three places to the right of the first and captures it, after running
    // `script` under the given settings. The option -m0 keeps the growing strip away, without
    // which no two captures could be compared by their pixels.
    const auto audio_menu = [](const char* settings, Script script) -> Picture {
        Program program("testbed");
        program.configure(settings);
        script.wait(3).press(SDL_SCANCODE_F10);
        for (int step = 0; step < 3; ++step) script.press(SDL_SCANCODE_RIGHT);
        return program.run({"-Om0"}, script.capture("it"))["it"];
    };
    const Picture plain = audio_menu("", {});
    for (const auto& [code, settings] :
         {std::pair{MENU_SURROUND, "softaudio 4"}, {MENU_STEREO, "hardaudio 0"}}) {
        const Picture chosen = audio_menu("", menu(code));
        // Without this check the test would also pass if neither the command nor the setting
        // changed the menu.
        EXPECT_NE(chosen, plain);
        EXPECT_EQ(chosen, audio_menu(settings, {}));
    }
}

TEST(Commands, ExitEndsTheProgram) {
    // The capture comes after the quit, so it must never be taken.
    const Outcome run = Program("testbed").run({}, menu(MENU_QUIT).capture("too late"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.captures.empty());
}

TEST(WriteBack, AFailureIsShownAfterTheCommandOrPrintedAtExit) {
    Program program("testbed");
    // -x marks the disc as changed, and writing it back fails. C1 selects a palette, and finding
    // it in the configuration afterwards proves that the failure did not keep the settings from
    // being saved.
    const Outcome at_exit = program.run({"-xC1"});
    EXPECT_EQ(at_exit.output, "error: Cannot save disc!\n");
    EXPECT_EQ(at_exit.exit_code, 1);
    EXPECT_EQ(program.setting("palette"), "1") << "the shutdown was cut short";

    Script script;
    // Ctrl-F7 ejects the disc, which fails to be written back and brings up a box. Return has to
    // remove it without a trace, so the pictures before and after must be equal.
    script.wait(3).capture("before").press(SDL_SCANCODE_F7, KMOD_CTRL).capture("box");
    const Outcome told = program.run({"-xOm0"}, script.press(SDL_SCANCODE_RETURN).capture("after"));
    const Picture& before = told["before"];
    EXPECT_NE(before, told["box"]);
    EXPECT_EQ(before, told["after"]);
    // A failure that was shown in the box must not be printed or change the exit code as well.
    EXPECT_EQ(told.output, "");
    EXPECT_EQ(told.exit_code, 0);
}

} // namespace
