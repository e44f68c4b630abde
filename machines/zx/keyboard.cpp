// The host's keys on the matrix, the five kinds of joystick and the Gunstick.
#include "machines/zx/keyboard.h"

#include <SDL_scancode.h>

#include "framework/framework.h"
#include "framework/video/video_frame.h"
#include "machines/zx/autorun.h"

namespace {

// The key codes of the matrix, a half-row to a line.
// clang-format off
enum Key : u8 {
    CAPS_SHIFT = 0x00, KEY_Z, KEY_X, KEY_C, KEY_V,
    KEY_A = 0x08, KEY_S, KEY_D, KEY_F, KEY_G,
    KEY_Q = 0x10, KEY_W, KEY_E, KEY_R, KEY_T,
    KEY_1 = 0x18, KEY_2, KEY_3, KEY_4, KEY_5,
    KEY_0 = 0x20, KEY_9, KEY_8, KEY_7, KEY_6,
    KEY_P = 0x28, KEY_O, KEY_I, KEY_U, KEY_Y,
    ENTER = 0x30, KEY_L, KEY_K, KEY_J, KEY_H,
    SPACE = 0x38, SYMBOL_SHIFT, KEY_M, KEY_N, KEY_B,
    KEMPSTON_RIGHT = 0x40, KEMPSTON_LEFT, KEMPSTON_DOWN, KEMPSTON_UP, KEMPSTON_FIRE,
};
// clang-format on

// A key code is its row, then the number of its bit in three bits.
constexpr int KEY_BIT_BITS = 3, KEY_BIT_MASK = 7;

constexpr int row_of(Key key) {
    return key >> KEY_BIT_BITS;
}

constexpr u8 bit_of(Key key) {
    return u8(1 << (key & KEY_BIT_MASK));
}

// Some of the host's keys stand for a key and a shift. They have the rows after the real ones.
struct ShiftedRow {
    Key shift;
    int row;
};
constexpr int FIRST_SHIFTED_ROW = KBD_ROW_KEMPSTON + 1;
constexpr ShiftedRow SHIFTED_ROWS[] = {
    {CAPS_SHIFT, 3},   {CAPS_SHIFT, 4},   {CAPS_SHIFT, 7},   {SYMBOL_SHIFT, 0},
    {SYMBOL_SHIFT, 3}, {SYMBOL_SHIFT, 4}, {SYMBOL_SHIFT, 7},
};

consteval u8 shifted(Key shift, Key key) {
    int index = 0;
    while (SHIFTED_ROWS[index].shift != shift || SHIFTED_ROWS[index].row != row_of(key)) ++index;
    return kbd_code(FIRST_SHIFTED_ROW + index, key & KEY_BIT_MASK);
}

// clang-format off
constexpr KeyBinding OTHER_KEYS[] = {
    {SDL_SCANCODE_RETURN, ENTER},       {SDL_SCANCODE_SPACE, SPACE},
    {SDL_SCANCODE_LSHIFT, CAPS_SHIFT},  {SDL_SCANCODE_RSHIFT, CAPS_SHIFT},
    {SDL_SCANCODE_LCTRL, SYMBOL_SHIFT}, {SDL_SCANCODE_RCTRL, SYMBOL_SHIFT},

    {SDL_SCANCODE_KP_1, KEY_1}, {SDL_SCANCODE_KP_2, KEY_2}, {SDL_SCANCODE_KP_3, KEY_3},
    {SDL_SCANCODE_KP_4, KEY_4}, {SDL_SCANCODE_KP_5, KEY_5}, {SDL_SCANCODE_KP_6, KEY_6},
    {SDL_SCANCODE_KP_7, KEY_7}, {SDL_SCANCODE_KP_8, KEY_8}, {SDL_SCANCODE_KP_9, KEY_9},
    {SDL_SCANCODE_KP_0, KEY_0}, {SDL_SCANCODE_KP_ENTER, ENTER},

    {SDL_SCANCODE_TAB,            shifted(CAPS_SHIFT, KEY_1)}, // EDIT
    {SDL_SCANCODE_CAPSLOCK,       shifted(CAPS_SHIFT, KEY_2)},
    {SDL_SCANCODE_LEFT,           shifted(CAPS_SHIFT, KEY_5)},
    {SDL_SCANCODE_DOWN,           shifted(CAPS_SHIFT, KEY_6)},
    {SDL_SCANCODE_UP,             shifted(CAPS_SHIFT, KEY_7)},
    {SDL_SCANCODE_RIGHT,          shifted(CAPS_SHIFT, KEY_8)},
    {SDL_SCANCODE_BACKSPACE,      shifted(CAPS_SHIFT, KEY_0)}, // DELETE
    {SDL_SCANCODE_ESCAPE,         shifted(CAPS_SHIFT, SPACE)}, // BREAK
    {SDL_SCANCODE_SEMICOLON,      shifted(SYMBOL_SHIFT, KEY_Z)}, // :
    {SDL_SCANCODE_GRAVE,          shifted(SYMBOL_SHIFT, KEY_C)}, // ?
    {SDL_SCANCODE_NONUSBACKSLASH, shifted(SYMBOL_SHIFT, KEY_C)},
    {SDL_SCANCODE_SLASH,          shifted(SYMBOL_SHIFT, KEY_V)},
    {SDL_SCANCODE_COMMA,          shifted(SYMBOL_SHIFT, KEY_N)},
    {SDL_SCANCODE_PERIOD,         shifted(SYMBOL_SHIFT, KEY_M)},
    {SDL_SCANCODE_KP_PERIOD,      shifted(SYMBOL_SHIFT, KEY_M)},
};
// clang-format on

constexpr auto KEYS = kbd_with_letters_and_digits<Key>(OTHER_KEYS);

// Up, down, left and right; all four buttons fire.
constexpr int JOYSTICK_INPUTS = 8;
constexpr std::array<u8, JOYSTICK_INPUTS> joystick(Key up, Key down, Key left, Key right, Key fire) {
    return {up, down, left, right, fire, fire, fire, fire};
}

constexpr std::array<u8, JOYSTICK_INPUTS> joy1_types[JOYSTICK_TYPES] = {
    joystick(KEMPSTON_UP, KEMPSTON_DOWN, KEMPSTON_LEFT, KEMPSTON_RIGHT, KEMPSTON_FIRE),
    joystick(KEY_9, KEY_8, KEY_6, KEY_7, KEY_0),
    joystick(KEY_4, KEY_3, KEY_1, KEY_2, KEY_5),
    joystick(KEY_7, KEY_6, KEY_5, KEY_8, KEY_0),
    joystick(KEY_Q, KEY_A, KEY_O, KEY_P, SPACE),
};

// The gun is plugged into a joystick port: its trigger is fire, and its light sensor is down.
u8 gunstick_bits(Key fire, Key down) {
    constexpr Pixel ENOUGH_GREEN = 0x00C000;
    if (!session_maus_z) return 0;
    return bit_of(fire) | (video_litegun & ENOUGH_GREEN ? bit_of(down) : 0);
}

} // namespace

constinit const std::span<const KeyBinding> kbd_map_xlt = KEYS;

void session_kbjoy() {
    const KeyMatrix held = session_kbdmatrix(joy1_types[joy1_type]);
    std::copy_n(held.begin(), kbd_bits.size(), kbd_bits.begin());

    int index = FIRST_SHIFTED_ROW;
    for (const auto [shift, row] : SHIFTED_ROWS) {
        const u8 keys = held[index++];
        kbd_bits[row] |= keys;
        if (keys) kbd_press(kbd_bits, shift);
    }
}

u8 autorun_kbd_bit(int row) {
    if (autorun_m != AUTORUN_IDLE) return row == KBD_ROW_ENTER ? autorun_k : 0;
    if (litegun && row == row_of(KEY_0)) return gunstick_bits(KEY_0, KEY_8);
    if (litegun && row == KBD_ROW_KEMPSTON) return gunstick_bits(KEMPSTON_FIRE, KEMPSTON_DOWN);
    return kbd_bits[row];
}
