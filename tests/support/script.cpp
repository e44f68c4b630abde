/*
 * Builds the list of steps that the host will play; nothing is sent while a script is being
 * written. Methods return the script itself so that calls chain, and all of them end in add(), the
 * one place where the list grows. Key events go through key_event, which remembers modifiers and
 * the last key pressed, so each event depends on the calls before it. press, type and choose are
 * made of these smaller steps.
 */
#include "tests/support/script.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

struct Modifier {
    SDL_Scancode key;
    u16 bit;
};

// The left ones come first: those are the ones that press() uses.
constexpr Modifier MODIFIERS[] = {
    {SDL_SCANCODE_LCTRL, KMOD_LCTRL}, {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT}, {SDL_SCANCODE_LALT, KMOD_LALT},
    {SDL_SCANCODE_RCTRL, KMOD_RCTRL}, {SDL_SCANCODE_RSHIFT, KMOD_RSHIFT}, {SDL_SCANCODE_RALT, KMOD_RALT},
};
// KMOD_SHIFT and its like hold the bits of both sides; searching the left keys alone presses one
// key for them, not two.
constexpr std::span<const Modifier> LEFT_MODIFIERS(MODIFIERS, 3);

// The keys in the order of their scancodes, from SDL_SCANCODE_A on; one of them is not on a US keyboard.
constexpr std::string_view PLAIN_KEYS = "abcdefghijklmnopqrstuvwxyz1234567890\n\x1B\b\t -=[]\\\\;'`,./";
// Both strings must keep the same order and length, since an index stands for the same key in
// either: "1" and "!" are both at 26.
constexpr std::string_view SHIFTED_KEYS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*()\n\x1B\b\t _+{}||:\"~<>?";

} // namespace

Script& Script::add(ScriptStep step, std::string_view text) {
    // One byte stays free for the closing zero, which the zeroed array already holds; 1023
    // characters fit.
    if (text.size() >= sizeof step.text) throw std::length_error("text too long for a script");
    text.copy(step.text, text.size());
    list.push_back(step);
    return *this;
}

Script& Script::event(const SDL_Event& any) {
    return add({.event = any});
}

Script& Script::wait(int frames) {
    return add({.kind = ScriptStep::WAIT, .amount = frames});
}

Script& Script::capture(std::string_view name) {
    return add({.kind = ScriptStep::CAPTURE}, name);
}

Script& Script::frame_cost(int milliseconds) {
    return add({.kind = ScriptStep::FRAME_COST, .amount = milliseconds});
}

Script& Script::window_size(int width, int height) {
    return add({.kind = ScriptStep::WINDOW_SIZE, .amount = width, .height = height});
}

Script& Script::key_event(SDL_Scancode key, bool pressed) {
    // Updated before the event is made, so a modifier's own press carries its bit and its release
    // does not.
    for (const Modifier modifier : MODIFIERS)
        if (modifier.key == key)
            modifiers_held = pressed ? modifiers_held | modifier.bit : modifiers_held & ~modifier.bit;
    SDL_KeyboardEvent change{};
    change.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    change.state = pressed;
    // Releasing any key ends the repeat: after down(A).down(A) the second is one, after
    // down(A).up(B).down(A) none is.
    change.repeat = pressed && key == last_held;
    last_held = pressed ? key : SDL_SCANCODE_UNKNOWN;
    change.keysym = {key, SDLK_UNKNOWN, modifiers_held, 0};
    return event({.key = change});
}

Script& Script::down(SDL_Scancode key) {
    return key_event(key, true);
}

Script& Script::up(SDL_Scancode key) {
    return key_event(key, false);
}

Script& Script::press(SDL_Scancode key, int modifiers, int frames) {
    for (const Modifier modifier : LEFT_MODIFIERS)
        if (modifiers & modifier.bit) down(modifier.key);
    down(key).wait(frames).up(key);
    for (const Modifier modifier : LEFT_MODIFIERS)
        if (modifiers & modifier.bit) up(modifier.key);
    return wait(frames);
}

