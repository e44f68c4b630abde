// The interface's shapes and text, painted into the menu layer.
#include "framework/ui/draw.h"

#include <algorithm>
#include <utility>

#include "framework/helpers/utf8.h"
#include "framework/video/font.h"

namespace {

// Paints boxes, rules and text straight into menus_frame, where they stay until session_redraw
// presents the menu layer. The functions that count in cells multiply by the cell's size and hand
// over to those that count in pixels. Nothing is clipped, so callers have to keep inside the
// layer. Printing needs session_ui_makechrs to have run, and takes its colours and cell height
// from the last session_ui_setstyle.
constexpr int BEVEL = 2; // pixels
constexpr int MITRE = 1; // the sides reach this far into the top and bottom bevels, cutting their corners
constexpr int TALL_MARGIN = (UI_TALL_CELL_H - UI_CELL_H) / 2;
constexpr int FIRST_BOLD_GLYPH = 30;                // the marks and arrows before it keep their shape
constexpr int GLYPH_TOP = (UI_CELL_H - FONT_H) / 2; // a blank row above the glyph, and one below it
constexpr int ELLIPSIS_CELLS = 2;                   // the ellipsis that ends a text cut short

// Static storage starts as zeros, which is what keeps the rows above and below each glyph blank.
std::array<std::array<u8, UI_CELL_H>, FONT_GLYPHS> session_ui_chrs;
UiStyle session_ui_style = UiStyle::PLAIN;

Pixel* pixel_at(int x, int y) {
    return &menus_frame[y * VIDEO_VIEW_W + x];
}

} // namespace

void session_ui_invertcolours() {
    // The glyph colours are copies, so they follow at the next session_ui_setstyle and not here.
    std::swap(SESSION_UI_100, SESSION_UI_000);
    std::swap(SESSION_UI_067, SESSION_UI_033);
}

void session_ui_makechrs() {
    for (std::size_t glyph = 0; glyph < onscreen_chrs.size(); ++glyph)
        for (int y = 0; y < FONT_H; ++y) {
            const u8 row = onscreen_chrs[glyph][y];
            session_ui_chrs[glyph][y + GLYPH_TOP] = glyph >= FIRST_BOLD_GLYPH ? font_bold(row) : row;
        }
}

// ---- Shapes

void session_fillrect(int x, int y, int w, int h, Pixel colour) {
    for (int row = 0; row < h; ++row) std::fill_n(pixel_at(x, y + row), w, colour);
}

void session_fillboth(int x, int y, int w, int h, Pixel first, Pixel second) {
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            *pixel_at(x + column, y + row) = (row + column) & 1 ? second : first;
}

void session_drawborder(int x, int y, int w, int h) {
    session_fillrect(x - BEVEL, y - BEVEL, w + 2 * BEVEL, BEVEL, SESSION_UI_067);
    session_fillrect(x - BEVEL, y + h, w + 2 * BEVEL, BEVEL, SESSION_UI_033);
    // The sides come last and overlap one row of each two-row bevel. Above a box at 20, 20 with a
    // width of 10, column 30 is light in row 18 and dark in row 19.
    session_fillrect(x - BEVEL, y - MITRE, BEVEL, h + 2 * MITRE, SESSION_UI_067);
    session_fillrect(x + w, y - MITRE, BEVEL, h + 2 * MITRE, SESSION_UI_033);
}

void session_topnbottom(int x, int y, int w) {
    session_fillrect(x, y - BEVEL, w, BEVEL, SESSION_UI_033);
    session_fillrect(x, y, w, BEVEL, SESSION_UI_067);
}

void session_ui_fillboth(int x, int y, int w, int h, Pixel first, Pixel second) {
    session_fillboth(x * UI_CELL_W, y * UI_CELL_H, w * UI_CELL_W, h * UI_CELL_H, first, second);
}

void session_ui_drawborder(int x, int y, int w, int h) {
    session_drawborder(x * UI_CELL_W, y * UI_CELL_H, w * UI_CELL_W, h * UI_CELL_H);
}

void session_ui_middleline(int x, int y, int w) {
    // The cell's middle is 7 rows down, so its rows 5 and 6 turn dark, 7 and 8 light.
    session_topnbottom(x * UI_CELL_W, y * UI_CELL_H + UI_CELL_H / 2, w * UI_CELL_W);
}

// ---- Text

void session_ui_setstyle(UiStyle style) {
    session_ui_style = style;
    session_glyph_q0 = style == UiStyle::CAPTION ? SESSION_UI_000 : SESSION_UI_100;
    session_glyph_q1 = style == UiStyle::CAPTION ? SESSION_UI_100 : SESSION_UI_000;
}

int session_ui_printglyph(Pixel* target, int glyph, bool highlighted) {
    if (glyph < 1 || glyph >= int(session_ui_chrs.size())) glyph = GLYPH_MISSING;
    const Pixel paper = highlighted ? session_glyph_q1 : session_glyph_q0;
    const Pixel ink = highlighted ? session_glyph_q0 : session_glyph_q1;
    const int margin = session_ui_style == UiStyle::PLAIN ? 0 : TALL_MARGIN;
    // In a tall cell y runs from -5 to 18, which makes 24 rows; those outside the glyph's 14 are
    // plain paper.
    for (int y = -margin; y < UI_CELL_H + margin; ++y) {
        const u8 row = y >= 0 && y < UI_CELL_H ? session_ui_chrs[glyph][y] : 0;
        font_draw_row(target + (y + margin) * VIDEO_VIEW_W, row, paper, ink);
    }
    return UI_CELL_W;
}

int session_ui_printasciz(std::string_view text, int x, int y, int lead, int width, int trail,
                          UiHighlight highlight) {
    const int length = utf8len(text);
    if (width < 0) width = length;
    const bool whole_field = highlight.from < 0 || highlight.to < 0;
    Pixel* target = pixel_at(x * UI_CELL_W, y * UI_CELL_H);
    const auto pad = [&](int glyph, int count) {
        for (; count > 0; --count) target += session_ui_printglyph(target, glyph, whole_field);
    };

    pad(' ', lead);
    std::string_view rest = text;
    // Lengths count characters. A text of 12 in a width of 10 gives 8 characters and 2 cells of
    // ellipsis, and the padding of -2 further down paints nothing.
    for (int count = length <= width ? length : width - ELLIPSIS_CELLS; count > 0; --count) {
        // Taken before utf8get moves rest past the character. Highlights are byte offsets, so
        // after one two-byte character the offset is 2, not 1.
        const int offset = int(text.size() - rest.size());
        const bool highlighted = whole_field || (offset >= highlight.from && offset < highlight.to);
        target += session_ui_printglyph(target, utf8get(rest), highlighted);
    }
    if (length > width) {
        pad(GLYPH_TWO_DOTS, 1);
        pad('.', 1);
    }
    pad(' ', width - length);
    pad(' ', trail);
    return lead + width + trail;
}

void session_ui_drawcaption(std::string_view text, int x, int y, int width) {
    session_ui_setstyle(UiStyle::CAPTION);
    const int cells = session_ui_printasciz(text, x, y, 1, width, 1);
    session_ui_setstyle(UiStyle::PLAIN);
    // The rule's dark rows are 24 and 25 and its light ones 26 and 27, counted from the caption's
    // top, which just fills the 28 rows of UI_CAPTION_ROWS.
    session_topnbottom(x * UI_CELL_W, y * UI_CELL_H + UI_TALL_CELL_H + BEVEL, cells * UI_CELL_W);
}
