// The host's keys on the matrix, and the joystick's two triggers.
#include "machines/msx/keyboard.h"

#include <SDL_scancode.h>

#include "framework/framework.h"
#include "machines/common/machine.h"
#include "machines/msx/autorun.h"

namespace {

// The key codes of the matrix, a row to a line. The signs are those of a Japanese keyboard.
// clang-format off
enum Key : u8 {
    // The order of the names is the matrix itself: eight codes to a row, so a code is its row
    // times 8 plus its bit. KEY_A is the seventh name of row 2 and so 2 * 8 + 6 = 22. A name put
    // in or taken out shifts every later key to a wrong switch.
    KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7,
    KEY_8, KEY_9, MINUS, CARET, BACKSLASH, AT_SIGN, LEFT_BRACKET, SEMICOLON,
    COLON, RIGHT_BRACKET, COMMA, PERIOD, SLASH, UNDERSCORE, KEY_A, KEY_B,
    KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J,
    KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
    KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
    SHIFT, CONTROL, GRAPH, CAPS, CODE, KEY_F1, KEY_F2, KEY_F3,
    KEY_F4, KEY_F5, ESCAPE, TAB, STOP, BACKSPACE, SELECT, RETURN,
    SPACE, HOME, INSERT, DELETE, LEFT, UP, DOWN, RIGHT,
};

// Pairs go by a key's place rather than its sign, so the host's left bracket closes AT_SIGN and
// its right bracket LEFT_BRACKET. Two host keys may close one switch, as both Shift keys do.
// Letters and digits are left to KEYS below.
constexpr KeyBinding OTHER_KEYS[] = {
    {SDL_SCANCODE_MINUS, MINUS},           {SDL_SCANCODE_EQUALS, CARET},
    {SDL_SCANCODE_LEFTBRACKET, AT_SIGN},   {SDL_SCANCODE_RIGHTBRACKET, LEFT_BRACKET},
    {SDL_SCANCODE_SEMICOLON, SEMICOLON},   {SDL_SCANCODE_APOSTROPHE, COLON},
    {SDL_SCANCODE_BACKSLASH, BACKSLASH},   {SDL_SCANCODE_NONUSBACKSLASH, RIGHT_BRACKET},
    {SDL_SCANCODE_COMMA, COMMA},           {SDL_SCANCODE_PERIOD, PERIOD},
    {SDL_SCANCODE_SLASH, SLASH},           {SDL_SCANCODE_GRAVE, UNDERSCORE},

    {SDL_SCANCODE_SPACE, SPACE},           {SDL_SCANCODE_RETURN, RETURN},
    {SDL_SCANCODE_ESCAPE, ESCAPE},         {SDL_SCANCODE_TAB, TAB},
    {SDL_SCANCODE_BACKSPACE, BACKSPACE},   {SDL_SCANCODE_CAPSLOCK, CAPS},
    {SDL_SCANCODE_LSHIFT, SHIFT},          {SDL_SCANCODE_RSHIFT, SHIFT},
    {SDL_SCANCODE_LCTRL, CONTROL},         {SDL_SCANCODE_RCTRL, CONTROL},

    {SDL_SCANCODE_UP, UP},                 {SDL_SCANCODE_DOWN, DOWN},
    {SDL_SCANCODE_LEFT, LEFT},             {SDL_SCANCODE_RIGHT, RIGHT},
    {SDL_SCANCODE_INSERT, INSERT},         {SDL_SCANCODE_DELETE, DELETE},
    {SDL_SCANCODE_HOME, HOME},             {SDL_SCANCODE_END, STOP},
    {SDL_SCANCODE_PAGEUP, CODE},           {SDL_SCANCODE_PAGEDOWN, GRAPH},

    // The host's own function keys belong to the menu.
    {SDL_SCANCODE_KP_1, KEY_F1}, {SDL_SCANCODE_KP_2, KEY_F2}, {SDL_SCANCODE_KP_3, KEY_F3},
    {SDL_SCANCODE_KP_4, KEY_F4}, {SDL_SCANCODE_KP_5, KEY_F5}, {SDL_SCANCODE_KP_6, SELECT},
};
// clang-format on

constexpr auto KEYS = kbd_with_letters_and_digits<Key>(OTHER_KEYS);

} // namespace

// With constinit a table that needed code at start-up would not compile, so this one is ready
// before any dynamic initialiser runs. The span owns nothing and relies on KEYS lasting as long as
// the program.
constinit const std::span<const KeyBinding> kbd_map_xlt = KEYS;

// Rebuilds joy_bits from nothing at each call, so a switch that has been let go opens again.
void session_kbjoy() {
    joy_bits = 0;
    // While the autorun types, all switches stay open, whatever the user holds.
    if (autorun_is_typing()) return;
    // The directions have the same bits on both sides. The mask holds back the host's fire
    // buttons, which have to be translated first.
    joy_bits = joy_bit & (JOY_UP | JOY_DOWN | JOY_LEFT | JOY_RIGHT);
    // Four fire buttons share two triggers. Button 1 alone gives 0x10, or 0x20 when key2joy_flag
    // swaps them; buttons 1 and 2 together give 0x30 either way.
    if (joy_bit & (JOY_FIRE_1 | JOY_FIRE_3)) joy_bits |= key2joy_flag ? JOY_TRIGGER_B : JOY_TRIGGER_A;
    if (joy_bit & (JOY_FIRE_2 | JOY_FIRE_4)) joy_bits |= key2joy_flag ? JOY_TRIGGER_A : JOY_TRIGGER_B;
}
