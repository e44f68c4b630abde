// The palette's port, and the tables of colours that the painters use.
#include "machines/msx/vdp_colours.h"

#include <algorithm>

#include "framework/framework.h"
#include "framework/helpers/digits.h"
#include "framework/video/colour.h"
#include "framework/video/video_table.h"
#include "machines/msx/model.h"
#include "machines/msx/vdp.h"

// Turns palette entries and fixed colour codes into host pixels, so that the painters only have to
// index video_clut and video_wide_clut. A completed pair of port writes refreshes one entry, while
// a reset or session_palette goes over the whole palette. Slot 0 of video_clut is shared:
// refreshing colour 0 puts the palette's own colour there, and vdp_border_update may then lay the
// border over it. Code that refreshes colour 0 therefore relies on a later vdp_border_update to
// bring the border back.
const std::array<Pixel, 16> video_table_const = {
    0x000000, 0x000000, 0x0AAD1E, 0x34C84C, 0x2B2DE3, 0x514BFB, 0xBD2925, 0x1EE2EF,
    0xFB2C2B, 0xFF5F4C, 0xBDA22B, 0xD7B454, 0x0A8C18, 0xAF329A, 0xB2B2B2, 0xFFFFFF,
};

namespace {

// What the video DAC puts out for three bits and for five.
constexpr std::array<u8, 8> LEVELS_3 = {0, 40, 83, 116, 156, 187, 225, 255};
constexpr std::array<u8, 32> LEVELS_5 = {
    0,   11,  21,  31,  40,  49,  57,  66,  74,  83,  91,  99,  108, 116, 124, 132,
    140, 148, 156, 163, 171, 179, 187, 194, 202, 210, 217, 225, 232, 240, 248, 255,
};

// These two have a digit each for red, green and blue.
using Levels = std::array<u16, VDP_PALETTE_COLOURS>;
constexpr Levels RESET_PALETTE = {
    0x000, 0x000, 0x161, 0x373, 0x117, 0x237, 0x511, 0x267,
    0x711, 0x733, 0x661, 0x664, 0x141, 0x625, 0x555, 0x777,
};
constexpr Levels vdp_palette7 = {
    0x000, 0x003, 0x300, 0x303, 0x030, 0x033, 0x330, 0x333,
    0x743, 0x007, 0x700, 0x707, 0x070, 0x077, 0x770, 0x777,
};

constexpr u8 PALETTE_PENDING = 0x80, PALETTE_RED_BLUE = 0x77, PALETTE_GREEN = 0x07;
constexpr u8 PALETTE_RED = 0x70, PALETTE_BLUE = 0x07;
constexpr int PALETTE_ENTRY = 2, GREEN_BYTE = 1; // red and blue, then green
constexpr int GRAPHIC5_CODE = 0x03;

std::array<Pixel, VDP_PALETTE_COLOURS> video_xlat; // video_table under the palette variant

Pixel palette_zero = 0;   // colour 0 of the palette, whose place in video_clut the border may take
u8 replaced_red_blue = 0; // what the pending first byte has overwritten

// Keeps three bits of each argument, so callers may pass a byte with other fields, or the pending
// flag, still above them.
Pixel colour_of(int red, int green, int blue) {
    return video_xlat_rgb(LEVELS_3[red & 7] << 16 | LEVELS_3[green & 7] << 8 | LEVELS_3[blue & 7]);
}

void show_palette_colour(int colour) {
    const u8 red_blue = vdp_palette[PALETTE_ENTRY * colour];
    video_clut[colour] =
        colour_of(red_blue >> NIBBLE_BITS, vdp_palette[PALETTE_ENTRY * colour + GREEN_BYTE], red_blue);
    if (colour == 0) palette_zero = video_clut[0];
}

// J and K are signed, so sums can leave 0 to 31 and are clamped. Y = 10, J = 5, K = -3 give red
// 15, green 7 and blue (50 - 10 + 3) >> 2 = 10, thus levels 132, 66 and 91.
Pixel yjk_colour(int y, int j, int k) {
    const auto level = [](int value) { return LEVELS_5[std::clamp(value, 0, 31)]; };
    return video_xlat_rgb(level(y + j) << 16 | level(y + k) << 8 | level((5 * y - 2 * j - k) >> 2));
}

} // namespace

