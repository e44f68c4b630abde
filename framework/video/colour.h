// Colours in linear light: the gamma tables behind the scanline filters, and the palette variants
// through which every colour of a machine passes.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// ---- Palette variants

inline constexpr u8 VIDEO_TYPE_MONOCHROME = 0;
inline constexpr u8 VIDEO_TYPE_DARK = 1;
inline constexpr u8 VIDEO_TYPE_NORMAL = 2;
inline constexpr u8 VIDEO_TYPE_LIGHT = 3;
inline constexpr u8 VIDEO_TYPE_GREEN = 4;
inline constexpr u8 VIDEO_TYPE_COUNT = 5;
inline u8 video_type = VIDEO_TYPE_NORMAL;

// Colours as video_type shows them.
Pixel video_xlat_rgb(Pixel colour);
void video_xlat_all(Pixel* target, const Pixel* source, int count);

// ---- Gamma tables

// Builds the tables, which the variants above and all the filters need.
void video_praecalc();

// X-masking is the fine kind, at half its contrast. video_praecalc follows it.
inline bool video_praecalc_flag = false;

// The levels of one channel, and the channels of a pixel.
inline constexpr int VIDEO_CHANNEL_LEVELS = 256;
inline constexpr Pixel VIDEO_RED_BLUE = 0xFF00FF, VIDEO_GREEN = 0x00FF00;

using ChannelTable = std::array<u8, VIDEO_CHANNEL_LEVELS>;
inline ChannelTable video_dot0;             // half the light
inline ChannelTable video_dot1, video_dot2; // a bright and a dark column, with the light of two pixels
inline ChannelTable video_dot3, video_dot4; // half the light of those two

// The mean light of the channel values a and b is at a * 256 + b.
inline std::array<u8, VIDEO_CHANNEL_LEVELS * VIDEO_CHANNEL_LEVELS> video_srgb;

inline Pixel video_mean(Pixel a, Pixel b) {
    const u32 red_blue = (a & VIDEO_RED_BLUE) << 8 | (b & VIDEO_RED_BLUE);
    const u32 green = (a & VIDEO_GREEN) | (b >> 8 & 0xFF);
    return video_srgb[red_blue >> 16] << 16 | video_srgb[green] << 8 | video_srgb[red_blue & 0xFFFF];
}

// Passes each channel of a pixel through a table.
inline Pixel video_apply(const ChannelTable& table, Pixel pixel) {
    return table[pixel >> 16 & 0xFF] << 16 | table[pixel >> 8 & 0xFF] << 8 | table[pixel & 0xFF];
}
