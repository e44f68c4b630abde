// Choosing, fetching, colliding and painting the sprites of a line.
#include "machines/msx/vdp_sprites.h"

#include <algorithm>
#include <bit>

#include "framework/helpers/byte_order.h"
#include "framework/helpers/integers.h"
#include "machines/common/picture.h"
#include "machines/msx/vdp.h"
#include "machines/msx/vdp_colours.h"
#include "machines/msx/vdp_display.h"

namespace {

constexpr int ENTRY_SIZE = 4;
constexpr int COLOUR_ROWS = 16;        // in sprite mode 2, each sprite's bytes of the colour table
constexpr int RIGHT_HALF = 16;         // in a big pattern
constexpr u8 END_1 = 208, END_2 = 216; // the Y that ends the list in each sprite mode
constexpr u8 COLOUR_EARLY_CLOCK = 0x80, COLOUR_MERGES = 0x40;

// The sprites found for the next line, front to back.
struct Found {
    u8 sprite, row;
};
std::array<Found, VDP_SPRITES> vdp_spritepos;
int vdp_spritetop1 = 0;

// Those of this line that have any dots.
struct Fetched {
    u16 pattern; // the leftmost dot in bit 0
    u8 sprite, x, colour;
};
std::array<Fetched, VDP_SPRITES> vdp_spritetmp;
int vdp_spritetop2 = 0;

// The line as the sprites make it, with room for the widest of them beyond either edge.
// An entry is 0 while it is free, and else a colour, perhaps with TAKEN to tell colour 0 from none.
constexpr int MARGIN = 32, DOTS = 256, TAKEN = 16;
std::array<u8, MARGIN + DOTS + MARGIN> vdp_impact;

// A sprite's dots on this line: a bit for each entry of vdp_impact from `start` on.
struct Shape {
    u32 dots;
    int start;

    template <typename Visit>
    void for_each_entry(Visit visit) const {
        for (u32 rest = dots; rest; rest &= rest - 1) visit(start + std::countr_zero(rest));
    }
};

bool in_sprite_mode_1() {
    return vdp_memtype == VdpMemory::CLASSIC;
}

Shape shape_of(const Fetched& sprite) {
    u32 dots = sprite.pattern;
    if (vdp_table[VDP_MODE1] & R1_MAGNIFY)
        dots = DOUBLED_BITS[dots & 0xFF] | u32(DOUBLED_BITS[dots >> 8]) << 16;
    return {dots, sprite.colour & COLOUR_EARLY_CLOCK ? sprite.x : sprite.x + MARGIN};
}

void fetch_x_and_colour(Fetched& sprite, int row) {
    sprite.x = vdp_byte(vdp_sprite_attributes(sprite.sprite) + SPRITE_X);
    sprite.colour = vdp_sprite_colour(sprite.sprite, row);
}

// A line with too many sprites leaves its flag and that sprite's number in S#0 until S#0 is read, so
// that a program which reads it once a frame still finds them.
void report_number(int status) {
    u8& status0 = vdp_state[VDP_STATUS0];
    if (status0 & S0_TOO_MANY_SPRITES) return;
    status0 = u8((status0 & (S0_FRAME | S0_COLLISION)) | status);
}

// The coordinates are those of the VDP's counters, which run ahead of the display.
void report_collision(int dot, u8 line) {
    constexpr int DOTS_AHEAD = 12, LINES_AHEAD = 8;
    if (vdp_state[VDP_STATUS0] & S0_COLLISION) return;
    vdp_state[VDP_STATUS0] |= vdp_impactsprite;
    mputii(vdp_state, VDP_COLLISION_X, (dot + DOTS_AHEAD) | STATUS_X_PADDING << 8);
    mputii(vdp_state, VDP_COLLISION_Y, u8(line + LINES_AHEAD) | STATUS_Y_PADDING << 8);
}

// `opaque` has the bits of an entry of which one must be set for it to show.
void paint_shapes(Pixel* display, std::span<const Shape> shapes, int opaque) {
    constexpr u8 GRAPHIC7_BITS = R0_M3 | R0_M4 | R0_M5;
    const bool graphic7 = (vdp_table[VDP_MODE0] & GRAPHIC7_BITS) == GRAPHIC7_BITS;
    const Pixel* const colours = &video_clut[graphic7 ? CLUT_GRAPHIC7_SPRITES : 0];
    // In GRAPHIC 5 a sprite's colour is that of two pixels, two bits each.
    const bool graphic5 = (vdp_raster_mode & MODE_BITS) == MODE_GRAPHIC5;
    constexpr int GRAPHIC5_SHIFT = 2, GRAPHIC5_MASK = 3;
    const int left_shift = graphic5 ? GRAPHIC5_SHIFT : 0, mask = graphic5 ? GRAPHIC5_MASK : VDP_COLOUR_CODE;

    for (const Shape& shape : shapes) {
        shape.for_each_entry([=](int index) {
            const int dot = index - MARGIN, entry = vdp_impact[index];
            if (dot < 0 || dot >= DOTS || !(entry & opaque)) return;
            display[dot * VDP_DOT] = colours[entry >> left_shift & mask];
            display[dot * VDP_DOT + 1] = colours[entry & mask];
        });
    }
}

} // namespace

