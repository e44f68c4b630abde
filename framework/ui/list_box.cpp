// The list box: one entry is chosen from a list, which gets a scroll bar when it is taller than the screen.

#include <SDL_scancode.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/helpers/text.h"
#include "framework/helpers/utf8.h"
#include "framework/ui/dialogs.h"
#include "framework/video/font.h"

namespace {

constexpr int SCREEN_MARGIN_ROWS = 2; // a row above the box and one below it
constexpr int MOST_ROWS = UI_ROWS - SCREEN_MARGIN_ROWS - UI_CAPTION_ROWS;
constexpr int SCROLL_BAR_W = 2;
constexpr int ARROW_ROWS = 2;   // at the ends of the scroll bar
constexpr int MARGIN_CELLS = 2; // a blank on either side of the entries

struct ListBox {
    std::string_view caption;
    int (*callback)();
    bool hover;

    std::vector<std::string_view> entries{};
    int x = 0, y = 0, width = 0; // the whole box, in cells
    int rows = 0;                // entries in view
    int selection = UI_NO_SELECTION, first_visible = 0;
    bool armed = false; // the selection was made by a click, so the next click on it chooses it

    int count() const { return int(entries.size()); }
    int height() const { return UI_CAPTION_ROWS + rows; }
    bool scrolls() const { return count() > rows; }
    int entry_columns() const { return scrolls() ? width - SCROLL_BAR_W : width; }

