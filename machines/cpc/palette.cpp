// From a pen's colour number, or the Plus's colour RAM, to the frame's pixels.
#include "machines/cpc/palette.h"

#include "framework/framework.h"
#include "framework/video/colour.h"
#include "machines/cpc/plus.h"

namespace {

// The Gate Array's half level is half the light, which is well above half the scale.
constexpr auto video_table = [] {
    constexpr Pixel LEVELS[] = {0x00, 0xB4, 0xFF};
    std::array<Pixel, GATE_COLOURS> table{};
    for (int i = 0; i < GATE_COLOURS; ++i) {
        const int levels = GATE_COLOUR_LEVELS[i];
        table[i] = LEVELS[levels >> GATE_RED_SHIFT] << 16 |
                   LEVELS[levels >> GATE_GREEN_SHIFT & GATE_LEVEL_MASK] << 8 |
                   LEVELS[levels & GATE_LEVEL_MASK];
    }
    return table;
}();

constexpr Pixel PLUS_LEVELS[] = {0, 47, 72, 93, 112, 128, 144, 158, 172, 185, 198, 210, 222, 233, 244, 255};

Pixel plus_pixel(int entry) {
    const int colour = plus_colour(entry);
    return video_xlat_rgb(PLUS_LEVELS[colour >> PLUS_RED_SHIFT & PLUS_LEVEL_MASK] << 16 |
                          PLUS_LEVELS[colour >> PLUS_GREEN_SHIFT] << 8 |
                          PLUS_LEVELS[colour & PLUS_LEVEL_MASK]);
}

void start_change(int entry, Pixel colour) {
    video_clut_apply(); // a processor at several times its speed can make two changes in a microsecond
    video_clut_index = entry;
    video_clut_value = colour;
}

} // namespace

void gate_table_send(u8 value) {
    const u8 colour = value % GATE_COLOURS;
    gate_table[gate_index] = colour;
    if (plus_fitted()) {
        plus_colour_set(gate_index, video_asic_table[colour]);
        video_clut_follow_plus(gate_index);
    } else {
        start_change(gate_index, video_xlat[colour]);
    }
}

void video_clut_follow_plus(int entry) {
    start_change(entry, plus_pixel(entry));
}

void video_xlat_clut() {
    if (plus_fitted())
        for (int entry = 0; entry < CLUT_ENTRIES; ++entry) video_clut[entry] = plus_pixel(entry);
    else
        for (int pen = 0; pen <= GATE_BORDER; ++pen) video_clut[pen] = video_xlat[gate_table[pen]];
    video_clut_index = gate_index;
    video_clut_value = video_clut[gate_index];
}

void session_palette() {
    video_xlat_all(video_xlat.data(), video_table.data(), GATE_COLOURS);
    video_xlat_clut();
}
