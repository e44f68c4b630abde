// A bare Z80 machine with its session open inside the test's own process. A script stands in for the user,
// and what the window shows is read back as text.
#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "framework/ui/draw.h"
#include "tests/framework/ui/desk_machine.h"
#include "tests/framework/ui/screen.h"
#include "tests/support/files.h"
#include "tests/support/recordings.h"
#include "tests/support/script.h"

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