    // Counted from the top of the box. The track lies between the two arrows.
    int thumb_row() const {
        return UI_CAPTION_ROWS + 1 + (rows - ARROW_ROWS) * std::max(selection, 0) / count();
    }
};

void lay_out(ListBox& box) {
    int longest = utf8len(box.caption);
    for (const std::string_view entry : box.entries) longest = std::max(longest, utf8len(entry));
    box.rows = std::min(box.count(), MOST_ROWS);
    box.width = std::min(longest + (box.scrolls() ? SCROLL_BAR_W : 0), UI_WIDEST_TEXT) + MARGIN_CELLS;
    box.x = (UI_COLUMNS - box.width) / 2;
    box.y = (UI_ROWS - box.height()) / 2;

    // A selection far down starts in the middle of the box.
    if (box.scrolls() && box.selection > box.rows / 2) {
        const int first = box.selection - (box.rows / 2 - 1);
        const int last_page = box.count() - box.rows;
        box.first_visible = first >= last_page - 1 ? last_page : first;
    }
}

void draw_frame(const ListBox& box) {
    session_ui_drawbox(box.caption, box.x, box.y, box.width, box.height());
    if (!box.scrolls()) return;
    const auto draw_arrow = [&](u8 left_half, int row) {
        const char halves[] = {char(left_half), char(left_half + 1), '\0'};
        session_ui_printasciz(halves, box.x + box.entry_columns(), box.y + row, 0, SCROLL_BAR_W, 0);
    };
    session_glyph_q0 = SESSION_UI_067;
    draw_arrow(GLYPH_ARROW_UP, UI_CAPTION_ROWS);
    draw_arrow(GLYPH_ARROW_DOWN, box.height() - 1);
    session_ui_setstyle(UiStyle::PLAIN);
}

void show_entries(ListBox& box) {
    if (box.selection != UI_NO_SELECTION)
        box.first_visible = std::clamp(box.first_visible, box.selection - box.rows + 1, box.selection);
    const int top = box.y + UI_CAPTION_ROWS;
    for (int row = 0; row < box.rows; ++row) {
        const int position = box.first_visible + row;
        session_ui_printasciz(box.entries[position], box.x, top + row, 1, box.entry_columns() - MARGIN_CELLS,
                              1, position == box.selection ? UI_HIGHLIGHT_FIELD : UI_HIGHLIGHT_NONE);
    }
    if (box.scrolls()) {
        const int x = box.x + box.entry_columns();
        session_ui_fillboth(x, top + 1, SCROLL_BAR_W, box.rows - ARROW_ROWS, SESSION_UI_067, SESSION_UI_100);
        session_ui_fillboth(x, box.y + box.thumb_row(), SCROLL_BAR_W, 1, SESSION_UI_033, SESSION_UI_000);
    }
    session_ui_show();
}

void select(ListBox& box, int position) {
    box.selection = std::clamp(position, 0, box.count() - 1);
    box.armed = false;
}

void page_up(ListBox& box) {
    select(box, box.selection - (box.rows - 1));
}

void page_down(ListBox& box) {
    select(box, std::max(box.selection, 0) + box.rows - 1);
}

void select_by_initial(ListBox& box, int character) {
    box.armed = false;
    for (int step = 1; step <= box.count(); ++step) {
        const int position = (box.selection + step) % box.count();
        if (ucase(u8(box.entries[position][0])) == ucase(character)) return select(box, position);
    }
}

void run_callback(ListBox& box) {
    box.callback();
    session_ui_loop();
    draw_frame(box);
    show_entries(box);
}

void handle_tab(ListBox& box) {
    if (box.hover && session_ui_shift)
        select(box, box.selection > 0 ? box.selection - 1 : box.count() - 1);
    else if (box.hover)
        select(box, (box.selection + 1) % box.count());
    else if (box.callback)
        run_callback(box);
}

void click_scroll_bar(ListBox& box, int row) {
    box.armed = false;
    if (row < UI_CAPTION_ROWS)
        select(box, 0);
    else if (row >= box.height())
        select(box, box.count() - 1);
    else if (row < box.thumb_row())
        page_up(box);
    else if (row > box.thumb_row())
        page_down(box);
}

int entry_under_mouse(const ListBox& box) {
    return box.first_visible + session_ui_maus_y - UI_CAPTION_ROWS;
}

// These two return the result with which the box closes, if it does.

std::optional<int> handle_click(ListBox& box) {
    const int column = session_ui_maus_x, row = session_ui_maus_y;
    if (column < 0 || column >= box.width || (!box.scrolls() && !session_ui_maus_inside()))
        return UI_CANCELLED;
    if (column >= box.entry_columns()) {
        click_scroll_bar(box, row);
    } else if (row < UI_CAPTION_ROWS) {
        page_up(box);
    } else if (row >= box.height()) {
        page_down(box);
    } else {
        const int position = entry_under_mouse(box);
        if (box.hover || (box.armed && position == box.selection)) return position;
        box.selection = position;
        box.armed = true;
    }
    return std::nullopt;
}

std::optional<int> handle_event(ListBox& box, int event) {
    switch (event) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        if (box.selection != UI_NO_SELECTION) return box.selection;
        break;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_F10: return UI_CANCELLED;
    case SDL_SCANCODE_UP: select(box, box.selection - 1); break;
    case SDL_SCANCODE_DOWN: select(box, box.selection + 1); break;
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_LEFT: page_up(box); break;
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_RIGHT: page_down(box); break;
    case SDL_SCANCODE_HOME: select(box, 0); break;
    case SDL_SCANCODE_END: select(box, box.count() - 1); break;
    case SDL_SCANCODE_TAB: handle_tab(box); break;
    case UI_EVENT_MOTION:
        if (box.hover && session_ui_maus_inside() && session_ui_maus_y >= UI_CAPTION_ROWS)
            select(box, entry_under_mouse(box));
        break;
    case UI_EVENT_CLICK: return handle_click(box);
    case UI_EVENT_RIGHT_CLICK:
        if (!box.callback || !session_ui_maus_inside()) return handle_click(box);
        box.armed = false;
        run_callback(box);
        break;
    default:
        if (session_ui_char >= ' ') select_by_initial(box, session_ui_char);
    }
    return std::nullopt;
}

} // namespace

int session_ui_list(int selection, const char* list, const char* caption, int (*callback)(), bool hover) {
    ListBox box{caption, callback, hover};
    for (; *list; list += box.entries.back().size() + 1) box.entries.emplace_back(list);
    if (box.entries.empty()) return UI_CANCELLED;
    if (selection >= 0 && selection < box.count()) box.selection = selection;
    lay_out(box);

    session_ui_init();
    draw_frame(box);
    show_entries(box);
    for (;;) {
        const int shown = box.selection;
        if (const auto result = handle_event(box, session_ui_exchange())) {
            if (*result != UI_CANCELLED) session_parmtr.assign_truncated(box.entries[*result]);
            session_ui_exit();
            return *result;
        }
        if (box.selection != shown) show_entries(box);
    }
}

int session_list(int selection, const char* list, const char* caption) {
    return session_ui_list(selection, list, caption, nullptr, false);
}
