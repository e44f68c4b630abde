// Message boxes, the about box, and the box that asks for a key.

#include <SDL_scancode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/helpers/utf8.h"
#include "framework/session/icon.h"
#include "framework/ui/dialogs.h"

namespace {

constexpr int BORDER_CELLS = 2; // the box's, one on either side of the text

constexpr char txt_error[] = "Error!";
constexpr char txt_session_scan[] = "Press a key or ESCAPE";

constexpr int TAB_STOP = 8;
constexpr int ICON_COLUMNS = 6;
constexpr int TEXT_ROW = UI_CAPTION_ROWS + 1; // a blank row lies above the text, and another below
// Keeps a box to at most UI_ROWS - 2 rows, so a row or more stays free above and below it. Lines
// past this count are not shown.
constexpr int MOST_LINES = UI_ROWS - 2 - TEXT_ROW - 1;

enum class Layout { PLAIN, WITH_ICON, CENTRED };

// Gives at least one line, even for an empty text. A tab becomes blanks up to the next multiple of
// TAB_STOP: after 3 letters it adds 5, after 8 it adds 8.
std::vector<std::string> split_lines(std::string_view text) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    std::vector<std::string> lines(1);
    for (const char letter : text) {
        if (letter == '\n')
            lines.emplace_back();
        else if (letter == '\t')
            lines.back().append(TAB_STOP - lines.back().size() % TAB_STOP, ' ');
        else
            lines.back() += letter;
    }
    return lines;
}

void draw_icon(int x, int y) {
    constexpr u16 OPAQUE = 0x8000;
    for (int i = 0; i < ICON_SIZE * ICON_SIZE; ++i) {
        const u16 dot = session_icon32xx16[i];
        // Spreads the three 4-bit channels over a byte each, then doubles each digit by the factor
        // 0x11, so that 0xF becomes 0xFF: 0xF80 gives 0x0F0800, then 0xFF8800.
        const Pixel colour = ((dot & 0xF00) << 8 | (dot & 0x0F0) << 4 | (dot & 0x00F)) * 0x11;
        if (dot & OPAQUE) session_fillrect(x + i % ICON_SIZE, y + i / ICON_SIZE, 1, 1, colour);
    }
}

// Draws a box and presents it.
void session_ui_textinit(std::string_view text, std::string_view caption, Layout layout) {
    const std::vector<std::string> lines = split_lines(text);
    std::size_t longest = caption.size();
    for (const std::string& line : lines) longest = std::max(longest, line.size());

    const int indent = layout == Layout::WITH_ICON ? ICON_COLUMNS : 0;
    const int width = std::min(int(longest) + indent, UI_WIDEST_TEXT);
    const int shown = std::min(int(lines.size()), MOST_LINES);
    const int height = TEXT_ROW + shown + 1;
    const int x = (UI_COLUMNS - width - BORDER_CELLS) / 2;
    const int y = (UI_ROWS - height) / 2;

    // Has to precede the drawing, since it copies the picture over the whole menu layer.
    session_ui_init();
    session_ui_drawbox(caption, x, y, width + BORDER_CELLS, height);
    const auto print = [&](int row, std::string_view line, bool centred) {
        // Half of the free cells go to the left: 11 characters in a width of 20 get a margin of 4.
        // A line longer than the width gets none.
        const int margin = centred ? std::max(width - utf8len(line), 0) / 2 : 0;
        session_ui_printasciz(line, x + indent, y + row, 1 + margin, width - indent - margin, 1);
    };
    // A newline at the end of the text turns centring off. It is still seen here, as split_lines
    // shortens only its own view.
    const bool centre_last = layout == Layout::CENTRED && !text.ends_with('\n');
    print(TEXT_ROW - 1, "", false);
    for (int i = 0; i < shown; ++i) print(TEXT_ROW + i, lines[i], centre_last && i + 1 == int(lines.size()));
    print(TEXT_ROW + shown, "", false);

    if (layout == Layout::WITH_ICON) {
        // Fills the columns that the indent kept free of text. The icon must come after it, or it
        // would be painted over.
        session_ui_fillboth(x, y + UI_CAPTION_ROWS, ICON_COLUMNS, height - UI_CAPTION_ROWS, SESSION_UI_033,
                            SESSION_UI_067);
        draw_icon((x + 1) * UI_CELL_W, (y + TEXT_ROW) * UI_CELL_H);
    }
    session_ui_show();
}

bool dismisses(int event) {
    return event == SDL_SCANCODE_RETURN || event == SDL_SCANCODE_KP_ENTER || event == SDL_SCANCODE_ESCAPE ||
           event == SDL_SCANCODE_SPACE || event == UI_EVENT_CLICK || event == UI_EVENT_RIGHT_CLICK;
}

} // namespace

int session_ui_text(const char* text, const char* caption, bool with_icon) {
    // Comes before the texts turn into string views, which must not be built from a null pointer.
    if (!text || !caption) return -1;
    session_ui_textinit(text, caption, with_icon ? Layout::WITH_ICON : Layout::PLAIN);
    while (!dismisses(session_ui_exchange())) continue;
    session_ui_exit();
    return 0;
}

int session_message(const char* text, const char* caption) {
    return session_ui_text(text, caption, false);
}

int session_aboutme(const char* text, const char* caption) {
    return session_ui_text(text, caption, true);
}

int session_error(const char* text) {
    return session_message(text, txt_error);
}

int session_ui_scan(const char* text) {
    if (!text) return UI_CANCELLED;
    session_ui_textinit(text, txt_session_scan, Layout::CENTRED);
    // 0 means no answer yet, as after a click inside the box, so the box stays up and the wait
    // goes on. A click outside it gives UI_CANCELLED.
    int key = 0;
    while (key == 0) key = session_ui_redefine();
    session_ui_exit();
    return key;
}
