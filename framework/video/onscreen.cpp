// Drawing the status lamps, characters and oscilloscope over the frame.
#include "framework/video/onscreen.h"

#include <algorithm>

#include "framework/audio/audio_frame.h"
#include "framework/video/font.h"
#include "framework/video/video_frame.h"

namespace {

constexpr int CELL_W = FONT_W, CELL_H = FONT_H;
constexpr int CHARACTER_BITS = 0x7F; // the rest marks an inverted character

// The oscilloscope, in scanlines from its top.
constexpr int SCOPE_SCANLINES = 32, SCOPE_MIDDLE = 15;
constexpr int SCOPE_SAMPLE_SHIFT = 11; // from a 16-bit sample to those scanlines

Pixel ink(bool lit) {
    return lit ? onscreen_ink1 : onscreen_ink0;
}

// `column` is the top of one of the oscilloscope's columns. A field has only its own rows.
void scope_dot(Pixel* column, int scanline, bool lit) {
    Pixel* const upper = column + VIDEO_SCANLINE_ROWS * scanline * VIDEO_FRAME_W;
    if (frame_scanline >= VIDEO_SCANLINE_SIMPLE_INTERLACE)
        upper[(frame_pos_y & 1) * VIDEO_FRAME_W] = ink(lit);
    else
        upper[0] = upper[VIDEO_FRAME_W] = ink(lit);
}

} // namespace

Pixel* onscreen_pxpy(int x, int y) {
    const int column = x * CELL_W + (x < 0 ? VIDEO_VIEW_W : 0);
    const int row = y * CELL_H + (y < 0 ? VIDEO_VIEW_H : 0);
    return video_view + row * VIDEO_FRAME_W + column;
}

void onscreen_bool(int x, int y, int width, int height, bool lit) {
    Pixel* const corner = onscreen_pxpy(x, y);
    for (int row = 0; row < height * CELL_H; ++row)
        std::fill_n(corner + row * VIDEO_FRAME_W, width * CELL_W, ink(lit));
}

void onscreen_hgauge(int x, int y, int width, int height, int value) {
    value = std::clamp(value, -width, width);
    const int left = value >= 0 ? value : width + value;
    onscreen_bool(x, y, left, height, value >= 0);
    onscreen_bool(x + left, y, width - left, height, value < 0);
}

void onscreen_char(int x, int y, int character) {
    Pixel* upper = onscreen_pxpy(x, y);
    const u8 inversion = character & ONSCREEN_INVERTED ? 0xFF : 0;
    for (const u8 row : onscreen_chrs[character & CHARACTER_BITS]) {
        const u8 bits = font_bold(row) ^ inversion;
        for (int column = 0; column < CELL_W; ++column)
            upper[column] = upper[VIDEO_FRAME_W + column] = ink(bits & FONT_LEFT_PIXEL >> column);
        upper += VIDEO_SCANLINE_ROWS * VIDEO_FRAME_W;
    }
}

void onscreen_text(int x, int y, std::string_view text, bool inverted) {
    for (const char character : text) {
        if (font_is_printable(character))
            onscreen_char(x, y, u8(character) | (inverted ? ONSCREEN_INVERTED : 0));
        ++x;
    }
}

void onscreen_byte(int x, int y, int value, bool inverted) {
    const int zero = '0' | (inverted ? ONSCREEN_INVERTED : 0);
    onscreen_char(x, y, zero + value / 10);
    onscreen_char(x + 1, y, zero + value % 10);
}

void onscreen_scope() {
    const int dots = AUDIO_LENGTH_Z / 3 / CELL_W * CELL_W; // in whole cells
    Pixel* const corner = video_view +
                          (VIDEO_VIEW_H - VIDEO_SCANLINE_ROWS * SCOPE_SCANLINES) * VIDEO_FRAME_W +
                          (VIDEO_VIEW_W - dots) / 2;
    for (int dot = 0; dot < dots; ++dot) {
        Pixel* const column = corner + dot;
        // Dashed rules along the top and the bottom, and a dotted one for silence.
        const int remaining = dots - dot;
        if (remaining & 6) {
            scope_dot(column, 0, false);
            scope_dot(column, SCOPE_SCANLINES - 1, false);
        }
        if (remaining & 2) scope_dot(column, SCOPE_MIDDLE, false);

        // Every third sample, so the two channels take turns.
        const StereoSample pair = audio_frame[dot * 3 / 2];
        const int sample = dot & 1 ? pair.right : pair.left;
        scope_dot(column, SCOPE_MIDDLE - (sample >> SCOPE_SAMPLE_SHIFT), true);
    }
}

void session_status() {
    if (!audio_disabled) onscreen_scope();
}
