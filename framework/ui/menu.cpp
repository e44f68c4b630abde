// The menu bar: its drop-down lists, their keys and mouse handling, and the marks.
#include "framework/ui/menu.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/helpers/byte_reader.h"
#include "framework/helpers/text.h"
#include "framework/session/input.h"
#include "framework/session/menu_codes.h"
#include "framework/state.h"
#include "framework/ui/modal.h"
#include "framework/video/font.h"

namespace {

constexpr int BAR_X = 1, BAR_Y = 1, DROP_DOWN_Y = 3; // cells
constexpr int MOST_ROWS = UI_ROWS - DROP_DOWN_Y - 1;
constexpr int LABEL_OFFSET = 2; // in an item's text, after the mark and a blank
constexpr int NO_CHOICE = 0;
constexpr std::size_t CODE_SIZE = 2; // after each item's text, its code

MenuTable session_ui_menudata;

// An index into that table.
struct Entry {
    int code;
    char* text; // empty for a separator
};
struct Menu {
    std::string_view title;
    int x; // the column of the blank before the title
    std::vector<Entry> entries;
};
std::vector<Menu> menus;

void index_menus() {
    char* next = session_ui_menudata.bytes.data();
    const auto take_text = [&] {
        char* const text = next;
        next += std::string_view(text).size() + 1;
        return text;
    };
    const auto take_code = [&] {
        const int code = mgetmm(as_bytes({next, CODE_SIZE}));
        next += CODE_SIZE;
        return code;
    };
    for (int x = BAR_X; *next; x += int(menus.back().title.size()) + 2) {
        menus.push_back({take_text(), x, {}});
        while (const int code = take_code()) menus.back().entries.push_back({code, take_text()});
    }
}

// The open menu.
struct DropDown {
    int index = 0;
    int width = 0, rows = 0; // the width leaves out a blank on either side
    int selection = 0, first_visible = 0;

