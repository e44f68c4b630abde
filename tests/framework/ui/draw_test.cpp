/*
 * Checks the font table directly, and text fields by drawing them, showing the window and reading
 * the cells back as text through screen().
 */
#include <set>

#include "framework/ui/modal.h"
#include "framework/video/font.h"
#include "tests/framework/ui/desk.h"

namespace {

using Drawing = Desk;

TEST(Font, PrintableGlyphsDifferEvenInBoldAndStayInTheirCells) {
    std::set<FontGlyph> seen{onscreen_chrs[GLYPH_MISSING]};
    for (int code = ' '; code < 256; ++code) {
        if (code >= 0x7F && code <= 0xA0) continue;
        FontGlyph bold = onscreen_chrs[code];
        for (u8& row : bold) {
            // Bit 0 must be clear, as thickening a glyph to the right would otherwise push ink out
            // of its eight columns.
            EXPECT_EQ(row & 1, 0) << code;
            row = font_bold(row);
        }
        EXPECT_TRUE(seen.insert(bold).second) << code;
    }
    EXPECT_EQ(onscreen_chrs['A'], (FontGlyph{0, 0x10, 0x28, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x44, 0x44, 0, 0}));
}

// Widths leave out a blank cell at either end: width 6 holds four characters and the two-cell cut
// mark, 8 cells in all.
TEST_F(Drawing, TextFields) {
    const struct {
        const char* text;
        int width;
        // Counted in bytes: in the last case z follows 1 + 2 + 2 bytes, so it is {5, 6}.
        UiHighlight highlight;
        std::string shown, highlighted;
    } cases[] = {
        {"0123456789", 6, UI_HIGHLIGHT_NONE, " 0123\x7F. ", ""},
        {"0123456789", 2, UI_HIGHLIGHT_FIELD, " \x7F. ", "\x7F."},
        {"ABC", UI_WIDTH_OF_TEXT, {2, 3}, " ABC ", "C"},
        {"\x80éПz", 5, {5, 6}, " \x1F\xE9\x1Fz  ", "z"},
    };
    for (const auto& field : cases) {
        session_ui_init();
        session_ui_setstyle(UiStyle::PLAIN);
        const int cells = session_ui_printasciz(field.text, 3, 5, 1, field.width, 1, field.highlight);
        session_ui_show();
        EXPECT_EQ(cells, int(field.shown.size()));
        EXPECT_EQ(screen().rows[5].c_str() + 3, field.shown);
        EXPECT_EQ(screen().highlighted, field.highlighted);
    }
}

} // namespace
