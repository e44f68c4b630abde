// Menu commands as tables: a row tells what a code does and when its item is marked.
// The commands that all programs share are built in; a machine brings tables of its own.
#pragma once

#include <initializer_list>
#include <span>
#include <type_traits>

#include "framework/session/menu_codes.h"

struct MenuCommand {
    // One item or key. It has a check mark if `checked` is given.
    constexpr MenuCommand(int code, void (*run)(), bool (*checked)() = nullptr)
        : code(code), run(run), checked(checked) {}

    // A choice among `count` items with consecutive codes, which carry a radio mark.
    constexpr MenuCommand(int first_code, int count, void (*choose)(int choice), int (*chosen)())
        : code(first_code), count(count), choose(choose), chosen(chosen) {}

    int code; // includes MENU_SHIFT for the Shift variant
    int count = 1;
    void (*run)() = nullptr;
    bool (*checked)() = nullptr;
    void (*choose)(int choice) = nullptr;
    int (*chosen)() = nullptr;
};

// Toggles a setting, or some of its bits; the item is checked while they are set.
template <auto& setting, int bits = 1>
constexpr MenuCommand menu_switch(int code) {
    return {code, [] { setting ^= bits; }, [] { return (setting & bits) != 0; }};
}

// The same, but checked while they are clear.
template <auto& setting, int bits = 1>
constexpr MenuCommand menu_inverted_switch(int code) {
    return {code, [] { setting ^= bits; }, [] { return (setting & bits) == 0; }};
}

// The setting becomes the number of the item chosen, counting from 0.
template <auto& setting>
constexpr MenuCommand menu_choice(int first_code, int count) {
    return {first_code, count,
            [](int choice) { setting = std::remove_reference_t<decltype(setting)>(choice); },
            [] { return int(setting); }};
}

using MenuTables = std::initializer_list<std::span<const MenuCommand>>;

// For session_user: carries out the first row with this code, trying the machine's tables before the
// built-in one. Shift is ignored only when no row has the Shift variant.
void session_command(int code, MenuTables tables);

// For session_clean: sets the marks of these tables' items and of the built-in ones,
// lets the picture follow its settings and has the debugger drawn again.
void session_marks(MenuTables tables);
