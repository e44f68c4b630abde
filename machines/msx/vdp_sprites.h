// The VDP's sprites, in both sprite modes. Each line's are chosen a line ahead, fetched as it starts and
// drawn over it when its display ends.
#pragma once

#include "machines/msx/vdp_registers.h"

inline constexpr int VDP_SPRITES = 32;

// ---- Settings

inline int vdp_finalsprite = VDP_SPRITES;  // attribute entries scanned; 0 disables the sprites
inline u8 vdp_impactsprite = S0_COLLISION; // what a collision adds to S#0; 0 cancels them
inline int vdp_legalsprites = 0; // sprites on a line: VDP_SPRITES stays, less gives way to the mode's limit

// ---- An attribute entry

inline constexpr int SPRITE_Y = 0, SPRITE_X = 1, SPRITE_PATTERN = 2, SPRITE_COLOUR = 3;

inline constexpr int PATTERN_SIZE = 8; // bytes

int vdp_sprite_attributes(int sprite); // its address

// The colour byte of one row, which in sprite mode 1 is that of all.
u8 vdp_sprite_colour(int sprite, int row);

// ---- The steps of a line. `line` is the line of video RAM under the beam.

void video_sprites_test(u8 line);
void video_sprites_calc();

// Finds the collisions, and paints from `display`, the pixel of dot 0, unless that is null.
void video_sprites_draw(Pixel* display, u8 line);
