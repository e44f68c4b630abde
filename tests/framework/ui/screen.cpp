/*
 * Turns a picture back into text by comparing each cell's pixels with the font. read_screen()
 * tries a cell in both colourings and, where neither gives a glyph, once more at the height of a
 * tall cell; Screen::find() then searches the rows.
 */
#include "tests/framework/ui/screen.h"

#include <algorithm>

#include "framework/ui/draw.h"
#include "framework/video/font.h"

namespace {

// The glyph whose top left pixel is at (x, y), in the interface's weight.
char read_glyph(const Picture& picture, int x, int y, Pixel paper, Pixel ink) {
    FontGlyph seen{};
    for (int row = 0; row < FONT_H; ++row)
        for (int column = 0; column < FONT_W; ++column) {
            const Pixel pixel = picture.at(x + column, y + row);
            if (pixel != paper && pixel != ink) return '\0';
            seen[row] = u8(seen[row] << 1 | (pixel == ink));
        }
    // These two marks are compared as they stand in the table, without the thickening.
    for (const u8 mark : {GLYPH_CHECK_ON, GLYPH_RADIO_ON})
        if (onscreen_chrs[mark] == seen) return char(mark);
    for (int glyph = GLYPH_MISSING; glyph < 256; ++glyph)
        if (std::ranges::equal(onscreen_chrs[glyph], seen, {}, font_bold)) return char(glyph);
    return '\0';
}

} // namespace

Screen read_screen(const Picture& picture) {
    Screen screen{picture, {}, {}};
    // The top byte of a pixel would spoil the comparison with 24-bit black and white.
    for (Pixel& pixel : screen.picture.pixels) pixel &= 0xFFFFFF;

    constexpr int TALL_OFFSET = (UI_TALL_CELL_H - UI_CELL_H) / 2;
    for (int y = 0; y < UI_ROWS - 1; ++y) {
        std::string& row = screen.rows.emplace_back();
        for (int x = 0; x < UI_COLUMNS; ++x) {
            const auto read = [&](int offset, Pixel paper) {
                return read_glyph(screen.picture, x * UI_CELL_W, y * UI_CELL_H + 1 + offset, paper,
                                  paper ^ 0xFFFFFF);
            };
            const char inverse = read(0, 0x000000);
            // White on black counts as highlighted, but a bare black cell reads as a space and is
            // passed over.
            if (inverse && inverse != ' ') screen.highlighted += inverse;
            // Compared as u8, since a code from 0x80 up may be negative as char and would lose to
            // '\0'.
            const char found = std::max({read(0, 0xFFFFFF), inverse}, std::less<u8>());
            row +=
                found ? found
                      : std::max({read(TALL_OFFSET, 0xFFFFFF), read(TALL_OFFSET, 0x000000)}, std::less<u8>());
        }
    }
    return screen;
}

Cell Screen::find(std::string_view text) const {
    for (std::size_t y = 0; y < rows.size(); ++y)
        if (const std::size_t x = rows[y].find(text); x != text.npos) return {int(x), int(y)};
    return {-1, -1};
}
