// The toolkit that the menu bar and the dialogs draw with: the menu layer and its grid of character cells,
// the four interface colours, boxes, rules and text.
// The session_ui_ functions count in cells, the others in pixels.
#pragma once

#include <array>
#include <string_view>

#include "framework/helpers/types.h"
#include "parameters.h"

// A picture of the view's size: the menu layer here, and the debugger's.
using ViewLayer = std::array<Pixel, VIDEO_VIEW_W * VIDEO_VIEW_H>;
inline ViewLayer menus_frame;

inline constexpr int UI_CELL_W = 8, UI_CELL_H = 14;
inline constexpr int UI_COLUMNS = VIDEO_VIEW_W / UI_CELL_W, UI_ROWS = VIDEO_VIEW_H / UI_CELL_H;
inline constexpr int UI_TALL_CELL_H = 24;             // titles and captions
inline constexpr int UI_CAPTION_ROWS = 2;             // a caption with the rule below it
inline constexpr int UI_WIDEST_TEXT = UI_COLUMNS - 6; // in a box that leaves a margin on either side

inline Pixel SESSION_UI_100 = 0xFFFFFF; // paper
inline Pixel SESSION_UI_067 = 0xC0C0C0; // the light side of bevels and rules
inline Pixel SESSION_UI_033 = 0x808080; // their dark side
inline Pixel SESSION_UI_000 = 0x000000; // ink

// Swaps light and dark, for an interface that is white on black.
void session_ui_invertcolours();

// Builds the interface's bold font; once, before anything is printed.
void session_ui_makechrs();

// ---- Shapes

void session_fillrect(int x, int y, int w, int h, Pixel colour);
void session_fillboth(int x, int y, int w, int h, Pixel first, Pixel second); // a checkerboard
void session_drawborder(int x, int y, int w, int h); // a raised bevel just outside the rectangle
void session_topnbottom(int x, int y, int w);        // an engraved rule, dark above y and light from y on

void session_ui_fillboth(int x, int y, int w, int h, Pixel first, Pixel second);
void session_ui_drawborder(int x, int y, int w, int h);
void session_ui_middleline(int x, int y, int w); // a rule through the middle of a row

// ---- Text

enum class UiStyle { TITLE = -1, PLAIN = 0, CAPTION = 1 }; // titles and captions have tall cells

inline Pixel session_glyph_q0, session_glyph_q1; // paper and ink; highlighting swaps them
void session_ui_setstyle(UiStyle style);

// Paints one cell, and returns its width.
int session_ui_printglyph(Pixel* target, int glyph, bool highlighted);

// The highlighted stretch of a text, as byte offsets.
struct UiHighlight {
    int from, to;
};
inline constexpr UiHighlight UI_HIGHLIGHT_NONE{0, 0};
inline constexpr UiHighlight UI_HIGHLIGHT_FIELD{-1, -1}; // everything, the padding included
inline constexpr int UI_WIDTH_OF_TEXT = -1;

// Prints UTF-8 text in a field of `width` cells between `lead` and `trail` blanks, and returns the sum of
// the three. A text that is too long ends in an ellipsis.
int session_ui_printasciz(std::string_view text, int x, int y, int lead, int width, int trail,
                          UiHighlight highlight = UI_HIGHLIGHT_NONE);

// The caption bar of a box that is width + 2 cells wide.
void session_ui_drawcaption(std::string_view text, int x, int y, int width);
