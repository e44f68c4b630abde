// The text in which a program describes its menus, and the table that it is parsed into. A line is an item
// ("0x8300 Open any file..\tF3"), a separator ("=") or the title of the next menu. The compiler can run the
// parser, so each program checks its own text: static_assert(session_menu_fits(MENU_TEXT)).
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "framework/helpers/digits.h"
#include "framework/helpers/text.h"
#include "framework/helpers/types.h"
#include "framework/ui/draw.h"

inline constexpr int MENU_SEPARATOR = 0x8000; // the code of an entry that chooses nothing
inline constexpr int MENU_TITLE_BLANKS = 2;   // that go with each title in the bar
inline constexpr int MENU_BAR_MARGINS = 2;    // a free column at either end of the bar

// Each menu is its title and NUL, its entries, and the code 0; an empty title ends the table. An entry is
// its code, high byte first, its text and NUL. An item's text is its mark, a blank, its label and, flush
// with the menu's right edge, its shortcut.
struct MenuTable {
    static constexpr std::size_t ROOM = 4096; // bytes

    std::array<char, ROOM> bytes{};
    int bar_width = 0; // in cells
    bool valid = true; // everything found room, and every item has a usable code
};

class MenuParser {
public:
    constexpr explicit MenuParser(std::string_view text) {
        while (!text.empty()) put_menu(text);
        put('\0');
    }

    MenuTable table;

private:
    static constexpr int CODE_MAX = 0xFFFF; // a code is stored in two bytes

    struct Item {
        int code;
        std::string_view text;
    };

    static constexpr bool entry_follows(std::string_view text) {
        return text.starts_with('0') || text.starts_with('=');
    }

    // The code is written as in C: hexadecimal after "0x", else octal.
    static constexpr Item split_item(std::string_view line) {
        const bool hexadecimal = line.starts_with("0x") || line.starts_with("0X");
        const int base = hexadecimal ? 16 : 8;
        int code = 0;
        std::size_t position = hexadecimal ? 2 : 1;
        for (; position < line.size() && code <= CODE_MAX; ++position) {
            const int digit = eval_hex(line[position]);
            if (digit < 0 || digit >= base) break;
            code = code * base + digit;
        }
        return {code, line.substr(std::min(position + 1, line.size()))};
    }

    static constexpr int widest_item(std::string_view text) {
        int widest = 0;
        while (entry_follows(text))
            if (const std::string_view line = take_until(text, '\n'); line[0] == '0')
                widest = std::max(widest, int(split_item(line).text.size()));
        return widest;
    }

    constexpr void put(char byte) {
        table.valid &= size < table.bytes.size();
        if (size < table.bytes.size()) table.bytes[size++] = byte;
    }

    constexpr void put_code(int code) {
        put(char(code >> 8));
        put(char(code));
    }

    constexpr void put_item(Item item, int widest) {
        table.valid &= item.code > 0 && item.code <= CODE_MAX;
        put_code(item.code);
        put(' ');
        put(' ');
        std::string_view shortcut = item.text;
        const std::string_view label = take_until(shortcut, '\t');
        int label_size = 0;
        for (const char letter : label) {
            if (letter == '_') continue;
            put(letter);
            ++label_size;
        }
        if (label.size() == item.text.size()) return;
        for (int gap = widest + 2 - label_size - int(shortcut.size()); gap > 0; --gap) put(' ');
        for (const char letter : shortcut) put(letter);
    }

    constexpr void put_menu(std::string_view& text) {
        const std::string_view title = take_until(text, '\n');
        table.valid &= !title.empty();
        table.bar_width += int(title.size()) + MENU_TITLE_BLANKS;
        for (const char letter : title) put(letter);
        put('\0');

        const int widest = widest_item(text);
        while (entry_follows(text)) {
            if (const std::string_view line = take_until(text, '\n'); line[0] == '=')
                put_code(MENU_SEPARATOR);
            else
                put_item(split_item(line), widest);
            put('\0');
        }
        put_code(0);
    }

    std::size_t size = 0;
};

// Whether a text is well formed, fits the table and has titles that fit the screen.
constexpr bool session_menu_fits(std::string_view text) {
    const MenuTable table = MenuParser(text).table;
    return table.valid && table.bar_width <= UI_COLUMNS - MENU_BAR_MARGINS;
}
