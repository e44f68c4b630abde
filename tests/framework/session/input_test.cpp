// The host's keys, mouse, joystick and dropped files on their way to the machine.
#include <gmock/gmock.h>

#include "framework/session/menu_codes.h"
#include "tests/framework/machine/menu_text.h"
#include "tests/support/program.h"

using testing::StartsWith;

namespace {

// The machine's report of these states of its key row and its joystick.
std::string keys(std::initializer_list<const char*> states) {
    // For "81 00" this gives the line "keys 81 00", in the form in which the testbed prints it.
    std::string text;
    for (const char* state : states) text += std::string("keys ") + state + "\n";
    return text;
}

TEST(Keyboard, ReachesTheMatrixUnlessAltOrTheDebuggerTakesIt) {
    Script script;
    script.down(SDL_SCANCODE_A).press(SDL_SCANCODE_SPACE).press(SDL_SCANCODE_Z, KMOD_ALT);
    // Codes from 256 up must not reach the matrix: cut to 8 bits, the first one would look like Z.
    script.press(SDL_Scancode(256 + SDL_SCANCODE_Z)).press(SDL_Scancode(511));
    // A is released while the debugger has the keyboard. The machine must still see it go up, or
    // the key would stay down after the return.
    script.press(SDL_SCANCODE_F9).press(SDL_SCANCODE_UP).up(SDL_SCANCODE_A).press(SDL_SCANCODE_F9);
    // Z is never released here. The last "00 00" comes from the loss of focus alone.
    script.down(SDL_SCANCODE_Z).wait(1).window_event(SDL_WINDOWEVENT_FOCUS_LOST).wait(1);
    EXPECT_EQ(Program("testbed").run({}, script).output, keys({"81 00", "01 00", "00 00", "02 00", "00 00"}));
}

TEST(KeyboardJoystick, TakesItsKeysFromTheMatrixAndCancelsOpposites) {
    Script script;
    // Up is 01 and Z is 10 in the joystick byte. Adding Down clears both directions and leaves 10.
    // The key row stays 00, although Z would otherwise set 02 there.
    script.down(SDL_SCANCODE_UP).down(SDL_SCANCODE_Z).wait(2).down(SDL_SCANCODE_DOWN).wait(2);
    script.up(SDL_SCANCODE_UP).down(SDL_SCANCODE_X).wait(2);
    EXPECT_EQ(Program("testbed").run({"-j"}, script).output, keys({"00 11", "00 10", "00 32"}));
    // In the small build X adds no second button, so the last state is 12 and not 32.
    EXPECT_EQ(Program("testbed_small").run({"-j"}, script).output, keys({"00 11", "00 10", "00 12"}));
}

TEST(KeyboardJoystick, IsRedefinedWhollyOrNotAtAll) {
    Program program("testbed");
    // Two of six keys are given before Escape, and the old six must all remain.
    program.run(
        {}, Script().choose(testbed_menu(), MENU_REDEFINE_JOYSTICK).type("ab").press(SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(program.setting("vjoy"), "5251504F1D1B");
    // The first key is held until it repeats.
    program.run({},
                Script().choose(testbed_menu(), MENU_REDEFINE_JOYSTICK).down(SDL_SCANCODE_A).type("abcdef"));
    // Six different codes in the order typed: the repeats of the held key did not fill a second
    // place.
    EXPECT_EQ(program.setting("vjoy"), "040506070809");
    // C was the third key given, and the third place is Left, 04.
    EXPECT_EQ(program.run({"-j"}, Script().down(SDL_SCANCODE_C).wait(2)).output, keys({"00 04"}));
}

TEST(Joystick, HasAThresholdAndFourButtons) {
    Program program("testbed");
    program.host.stick = HostStick::JOYSTICK;
    Script script;
    // The values at the threshold itself still count as the centre, and the third axis is ignored,
    // so nothing is reported yet.
    script.joystick_axis(0, -16384).joystick_axis(1, 16383).joystick_axis(2, 32767).wait(2);
    // Buttons past the fourth must not show up as other bits.
    script.joystick_button(4, true).joystick_button(28, true).joystick_button(255, true).wait(2);
    // One step further than before on the first axis gives Left, 04, and on the second gives Down,
    // 02: together 06.
    script.joystick_axis(0, -16385).joystick_axis(1, 16384).wait(2);
    script.joystick_axis(0, 32767).joystick_axis(1, -32768).joystick_button(3, true).wait(2);
    script.joystick_axis(0, 0).joystick_button(3, false).wait(2);
    EXPECT_EQ(program.run({}, script).output, keys({"00 06", "00 89", "00 01"}));
    EXPECT_EQ(program.run({"-J"}, script).output, "");
}

TEST(Joystick, AControllerUsesItsOwnButtonsOnly) {
    Program program("testbed");
    program.host.stick = HostStick::CONTROLLER;
    Script script;
    // Neither the raw joystick button nor Start may be reported when the stick is a controller.
    script.joystick_button(0, true).controller_button(SDL_CONTROLLER_BUTTON_START, true).wait(2);
    script.controller_button(SDL_CONTROLLER_BUTTON_B, true).controller_axis(1, -20000).wait(2);
    // B goes up, but the axis is still held: Up, 01, and Right from the pad, 08, make 09.
    script.controller_button(SDL_CONTROLLER_BUTTON_B, false);
    script.controller_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true).wait(2);
    EXPECT_EQ(program.run({}, script).output, keys({"00 21", "00 09"}));
}

TEST(Mouse, AimsTheLightGunInViewPixelsAtAnyZoom) {
    Script script;
    // At zoom 2 the picture has margins of 32 and 14 in this window, so the click lands on view
    // pixel 300, 200. A view 768 wide has bars of 96 pixels, and 300 falls into the fourth,
    // FF0000.
    script.window_size(1600, 1100).wait(2).click(32 + 2 * 300, 14 + 2 * 200);
    EXPECT_EQ(Program("testbed").run({}, script).output, "gun 300 200 FF0000\n");
    EXPECT_EQ(Program("testbed_small").run({}, script).output, "");
}

// The program reports each frame in which the trigger is held.
TEST(Mouse, LetsGoOfTheTriggerInTheDebuggerInADialogAndWhenTheWindowLosesFocus) {
    Script script;
    // This click happens wholly in the debugger and must not be reported.
    script.wait(2).press(SDL_SCANCODE_F9).click(300, 200).press(SDL_SCANCODE_F9).wait(3);
    // One frame passes with the trigger held, which gives the first line. The button goes up while
    // the dialog is open, and the three frames afterwards must stay silent.
    script.button(300, 200, true).wait(1).press(SDL_SCANCODE_F1).button(300, 200, false).wait(3);
    // Here no release arrives at all. Losing the focus has to end the shot after its one frame.
    script.button(300, 200, true).wait(1).window_event(SDL_WINDOWEVENT_FOCUS_LOST).wait(3);
    EXPECT_EQ(Program("testbed").run({}, script).output, "gun 300 200 FF0000\ngun 300 200 FF0000\n");
}

TEST(DroppedFile, IsOpenedUnlessItsNameDoesNotFit) {
    Program program("testbed");
    const std::string path = program.folder.write("game.bin", "");
    EXPECT_EQ(program.run({}, Script().drop(path)).output, "open " + path + "\n");

    // The second name is too long. The machine gets an empty path, not a cut one and not the one
    // opened before.
    const Outcome run = program.run({}, Script().drop(path).drop(std::string(640, '/')));
    EXPECT_EQ(run.output, "open " + path + "\nopen \n");
}

TEST(DroppedFile, HeedsTheShiftKeyAndNotTheLastMenuItem) {
    const Program program("testbed");
    EXPECT_EQ(program.run({}, Script().down(SDL_SCANCODE_RSHIFT).drop("a")).output, "dropped with Shift\n");

    // "0% stereo" has the Shift bit in its code, and no key event follows the choice.
    Script script;
    script.press(SDL_SCANCODE_F10)
        .press(SDL_SCANCODE_RIGHT)
        .press(SDL_SCANCODE_RIGHT)
        .press(SDL_SCANCODE_RIGHT);
    script.type("0").down(SDL_SCANCODE_RETURN).drop("a");
    EXPECT_EQ(program.run({}, script).output, "open a\n");
    // Shows that the menu item was really chosen; otherwise the drop would prove nothing about its
    // code.
    EXPECT_EQ(program.setting("hardaudio"), "0");
}

TEST(Title, IsCutToFit) {
    Program program("testbed");
    // The long file name pushes the title past its limit. The start with the program's name must
    // survive the cut.
    program.configure("file " + std::string(630, 'x'));
    const std::string title = program.run({}, Script().wait(1)).title();
    EXPECT_THAT(title, StartsWith("testbed "));
    EXPECT_EQ(title.size(), 639u);
}

} // namespace
