// The editor for one line of text, such as a file name or a number for the debugger.

#include <SDL_scancode.h>

#include <algorithm>
#include <string>

#include "framework/helpers/utf8.h"
#include "framework/ui/dialogs.h"

namespace {

constexpr int BOX_W = UI_WIDEST_TEXT + 2, BOX_H = UI_CAPTION_ROWS + 1;
constexpr int BOX_X = (UI_COLUMNS - BOX_W) / 2, BOX_Y = (UI_ROWS - BOX_H) / 2;

struct Line {
    std::string text;
    std::size_t cursor; // a byte offset
    bool replacing;     // the initial text is still highlighted whole, and the first edit replaces it

    bool operator==(const Line&) const = default;
};

void show(const Line& line) {
    const std::string shown = line.text + ' '; // the cursor's place at the end
    const UiHighlight highlight = line.replacing
                                      ? UiHighlight{0, int(line.text.size())}
                                      : UiHighlight{int(line.cursor), int(utf8inc(shown, line.cursor))};
    session_ui_printasciz(shown, BOX_X, BOX_Y + UI_CAPTION_ROWS, 1, UI_WIDEST_TEXT, 1, highlight);
    session_ui_show();
}

void move_to(Line& line, std::size_t cursor) {
    line.cursor = cursor;
    line.replacing = false;
}

void erase(Line& line, std::size_t from, std::size_t to) {
    if (line.replacing) {
        line = {"", 0, false};
    } else {
        line.text.erase(from, to - from);
        line.cursor = from;
    }
}

void insert(Line& line, int character) {
    if (line.replacing) erase(line, 0, line.text.size());
    std::string encoded;
    utf8put(encoded, character);
    if (utf8len(line.text) >= UI_LINE_LIMIT || line.text.size() + encoded.size() > session_string::CAPACITY)
        return;
    line.text.insert(line.cursor, encoded);
    line.cursor += encoded.size();
}

void edit(Line& line, int event) {
    const std::size_t before = utf8dec(line.text, line.cursor), after = utf8inc(line.text, line.cursor);
    switch (event) {
    case SDL_SCANCODE_LEFT: move_to(line, line.replacing ? 0 : before); break;
    case SDL_SCANCODE_RIGHT: move_to(line, line.replacing ? line.text.size() : after); break;
    case SDL_SCANCODE_HOME: move_to(line, 0); break;
    case SDL_SCANCODE_END: move_to(line, line.text.size()); break;
    case SDL_SCANCODE_BACKSPACE: erase(line, before, line.cursor); break;
    case SDL_SCANCODE_DELETE: erase(line, line.cursor, after); break;
    case UI_EVENT_CLICK:
    case UI_EVENT_RIGHT_CLICK:
        if (session_ui_maus_y == UI_CAPTION_ROWS)
            move_to(line, utf8inc(line.text, 0, std::max(session_ui_maus_x - 1, 0)));
        break;
    default:
        if (session_ui_char >= ' ') insert(line, session_ui_char);
    }
}

} // namespace

int session_ui_line(const char* caption) {
    if (utf8len(session_parmtr.view()) > UI_LINE_LIMIT) return UI_CANCELLED;
    Line line{session_parmtr.c_str(), 0, !session_parmtr.empty()};

    session_ui_init();
    session_ui_drawbox(caption, BOX_X, BOX_Y, BOX_W, BOX_H);
    show(line);
    for (;;) {
        const int event = session_ui_exchange();
        const bool clicked = event == UI_EVENT_CLICK || event == UI_EVENT_RIGHT_CLICK;
        if (event == SDL_SCANCODE_ESCAPE || (clicked && !session_ui_maus_inside())) {
            session_ui_exit();
            return UI_CANCELLED;
        }
        if (event == SDL_SCANCODE_RETURN || event == SDL_SCANCODE_KP_ENTER) {
            session_parmtr.assign(line.text);
            session_ui_exit();
            return int(line.text.size());
        }
        const Line shown = line;
        edit(line, event);
        if (line != shown) show(line);
    }
}
