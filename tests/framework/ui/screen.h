// What a window shows in the interface's cells, read back as text from its pixels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/recordings.h"

struct Cell {
    int x, y;
    bool operator==(const Cell&) const = default;
};

struct Screen {
    Picture picture;
    std::vector<std::string> rows; // in Latin-1, with '\0' where there is no glyph
    std::string highlighted;       // without the padding, and not counting titles and captions

    Cell find(std::string_view text) const; // {-1, -1} if it is not shown
    bool shows(std::string_view text) const { return find(text).x >= 0; }
};

// Of a picture of the view's size, such as a program's window.
Screen read_screen(const Picture& picture);