Script& Script::type(std::string_view text, int frames_per_key) {
    for (const char letter : text) {
        // Whatever PLAIN_KEYS lacks is tried as shifted, and throws if it is not there either. "B"
        // is shifted at index 1, so it becomes Shift with SDL_SCANCODE_B. Space and Return are in
        // both strings and go without Shift.
        const bool shifted = PLAIN_KEYS.find(letter) == PLAIN_KEYS.npos;
        const std::size_t index = (shifted ? SHIFTED_KEYS : PLAIN_KEYS).find(letter);
        if (index == PLAIN_KEYS.npos) throw std::invalid_argument("no key types this character");
        const auto key = SDL_Scancode(SDL_SCANCODE_A + index);

        if (shifted) down(SDL_SCANCODE_LSHIFT);
        down(key);
        // Return, Escape, Backspace and Tab send no text event.
        if (letter >= ' ') character({&letter, 1});
        wait(frames_per_key).up(key);
        if (shifted) up(SDL_SCANCODE_LSHIFT);
        wait(frames_per_key);
    }
    return *this;
}

Script& Script::character(std::string_view utf8) {
    SDL_Event typed{.text = {SDL_TEXTINPUT, 0, 0, {}}};
    // Longer text is cut without notice, leaving room for the closing zero.
    utf8.copy(typed.text.text, sizeof typed.text.text - 1);
    return event(typed);
}

// Lines that start with "0" are items, beginning with their code; those with "=" also count as
// entries, and all others are menu titles. For "File", "0x10 Open", "0x11 Save", "View", "0x20
// Zoom", code 0x11 gives F10, Down, Return, and 0x20 gives F10, Right, Return. The first item with
// the code is taken.
Script& Script::choose(std::string_view menu_text, int code) {
    std::istringstream lines{std::string(menu_text)};
    int menu = -1, entry = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('0') && std::stoi(line, nullptr, 0) == code) {
            down(SDL_SCANCODE_F10).up(SDL_SCANCODE_F10);
            while (menu-- > 0) down(SDL_SCANCODE_RIGHT).up(SDL_SCANCODE_RIGHT);
            while (entry-- > 0) down(SDL_SCANCODE_DOWN).up(SDL_SCANCODE_DOWN);
            return down(SDL_SCANCODE_RETURN).up(SDL_SCANCODE_RETURN).wait(1);
        }
        const bool title = !line.starts_with('0') && !line.starts_with('=');
        menu += title;
        entry = title ? 0 : entry + 1;
    }
    throw std::invalid_argument("no menu item has this code");
}

Script& Script::move(int x, int y) {
    return event({.motion = {SDL_MOUSEMOTION, 0, 0, 0, 0, x, y, 0, 0}});
}

Script& Script::button(int x, int y, bool pressed, int which) {
    const u32 type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    return event({.button = {type, 0, 0, 0, u8(which), pressed, 1, 0, x, y}});
}

Script& Script::click(int x, int y, int which) {
    // The wait in between puts press and release into different frames.
    return move(x, y).button(x, y, true, which).wait(1).button(x, y, false, which).wait(1);
}

Script& Script::wheel(int upwards) {
    SDL_MouseWheelEvent turn{};
    turn.type = SDL_MOUSEWHEEL;
    turn.y = upwards;
    return event({.wheel = turn}).wait(1);
}

Script& Script::joystick_axis(int axis, int value) {
    // The value must fit an i16, from -32768 to 32767.
    return event({.jaxis = {SDL_JOYAXISMOTION, 0, 0, u8(axis), 0, 0, 0, i16(value), 0}});
}

Script& Script::joystick_button(int button, bool pressed) {
    return event(
        {.jbutton = {pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP, 0, 0, u8(button), pressed, 0, 0}});
}

Script& Script::controller_axis(int axis, int value) {
    return event({.caxis = {SDL_CONTROLLERAXISMOTION, 0, 0, u8(axis), 0, 0, 0, i16(value), 0}});
}

Script& Script::controller_button(SDL_GameControllerButton button, bool pressed) {
    const u32 type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    return event({.cbutton = {type, 0, 0, u8(button), pressed, 0, 0}});
}

Script& Script::drop(std::string_view path) {
    // The path travels in the step's text, because a pointer inside the event would mean nothing
    // in another process.
    return add({.event = {SDL_DROPFILE}}, path).wait(1);
}

Script& Script::window_event(SDL_WindowEventID what) {
    return event({.window = {SDL_WINDOWEVENT, 0, 0, u8(what), 0, 0, 0, 0, 0}});
}
