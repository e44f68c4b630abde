// The host's keyboard, mouse and joystick, turned into bits of the machine's key matrix,
// joystick bits and menu codes.
#pragma once

#include <array>
#include <span>

#include "framework/helpers/types.h"

// ---- Keys

// A key code is a position in the machine's matrix, or from KBD_FUNCTION on the high byte of a menu code.
inline constexpr u8 KBD_FUNCTION = 0x80, KBD_UNMAPPED = 0xFF;
inline constexpr int KBD_KEYS_PER_ROW = 8;
constexpr u8 kbd_code(int row, int bit) {
    return u8(row * KBD_KEYS_PER_ROW + bit);
}

struct KeyBinding {
    u8 scancode; // SDL's
    u8 code;
};

// One bit for each position of the matrix, set while its key is held.
inline constexpr int KBD_MATRIX_ROWS = 16;
using KeyMatrix = std::array<u8, KBD_MATRIX_ROWS>;
inline KeyMatrix kbd_bit;

// Releases every key, then binds the function keys that all machines share, these keys, and no others.
void session_kbdsetup(std::span<const KeyBinding> keys);

// Releases every key, the joystick and the light gun's trigger.
void session_kbdclear();

// ---- Joystick

inline constexpr u8 JOY_UP = 0x01, JOY_DOWN = 0x02, JOY_LEFT = 0x04, JOY_RIGHT = 0x08;
inline constexpr u8 JOY_FIRE_1 = 0x10, JOY_FIRE_2 = 0x20, JOY_FIRE_3 = 0x40, JOY_FIRE_4 = 0x80;
inline constexpr u8 JOY_FIRE = 0xF0;
inline constexpr int JOY_BITS = 8;

inline u8 joy_bit = 0; // what the machine sees during this frame

// The host's keys, and for each bit set in joy_bit the key whose code the machine gives it.
KeyMatrix session_kbdmatrix(std::span<const u8, JOY_BITS> joystick_codes);

void session_joyopen();
void session_joyframe(); // sets joy_bit

// ---- Events

inline int session_event = 0; // the menu code waiting to be carried out, 0 for none

// Handles every pending event. Returns true to quit.
bool session_queue();
