// The host's keys and joystick on the C64's keyboard matrix and control port.
// session_kbjoy passes them on to kbd_bits, which CIA #1 scans.
#include <SDL_scancode.h>

#include <algorithm>

#include "framework/framework.h"
#include "machines/c64/autorun.h"
#include "machines/c64/cia.h"
#include "machines/c64/menu.h"
#include "machines/common/keyboard.h"

namespace {

// The key codes of the matrix, a row to a line.
// clang-format off
enum Key : u8 {
    INST_DEL, RETURN, CURSOR_RIGHT, KEY_F7, KEY_F1, KEY_F3, KEY_F5, CURSOR_DOWN,
    KEY_3, KEY_W, KEY_A, KEY_4, KEY_Z, KEY_S, KEY_E, LEFT_SHIFT,
    KEY_5, KEY_R, KEY_D, KEY_6, KEY_C, KEY_F, KEY_T, KEY_X,
    KEY_7, KEY_Y, KEY_G, KEY_8, KEY_B, KEY_H, KEY_U, KEY_V,
    KEY_9, KEY_I, KEY_J, KEY_0, KEY_M, KEY_K, KEY_O, KEY_N,
    PLUS, KEY_P, KEY_L, MINUS, PERIOD, COLON, AT_SIGN, COMMA,
    POUND, ASTERISK, SEMICOLON, CLR_HOME, RIGHT_SHIFT, EQUALS, UP_ARROW, SLASH,
    KEY_1, LEFT_ARROW, CONTROL, KEY_2, SPACE, COMMODORE, KEY_Q, RUN_STOP,
    STICK_UP = kbd_code(KBD_JOYSTICK_ROW, 0), STICK_DOWN, STICK_LEFT, STICK_RIGHT, STICK_FIRE,
};
// clang-format on

// Some of the host's keys stand for SHIFT and a key of the first or the last row. They are eight rows on.
constexpr int SHIFTED_ROWS = 8;
constexpr u8 shifted(Key key) {
    return key + kbd_code(SHIFTED_ROWS, 0);
}

// clang-format off
constexpr KeyBinding OTHER_KEYS[] = {
    {SDL_SCANCODE_GRAVE, LEFT_ARROW},    {SDL_SCANCODE_NONUSBACKSLASH, LEFT_ARROW},
    {SDL_SCANCODE_MINUS, PLUS},          {SDL_SCANCODE_EQUALS, MINUS},
    {SDL_SCANCODE_LEFTBRACKET, AT_SIGN}, {SDL_SCANCODE_RIGHTBRACKET, ASTERISK},
    {SDL_SCANCODE_SEMICOLON, COLON},     {SDL_SCANCODE_APOSTROPHE, SEMICOLON},
    {SDL_SCANCODE_BACKSLASH, EQUALS},    {SDL_SCANCODE_SLASH, SLASH},
    {SDL_SCANCODE_COMMA, COMMA},         {SDL_SCANCODE_PERIOD, PERIOD},
    {SDL_SCANCODE_INSERT, POUND},        {SDL_SCANCODE_DELETE, UP_ARROW},

    {SDL_SCANCODE_RETURN, RETURN},       {SDL_SCANCODE_SPACE, SPACE},
    {SDL_SCANCODE_BACKSPACE, INST_DEL},  {SDL_SCANCODE_HOME, CLR_HOME},
    {SDL_SCANCODE_LSHIFT, LEFT_SHIFT},   {SDL_SCANCODE_RSHIFT, RIGHT_SHIFT},
    {SDL_SCANCODE_LCTRL, COMMODORE},     {SDL_SCANCODE_RCTRL, COMMODORE},
    {SDL_SCANCODE_TAB, CONTROL},         {SDL_SCANCODE_CAPSLOCK, shifted(COMMODORE)},
    {SDL_SCANCODE_ESCAPE, RUN_STOP},     {SDL_SCANCODE_END, MENU_RESTORE >> 8},

    {SDL_SCANCODE_RIGHT, CURSOR_RIGHT},  {SDL_SCANCODE_LEFT, shifted(CURSOR_RIGHT)},
    {SDL_SCANCODE_DOWN, CURSOR_DOWN},    {SDL_SCANCODE_UP, shifted(CURSOR_DOWN)},

    {SDL_SCANCODE_KP_1, KEY_F1},         {SDL_SCANCODE_KP_2, shifted(KEY_F1)},
    {SDL_SCANCODE_KP_3, KEY_F3},         {SDL_SCANCODE_KP_4, shifted(KEY_F3)},
    {SDL_SCANCODE_KP_5, KEY_F5},         {SDL_SCANCODE_KP_6, shifted(KEY_F5)},
    {SDL_SCANCODE_KP_7, KEY_F7},         {SDL_SCANCODE_KP_8, shifted(KEY_F7)},
};
// clang-format on

constexpr auto KEYS = kbd_with_letters_and_digits<Key>(OTHER_KEYS);

constexpr std::array<u8, 8> kbd_joy{STICK_UP,   STICK_DOWN, STICK_LEFT, STICK_RIGHT,
                                    STICK_FIRE, STICK_FIRE, STICK_FIRE, STICK_FIRE};

} // namespace

constinit const std::span<const KeyBinding> kbd_map_xlt = KEYS;

void session_kbjoy() {
    kbd_bits = {};
    if (autorun_typing()) return;

    const KeyMatrix held = session_kbdmatrix(kbd_joy);
    std::copy_n(held.begin(), kbd_bits.size(), kbd_bits.begin());
    for (const int row : {0, 7}) {
        const u8 keys = held[row + SHIFTED_ROWS];
        kbd_bits[row] |= keys;
        if (keys) kbd_press(kbd_bits, LEFT_SHIFT);
    }
}