int vdp_sprite_attributes(int sprite) {
    return (in_sprite_mode_1() ? vdp_map_sa1 : vdp_map_sa2 + VDP_SPRITES * COLOUR_ROWS) + sprite * ENTRY_SIZE;
}

u8 vdp_sprite_colour(int sprite, int row) {
    if (in_sprite_mode_1()) return vdp_byte(vdp_sprite_attributes(sprite) + SPRITE_COLOUR);
    return vdp_byte(vdp_map_sa2 + sprite * COLOUR_ROWS + row);
}

// S#0 takes the number of the entry at which the scan stops, unless it still holds that of a line which
// had too many.
void video_sprites_test(u8 line) {
    const u8* const ys = &vdp_byte(vdp_sprite_attributes(0) + SPRITE_Y);
    const int stride = vdp_memtype == VdpMemory::INTERLEAVED ? ENTRY_SIZE / 2 : ENTRY_SIZE;
    const u8 end = in_sprite_mode_1() ? END_1 : END_2;
    const int magnified = vdp_table[VDP_MODE1] & R1_MAGNIFY, height = vdp_spritel << magnified;

    vdp_spritetop1 = 0;
    for (int sprite = 0, count = vdp_finalsprite; sprite < count; ++sprite) {
        const u8 y = ys[sprite * stride];
        if (y == end) return report_number(sprite);
        const u8 distance = u8(line - y);
        if (distance >= height) continue;
        if (vdp_spritetop1 >= vdp_legalsprites) return report_number(S0_TOO_MANY_SPRITES | sprite);
        vdp_spritepos[vdp_spritetop1++] = {u8(sprite), u8(distance >> magnified)};
    }
    report_number(VDP_SPRITES - 1);
}

void video_sprites_calc() {
    vdp_spritetop2 = 0;
    for (const auto [number, row] : std::span(vdp_spritepos).first(vdp_spritetop1)) {
        const int name = vdp_byte(vdp_sprite_attributes(number) + SPRITE_PATTERN) & vdp_sprite1;
        const int address = vdp_map_sg1 + name * PATTERN_SIZE + row;
        u16 pattern = rbit8(vdp_byte(address));
        if (vdp_spritel > SMALL_SPRITE_SIZE) pattern |= rbit8(vdp_byte(address + RIGHT_HALF)) << 8;
        if (!pattern) continue;

        Fetched& sprite = vdp_spritetmp[vdp_spritetop2++];
        sprite.pattern = pattern;
        sprite.sprite = number;
        fetch_x_and_colour(sprite, row);
    }
}

void video_sprites_draw(Pixel* display, u8 line) {
    if (vdp_spritetop2 == 0) return;
    const bool mode_1 = in_sprite_mode_1();
    const bool solid_zero = !mode_1 && vdp_table[VDP_MODE8] & R8_SOLID_ZERO;
    constexpr int NO_COLLISION = vdp_impact.size();
    int collision = NO_COLLISION;
    std::array<Shape, VDP_SPRITES> shapes;
    std::size_t count = 0;

    vdp_impact.fill(0);
    for (Fetched& sprite : std::span(vdp_spritetmp).first(vdp_spritetop2)) {
        // Sprite mode 1 reads these two as late as it can.
        if (mode_1) fetch_x_and_colour(sprite, 0);
        const u8 entry = (sprite.colour & VDP_COLOUR_CODE) | (mode_1 || solid_zero ? TAKEN : 0);
        if (!entry) continue;

        const Shape shape = shapes[count++] = shape_of(sprite);
        if (!mode_1 && sprite.colour & COLOUR_MERGES) {
            shape.for_each_entry([=](int index) { vdp_impact[index] |= entry; });
            continue;
        }
        shape.for_each_entry([&](int index) {
            if (vdp_impact[index])
                collision = std::min(collision, index);
            else
                vdp_impact[index] = entry;
        });
    }

    if (collision != NO_COLLISION) report_collision(collision - MARGIN, line);
    if (display)
        paint_shapes(display, std::span(shapes).first(count),
                     solid_zero ? TAKEN | VDP_COLOUR_CODE : VDP_COLOUR_CODE);
}
