#include "machines/c64/keyboard.h"

#include <SDL_scancode.h>

#include <algorithm>

#include "framework/framework.h"
#include "machines/c64/autorun.h"
#include "machines/c64/cia.h"
#include "machines/c64/menu.h"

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
constexpr KeyBinding KEYS[] = {
    {SDL_SCANCODE_1, KEY_1}, {SDL_SCANCODE_2, KEY_2}, {SDL_SCANCODE_3, KEY_3}, {SDL_SCANCODE_4, KEY_4},
    {SDL_SCANCODE_5, KEY_5}, {SDL_SCANCODE_6, KEY_6}, {SDL_SCANCODE_7, KEY_7}, {SDL_SCANCODE_8, KEY_8},
    {SDL_SCANCODE_9, KEY_9}, {SDL_SCANCODE_0, KEY_0},

    {SDL_SCANCODE_A, KEY_A}, {SDL_SCANCODE_B, KEY_B}, {SDL_SCANCODE_C, KEY_C}, {SDL_SCANCODE_D, KEY_D},
    {SDL_SCANCODE_E, KEY_E}, {SDL_SCANCODE_F, KEY_F}, {SDL_SCANCODE_G, KEY_G}, {SDL_SCANCODE_H, KEY_H},
    {SDL_SCANCODE_I, KEY_I}, {SDL_SCANCODE_J, KEY_J}, {SDL_SCANCODE_K, KEY_K}, {SDL_SCANCODE_L, KEY_L},
    {SDL_SCANCODE_M, KEY_M}, {SDL_SCANCODE_N, KEY_N}, {SDL_SCANCODE_O, KEY_O}, {SDL_SCANCODE_P, KEY_P},
    {SDL_SCANCODE_Q, KEY_Q}, {SDL_SCANCODE_R, KEY_R}, {SDL_SCANCODE_S, KEY_S}, {SDL_SCANCODE_T, KEY_T},
    {SDL_SCANCODE_U, KEY_U}, {SDL_SCANCODE_V, KEY_V}, {SDL_SCANCODE_W, KEY_W}, {SDL_SCANCODE_X, KEY_X},
    {SDL_SCANCODE_Y, KEY_Y}, {SDL_SCANCODE_Z, KEY_Z},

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
        if (keys) kbd_bits[LEFT_SHIFT / 8] |= 1 << LEFT_SHIFT % 8;
    }
}
