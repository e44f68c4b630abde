// The host's keys on the matrix, and the two orders of the joystick's buttons.
#include "machines/cpc/keyboard.h"

#include <SDL_scancode.h>

#include <algorithm>

#include "framework/framework.h"
#include "machines/common/machine.h"

namespace {

// The host's key for each position of the keyboard's own rows, from bit 0 on. They go by their places
// rather than their signs: the keypad has f0 to f9, Insert is COPY and Delete is CLR.
// clang-format off
constexpr u8 MATRIX[KBD_ROW_JOYSTICK][KBD_KEYS_PER_ROW] = {
    {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_9,
     SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_PERIOD},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8,
     SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_0},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSLASH,
     SDL_SCANCODE_KP_4, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_LCTRL},
    {SDL_SCANCODE_EQUALS, SDL_SCANCODE_MINUS, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_P,
     SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_SLASH, SDL_SCANCODE_PERIOD},
    {SDL_SCANCODE_0, SDL_SCANCODE_9, SDL_SCANCODE_O, SDL_SCANCODE_I,
     SDL_SCANCODE_L, SDL_SCANCODE_K, SDL_SCANCODE_M, SDL_SCANCODE_COMMA},
    {SDL_SCANCODE_8, SDL_SCANCODE_7, SDL_SCANCODE_U, SDL_SCANCODE_Y,
     SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_N, SDL_SCANCODE_SPACE},
    {SDL_SCANCODE_6, SDL_SCANCODE_5, SDL_SCANCODE_R, SDL_SCANCODE_T,
     SDL_SCANCODE_G, SDL_SCANCODE_F, SDL_SCANCODE_B, SDL_SCANCODE_V},
    {SDL_SCANCODE_4, SDL_SCANCODE_3, SDL_SCANCODE_E, SDL_SCANCODE_W,
     SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_C, SDL_SCANCODE_X},
    {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Q,
     SDL_SCANCODE_TAB, SDL_SCANCODE_A, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_Z},
};
// clang-format on

// DEL, which shares the joystick's row, and the host's second keys for SHIFT, the backslash and CONTROL.
constexpr KeyBinding OTHER_KEYS[] = {
    {SDL_SCANCODE_BACKSPACE, kbd_code(KBD_ROW_JOYSTICK, 7)},
    {SDL_SCANCODE_RSHIFT, kbd_code(2, 5)},
    {SDL_SCANCODE_GRAVE, kbd_code(2, 6)},
    {SDL_SCANCODE_RCTRL, KBD_CONTROL},
};

constexpr auto KEYS = [] {
    std::array<KeyBinding, sizeof MATRIX + std::size(OTHER_KEYS)> keys{};
    for (std::size_t code = 0; code < sizeof MATRIX; ++code)
        keys[code] = {MATRIX[code / KBD_KEYS_PER_ROW][code % KBD_KEYS_PER_ROW], u8(code)};
    std::ranges::copy(OTHER_KEYS, keys.begin() + sizeof MATRIX);
    return keys;
}();

enum JoystickKey : u8 { UP = kbd_code(KBD_ROW_JOYSTICK, 0), DOWN, LEFT, RIGHT, FIRE_2, FIRE_1 };

// By key2joy_flag. Most games listen to the button that the firmware calls the second.
constexpr std::array<u8, 8> kbd_joy[] = {
    {UP, DOWN, LEFT, RIGHT, FIRE_2, FIRE_1, FIRE_2, FIRE_1},
    {UP, DOWN, LEFT, RIGHT, FIRE_1, FIRE_2, FIRE_1, FIRE_2},
};

} // namespace

constinit const std::span<const KeyBinding> kbd_map_xlt = KEYS;

void session_kbjoy() {
    kbd_bits = session_kbdmatrix(kbd_joy[key2joy_flag]);
}
