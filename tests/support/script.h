// What the user does during a run of a program: keys, mouse, joystick and waits, counted in frames.
//     Script().wait(100).type("print 6*7\n").wait(10).capture("answer").press(SDL_SCANCODE_F12)
// When the script ends the window is closed. While the program is paused or in a dialog, waits pass at once.
#pragma once

#include <string_view>
#include <vector>

#include "tests/support/script_step.h"

class Script {
public:
    Script& wait(int frames);

    // Keeps the window's pixels and the host's counters under this name.
    Script& capture(std::string_view name);

    // ---- Keyboard. Modifiers are KMOD_SHIFT, KMOD_CTRL and KMOD_ALT; their own keys are pressed first.

    Script& down(SDL_Scancode key); // twice in a row is the keyboard's repeat
    Script& up(SDL_Scancode key);

    // Holds a key for some frames, and waits as long again after it.
    Script& press(SDL_Scancode key, int modifiers = KMOD_NONE, int frames = 1);

    // Types ASCII on a US keyboard, with the text events that go with the keys. "\n" is Return.
    Script& type(std::string_view text, int frames_per_key = 3);

    // The text event alone, for one UTF-8 character.
    Script& character(std::string_view utf8);

    // Opens the menu bar and walks to the item with this code in the program's menu text.
    Script& choose(std::string_view menu_text, int code);

    // ---- Mouse, in window pixels

    Script& move(int x, int y);
    Script& button(int x, int y, bool pressed, int which = SDL_BUTTON_LEFT);
    Script& click(int x, int y, int which = SDL_BUTTON_LEFT);
    Script& wheel(int upwards);

    // ---- Joystick and game controller; HostSetup tells which is plugged in

    Script& joystick_axis(int axis, int value);
    Script& joystick_button(int button, bool pressed);
    Script& controller_axis(int axis, int value);
    Script& controller_button(SDL_GameControllerButton button, bool pressed);

    // ---- Desktop

    Script& drop(std::string_view path);
    Script& window_event(SDL_WindowEventID what);
    Script& window_size(int width, int height); // as a window manager would impose it
    Script& event(const SDL_Event& any);

    // From here on the host needs this long for each frame. It starts out infinitely fast.
    Script& frame_cost(int milliseconds);

    const std::vector<ScriptStep>& steps() const { return list; }

private:
    Script& add(ScriptStep step, std::string_view text = {});
    Script& key_event(SDL_Scancode key, bool pressed);

    std::vector<ScriptStep> list;
    u16 modifiers_held = KMOD_NONE;
    SDL_Scancode last_held = SDL_SCANCODE_UNKNOWN;
};
