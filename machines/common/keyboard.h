// What the machines' keyboards have in common: the table that each defines, and the letters and digits,
// which are all where the host has them.
#pragma once

#include <SDL_scancode.h>

#include <algorithm>
#include <array>
#include <span>

#include "framework/session/input.h"

// The machine's key for each of the host's, in its keyboard.cpp.
extern const std::span<const KeyBinding> kbd_map_xlt;

// Presses the key of a kbd_code in a matrix that has a byte for each row.
constexpr void kbd_press(ByteSpan rows, u8 code) {
    rows[code / KBD_KEYS_PER_ROW] |= 1 << code % KBD_KEYS_PER_ROW;
}

// A whole table, for a machine whose enumeration of keys has KEY_0 to KEY_9 and KEY_A to KEY_Z.
template <typename Key, std::size_t COUNT>
constexpr auto kbd_with_letters_and_digits(const KeyBinding (&others)[COUNT]) {
    constexpr u8 LETTERS[] = {Key::KEY_A, Key::KEY_B, Key::KEY_C, Key::KEY_D, Key::KEY_E, Key::KEY_F,
                              Key::KEY_G, Key::KEY_H, Key::KEY_I, Key::KEY_J, Key::KEY_K, Key::KEY_L,
                              Key::KEY_M, Key::KEY_N, Key::KEY_O, Key::KEY_P, Key::KEY_Q, Key::KEY_R,
                              Key::KEY_S, Key::KEY_T, Key::KEY_U, Key::KEY_V, Key::KEY_W, Key::KEY_X,
                              Key::KEY_Y, Key::KEY_Z};
    constexpr u8 DIGITS[] = {Key::KEY_1, Key::KEY_2, Key::KEY_3, Key::KEY_4, Key::KEY_5,
                             Key::KEY_6, Key::KEY_7, Key::KEY_8, Key::KEY_9, Key::KEY_0};
    std::array<KeyBinding, sizeof LETTERS + sizeof DIGITS + COUNT> keys{};
    auto next = keys.begin();
    for (u8 scancode = SDL_SCANCODE_A; const u8 letter : LETTERS) *next++ = {scancode++, letter};
    for (u8 scancode = SDL_SCANCODE_1; const u8 digit : DIGITS) *next++ = {scancode++, digit};
    std::ranges::copy(others, next);
    return keys;
}
