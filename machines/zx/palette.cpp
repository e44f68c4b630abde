// From attribute bytes and ULAplus registers to the frame's pixels.
#include "machines/zx/palette.h"

#include <algorithm>
#include <utility>

#include "framework/framework.h"
#include "framework/video/colour.h"
#include "machines/zx/ula.h"

namespace {

constexpr std::array<Pixel, ULA_COLOURS> video_table{
    0x000000, 0x0000A5, 0xA50000, 0xA500A5, 0x00A500, 0x00A5A5, 0xA5A500, 0xA5A5A5,
    0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF,
};

constexpr Pixel ULAPLUS_LEVELS[] = {0x00, 0x4C, 0x75, 0x96, 0xB4, 0xCF, 0xE8, 0xFF};
constexpr Pixel ULAPLUS_BLUE_LEVELS[] = {0x00, 0x96, 0xCF, 0xFF};

// Under ULAplus, FLASH and BRIGHT choose one of four groups of eight inks and eight papers.
constexpr int ULAPLUS_GROUP_COLOURS = 16, ULAPLUS_GROUP_ATTRIBUTES = 64;
constexpr int ULAPLUS_FIRST_PAPER = 8; // in the first group it is also the border

// An attribute: the ink in its low three bits, the paper in the three above them.
constexpr int ATTRIBUTE_PAPER_SHIFT = 3, ATTRIBUTE_COLOUR_MASK = 7;
constexpr int COLOURS_PER_GROUP = 8; // inks or papers, and the BRIGHT ones come after the eight dim ones

// A ULAplus colour is GGGRRRBB.
constexpr int ULAPLUS_GREEN_SHIFT = 5, ULAPLUS_RED_SHIFT = 2;
constexpr int ULAPLUS_LEVEL_MASK = 7, ULAPLUS_BLUE_MASK = 3;

Pixel ulaplus_colour(u8 value) {
    const Pixel green = ULAPLUS_LEVELS[value >> ULAPLUS_GREEN_SHIFT];
    const Pixel red = ULAPLUS_LEVELS[value >> ULAPLUS_RED_SHIFT & ULAPLUS_LEVEL_MASK];
    return video_xlat_rgb(red << 16 | green << 8 | ULAPLUS_BLUE_LEVELS[value & ULAPLUS_BLUE_MASK]);
}

void ula_clut_update() {
    const bool ulaplus = ulaplus_in_force();
    for (int attribute = 0; attribute < std::ssize(ula_clut); ++attribute) {
        const int bright = attribute & ATTRIBUTE_BRIGHT ? COLOURS_PER_GROUP : 0;
        const int inks = ulaplus ? attribute / ULAPLUS_GROUP_ATTRIBUTES * ULAPLUS_GROUP_COLOURS : bright;
        const int papers = ulaplus ? inks + ULAPLUS_FIRST_PAPER : bright;
        ula_clut[attribute] = {
            video_clut[papers + (attribute >> ATTRIBUTE_PAPER_SHIFT & ATTRIBUTE_COLOUR_MASK)],
            video_clut[inks + (attribute & ATTRIBUTE_COLOUR_MASK)]};
    }
}

// Renews only the eight attributes that use one ULAplus colour: programs change them many times a frame.
void ula_clut_send(int index) {
    const int group = index / ULAPLUS_GROUP_COLOURS * ULAPLUS_GROUP_ATTRIBUTES;
    const int colour = index & ATTRIBUTE_COLOUR_MASK;
    for (int other = 0; other < COLOURS_PER_GROUP; ++other) {
        if (index & ULAPLUS_FIRST_PAPER)
            ula_clut[group + colour * COLOURS_PER_GROUP + other].paper = video_clut[index];
        else
            ula_clut[group + other * COLOURS_PER_GROUP + colour].ink = video_clut[index];
    }
}

} // namespace

void session_palette() {
    video_xlat_all(video_xlat.data(), video_table.data(), ULA_COLOURS);
    video_xlat_clut();
}

void video_xlat_clut() {
    if (ulaplus_in_force())
        std::transform(&ulaplus_table[0], &ulaplus_table[ULAPLUS_COLOURS], video_clut.begin(),
                       ulaplus_colour);
    else
        std::ranges::copy(video_xlat, video_clut.begin());
    ula_border_update();
    ula_clut_update();
}

void ula_clut_flash() {
    for (AttributeColours& colours : std::span(ula_clut).subspan(ATTRIBUTE_FLASH))
        std::swap(colours.paper, colours.ink);
}

void ula_border_update() {
    video_clut[CLUT_BORDER] = video_clut[ulaplus_in_force() ? ULAPLUS_FIRST_PAPER : ula_v1 & ULA_BORDER];
}

void ulaplus_table_send(u8 value) {
    if (std::exchange(ulaplus_table[ulaplus_index], value) == value) return;
    if (ulaplus_index == ULAPLUS_MODE) return video_xlat_clut();
    if (!ulaplus_in_force()) return;
    video_clut[ulaplus_index] = ulaplus_colour(value);
    ula_border_update();
    ula_clut_send(ulaplus_index);
}

// While ULAplus is out, its mode waits one bit higher, where nothing takes it to be on.
void ulaplus_toggle() {
    ulaplus_enabled = !ulaplus_enabled;
    u8& mode = ulaplus_table[ULAPLUS_MODE];
    mode = u8(ulaplus_enabled ? mode >> 1 : mode << 1);
    video_xlat_clut();
}
