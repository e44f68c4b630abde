// The display area of a line in each screen mode. A line can be painted in any number of pieces, and
// each piece shows the video RAM, the tables and the colours of its own moment.
#pragma once

#include "framework/helpers/types.h"

// A dot of the 256-dot modes is two pixels wide.
inline constexpr int VDP_DOT = 2;

// At the start of the display: takes the V9958's choice of colours for GRAPHIC 7.
void vdp_display_start();

// Paints the next `count` pixels. Up to 16 more may be soiled, which the beam has yet to reach.
void vdp_display_paint(Pixel* target, int count);

// At its end: takes the column and the page at which the next line begins.
void vdp_display_end();