void session_palette() {
    // Has to come first, since video_xlat_clut copies video_xlat on an MSX.
    video_xlat_all(video_xlat.data(), video_table.data(), VDP_PALETTE_COLOURS);
    video_wide_xlat();
    video_xlat_clut();
}

void video_xlat_clut() {
    for (int colour = 0; colour < VDP_PALETTE_COLOURS; ++colour) show_palette_colour(colour);
    if (type_id == TYPE_MSX) std::ranges::copy(video_xlat, video_clut.begin());
}

void video_wide_xlat() {
    for (int colour = 0; colour < VDP_PALETTE_COLOURS; ++colour) {
        const int levels = vdp_palette7[colour];
        video_clut[CLUT_GRAPHIC7_SPRITES + colour] = colour_of(levels >> 8, levels >> 4, levels);
    }
    // A byte is GGGRRRBB, and its two blue bits are spread over the three-bit range: 0x4E has
    // green 2, red 3 and blue 2, which becomes 4.
    constexpr std::array BLUES = {0, 2, 4, 7};
    for (int byte = 0; byte < 256; ++byte)
        video_clut[CLUT_GRAPHIC7 + byte] = colour_of(byte >> 2, byte >> 5, BLUES[byte & 3]);

    if (type_id != TYPE_MSX2_PLUS) return;
    // Masking with 63 gives the raw six-bit codes that the painter gathers from video RAM, so J =
    // -1 is found at 63.
    for (int j = -32; j < 32; ++j)
        for (int k = -32; k < 32; ++k)
            for (int y = 0; y < 32; ++y) video_wide_clut[(j & 63) * 64 + (k & 63)][y] = yjk_colour(y, j, k);
}

Pixel vdp_border_update() {
    const int mode = vdp_raster_mode & MODE_BITS;
    if (mode == MODE_GRAPHIC7) return video_clut[CLUT_GRAPHIC7 + vdp_table[VDP_COLOURS]];

    const int border = vdp_table[VDP_COLOURS] & VDP_COLOUR_CODE;
    if (vdp_table[VDP_MODE8] & R8_SOLID_ZERO) {
        video_clut[0] = palette_zero;
        return video_clut[mode == MODE_GRAPHIC5 ? border & GRAPHIC5_CODE : border];
    }
    // Colour 0 is transparent here. With the border in its slot, the painters need no test for it.
    if (border != 0)
        video_clut[0] = video_clut[border];
    else
        video_clut[0] = type_id == TYPE_MSX ? video_clut[1] : palette_zero;
    return video_clut[0];
}

void vdp_palette_reset() {
    for (int colour = 0; colour < VDP_PALETTE_COLOURS; ++colour) {
        const int levels = RESET_PALETTE[colour];
        // 0x117 is stored as 0x17 and 0x01, with the pending flag clear.
        vdp_palette[PALETTE_ENTRY * colour] =
            u8((levels >> NIBBLE_BITS & PALETTE_RED) | (levels & PALETTE_BLUE));
        vdp_palette[PALETTE_ENTRY * colour + GREEN_BYTE] = levels >> NIBBLE_BITS & PALETTE_GREEN;
    }
    video_xlat_clut();
}

void vdp_palette_send(u8 value) {
    const int colour = vdp_table[VDP_PALETTE_INDEX] & VDP_COLOUR_CODE;
    u8& red_blue = vdp_palette[PALETTE_ENTRY * colour];
    // The flag in the entry itself tells the first byte from the second.
    if (!(red_blue & PALETTE_PENDING)) {
        replaced_red_blue = red_blue;
        red_blue = value | PALETTE_PENDING;
        return;
    }
    red_blue &= PALETTE_RED_BLUE;
    vdp_palette[PALETTE_ENTRY * colour + GREEN_BYTE] = value & PALETTE_GREEN;
    show_palette_colour(colour);
    vdp_table[VDP_PALETTE_INDEX] = (colour + 1) & VDP_COLOUR_CODE;
}

// R#16 must already hold its new value. The old entry gets its red and blue back, and the next
// byte sent counts as a first one.
void vdp_palette_select(u8 previous) {
    u8& abandoned = vdp_palette[PALETTE_ENTRY * (previous & VDP_COLOUR_CODE)];
    if (abandoned & PALETTE_PENDING) abandoned = replaced_red_blue;
    vdp_palette[PALETTE_ENTRY * (vdp_table[VDP_PALETTE_INDEX] & VDP_COLOUR_CODE)] &= ~PALETTE_PENDING;
}
