// Pictures as whole PNG and BMP files in memory, both with 24 bits a pixel.
#pragma once

#include "framework/helpers/types.h"

struct Image {
    const Pixel* corner; // top left
    int width, height;
    int pixel_step, row_step; // from one pixel to the next, and from one row to the next

    Pixel at(int x, int y) const { return corner[y * row_step + x * pixel_step]; }
};

// Empty if the picture cannot be compressed.
Bytes image_to_png(const Image& image);

// The width must be a multiple of four, so that the rows need no padding.
Bytes image_to_bmp(const Image& image);