    const Menu& menu() const { return menus[index]; }
    int count() const { return int(menu().entries.size()); }
    bool operator==(const DropDown&) const = default;
};

DropDown open_menu(int index) {
    DropDown open{index};
    for (const Entry& entry : open.menu().entries)
        open.width = std::max(open.width, int(std::string_view(entry.text).size()));
    open.width = std::min(open.width, UI_COLUMNS - 3 - open.menu().x);
    open.rows = std::min(open.count(), MOST_ROWS);

    session_ui_loop();
    session_ui_setstyle(UiStyle::TITLE);
    for (const Menu& menu : menus)
        session_ui_printasciz(menu.title, menu.x, BAR_Y, 1, UI_WIDTH_OF_TEXT, 1,
                              &menu == &open.menu() ? UI_HIGHLIGHT_FIELD : UI_HIGHLIGHT_NONE);
    session_drawborder(BAR_X * UI_CELL_W, BAR_Y * UI_CELL_H, session_ui_menusize * UI_CELL_W, UI_TALL_CELL_H);
    session_ui_drawborder(open.menu().x, DROP_DOWN_Y, open.width + 2, open.rows);
    session_ui_setstyle(UiStyle::PLAIN);
    return open;
}

void keep_selection_in_view(DropDown& open) {
    open.first_visible =
        std::max(std::min(open.first_visible, open.selection), open.selection - open.rows + 1);
    open.first_visible = std::clamp(open.first_visible, 0, open.count() - open.rows);
}

void show_entries(const DropDown& open) {
    const int x = open.menu().x;
    for (int row = 0; row < open.rows; ++row) {
        const int position = open.first_visible + row;
        const Entry& entry = open.menu().entries[position];
        const int cells =
            session_ui_printasciz(entry.text, x, DROP_DOWN_Y + row, 1, open.width, 1,
                                  position == open.selection ? UI_HIGHLIGHT_FIELD : UI_HIGHLIGHT_NONE);
        if (!*entry.text) session_ui_middleline(x, DROP_DOWN_Y + row, cells);
    }
    session_ui_show();
}

std::optional<int> choose_selection(const DropDown& open) {
    if (open.count() == 0) return std::nullopt;
    const int code = open.menu().entries[open.selection].code;
    return code == MENU_SEPARATOR ? std::nullopt : std::optional(code);
}

void select_by_initial(DropDown& open, int character) {
    for (int step = 1; step <= open.count(); ++step) {
        const int position = (open.selection + step) % open.count();
        const char* const text = open.menu().entries[position].text;
        if (*text && ucase(u8(text[LABEL_OFFSET])) == ucase(character)) {
            open.selection = position;
            return;
        }
    }
}

// These two return the code with which the bar closes, if it does.

std::optional<int> handle_mouse(DropDown& open, bool clicked) {
    const int x = session_ui_maus_x + BAR_X;
    const int row = session_ui_maus_y + BAR_Y - DROP_DOWN_Y;
    if (row < 0 && x >= BAR_X && x < BAR_X + session_ui_menusize) {
        const int index =
            int(std::ranges::count_if(menus, [x](const Menu& menu) { return menu.x <= x; })) - 1;
        if (!clicked && index != open.index) open = open_menu(index);
        return std::nullopt;
    }
    if (row >= 0 && row < open.rows && x >= open.menu().x && x < open.menu().x + open.width + 2) {
        open.selection = open.first_visible + row;
        return clicked ? choose_selection(open) : std::nullopt;
    }
    return clicked ? std::optional(NO_CHOICE) : std::nullopt;
}

std::optional<int> handle_event(DropDown& open, int event) {
    const int titles = int(menus.size());
    const int last = std::max(open.count() - 1, 0);
    switch (event) {
    case SDL_SCANCODE_LEFT: open = open_menu((open.index + titles - 1) % titles); break;
    case SDL_SCANCODE_RIGHT: open = open_menu((open.index + 1) % titles); break;
    case SDL_SCANCODE_UP: open.selection = open.selection > 0 ? open.selection - 1 : last; break;
    case SDL_SCANCODE_DOWN: open.selection = open.selection < last ? open.selection + 1 : 0; break;
    case SDL_SCANCODE_HOME: open.selection = 0; break;
    case SDL_SCANCODE_END: open.selection = last; break;
    case SDL_SCANCODE_PAGEUP: --open.first_visible; break;
    case SDL_SCANCODE_PAGEDOWN: ++open.first_visible; break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return choose_selection(open);
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_F10: return NO_CHOICE;
    case UI_EVENT_MOTION:
    case UI_EVENT_CLICK:
    case UI_EVENT_RIGHT_CLICK: return handle_mouse(open, event != UI_EVENT_MOTION);
    default:
        if (session_ui_char >= ' ') select_by_initial(open, session_ui_char);
    }
    return std::nullopt;
}

int browse_menus() {
    session_ui_init();
    session_ui_base_x = BAR_X;
    session_ui_base_y = BAR_Y;
    DropDown open = open_menu(0);
    show_entries(open);
    for (;;) {
        const DropDown shown = open;
        if (const auto code = handle_event(open, session_ui_exchange())) {
            session_ui_exit();
            return *code;
        }
        keep_selection_in_view(open);
        // The mouse reports its moves far more often than a window can be presented.
        if (open != shown) show_entries(open);
    }
}

} // namespace

void session_ui_makemenu(std::string_view menu_text) {
    session_ui_menudata = session_menu_fits(menu_text) ? MenuParser(menu_text).table : MenuTable();
    session_ui_menusize = session_ui_menudata.bar_width;
    menus.clear();
    index_menus();
}

int session_ui_menubar() {
    const int code = menus.empty() ? NO_CHOICE : browse_menus();
    session_shift = code & MENU_SHIFT;
    session_event = code & ~MENU_SHIFT;
    return session_event;
}

void session_menuflags(int value, int low, int high, u8 mark_off, u8 mark_on) {
    for (const Menu& menu : menus)
        for (const Entry& entry : menu.entries) {
            if (entry.code < low || entry.code > high || !*entry.text) continue;
            entry.text[0] = char(entry.code == value ? mark_on : mark_off);
            if (low == high) return;
        }
}

void session_menucheck(int code, bool checked) {
    session_menuflags(checked ? code : -1, code, code, GLYPH_CHECK_OFF, GLYPH_CHECK_ON);
}

void session_menuradio(int value, int low, int high) {
    session_menuflags(value, low, high, GLYPH_RADIO_OFF, GLYPH_RADIO_ON);
}

bool session_menumarked(int code) {
    for (const Menu& menu : menus)
        for (const Entry& entry : menu.entries)
            if (entry.code == code) return entry.text[0] == GLYPH_CHECK_ON || entry.text[0] == GLYPH_RADIO_ON;
    return false;
}
