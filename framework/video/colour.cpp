// Building the gamma tables, and passing colours through the palette variants.
#include "framework/video/colour.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double GAMMA = 2.2;
constexpr double DARK_EXPONENT = 1.6, LIGHT_EXPONENT = 8.0 / 11;     // of the palette variants
constexpr int RED_WEIGHT = 77, GREEN_WEIGHT = 152, BLUE_WEIGHT = 28; // in 256ths of the luminance
constexpr int WEIGHT_UNIT = 256;
constexpr int CHANNEL_VALUES = 256, BRIGHTEST = 255;
constexpr Pixel GREY_STEP = 0x010101; // one level on each channel

// The light that each channel value gives, in whole units.
std::array<double, 256> video_gamma_map;

ChannelTable dark_channels, light_channels;

double video_gamma_init(int channel) {
    return std::round(std::pow(channel, GAMMA));
}

u8 video_gamma_post(double light) {
    return u8(std::pow(light, 1 / GAMMA));
}

u8 bend(int channel, double exponent) {
    return u8(std::lround(255 * std::pow(channel / 255.0, exponent)));
}

u8 video_type_less(int channel) {
    return bend(channel, DARK_EXPONENT);
}

u8 video_type_more(int channel) {
    return bend(channel, LIGHT_EXPONENT);
}

double halfway(double a, double b) {
    return std::floor((a + b + 1) / 2);
}

void build_means() {
    for (int a = 0; a < CHANNEL_VALUES; ++a) {
        video_srgb[a * CHANNEL_VALUES + a] = u8(a);
        for (int b = 0; b < a; ++b)
            video_srgb[a * CHANNEL_VALUES + b] = video_srgb[b * CHANNEL_VALUES + a] =
                video_gamma_post((video_gamma_map[a] + video_gamma_map[b]) / 2);
    }
}

// The bright column takes the light of two pixels as far as it can, and the dark column the rest.
void build_masks() {
    const double full = video_gamma_map[BRIGHTEST];
    for (int channel = 0; channel < CHANNEL_VALUES; ++channel) {
        const double light = video_gamma_map[channel];
        const double bright = std::min(2 * light, full), dark = 2 * light - bright;
        video_dot0[channel] = video_gamma_post(halfway(light, 0));
        video_dot1[channel] = video_gamma_post(video_praecalc_flag ? halfway(light, bright) : bright);
        video_dot2[channel] = video_gamma_post(video_praecalc_flag ? halfway(light, dark) : dark);
    }
    for (int channel = 0; channel < CHANNEL_VALUES; ++channel) {
        video_dot3[channel] = video_dot0[video_dot1[channel]];
        video_dot4[channel] = video_dot0[video_dot2[channel]];
    }
}

Pixel luminance(Pixel colour) {
    const double red = video_gamma_map[colour >> 16 & 0xFF];
    const double green = video_gamma_map[colour >> 8 & 0xFF];
    const double blue = video_gamma_map[colour & 0xFF];
    return video_gamma_post((RED_WEIGHT * red + GREEN_WEIGHT * green + BLUE_WEIGHT * blue) / WEIGHT_UNIT);
}

// The phosphor glows a little even where the picture is black.
Pixel green_screen(Pixel level) {
    constexpr Pixel GLOW = 60;
    return (level / 2) << 16 | (level * 3 / 4 + GLOW) << 8 | level / 2;
}

} // namespace

void video_praecalc() {
    for (int channel = 0; channel < CHANNEL_VALUES; ++channel) {
        video_gamma_map[channel] = video_gamma_init(channel);
        dark_channels[channel] = video_type_less(channel);
        light_channels[channel] = video_type_more(channel);
    }
    build_means();
    build_masks();
}

Pixel video_xlat_rgb(Pixel colour) {
    switch (video_type) {
    case VIDEO_TYPE_MONOCHROME: return luminance(colour) * GREY_STEP;
    case VIDEO_TYPE_DARK: return video_apply(dark_channels, colour);
    case VIDEO_TYPE_LIGHT: return video_apply(light_channels, colour);
    case VIDEO_TYPE_GREEN: return green_screen(luminance(colour));
    default: return colour;
    }
}

void video_xlat_all(Pixel* target, const Pixel* source, int count) {
    std::transform(source, source + count, target, video_xlat_rgb);
}
