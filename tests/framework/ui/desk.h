// A bare Z80 machine with its session open inside the test's own process. A script stands in for the user,
// and what the window shows is read back as text.
#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "framework/ui/draw.h"
#include "tests/framework/ui/desk_machine.h"
#include "tests/support/files.h"
#include "tests/support/recordings.h"
#include "tests/support/script.h"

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

class Desk : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next dialog must take all of this script and ask for no more.
    void user(const Script& script);

    // Runs the main loop until the script ends.
    void run(const Script& script);

    const Screen& captured(const std::string& name) const;
    Screen screen() const;

    TempFolder folder;
};

// The pixel in the middle of a cell.
constexpr int cell_x(int column) {
    return column * UI_CELL_W + UI_CELL_W / 2;
}
constexpr int cell_y(int row) {
    return row * UI_CELL_H + UI_CELL_H / 2;
}

// A key that is pressed so many times.
Script& repeat(Script& script, SDL_Scancode key, int times);
